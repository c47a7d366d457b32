#pragma once

#include <QWidget>

class EditHistory;
class QPushButton;

// The page bar's undo and redo buttons. Each names the step it would take in its tooltip
// ("Undo: CH3 band 12 gain") and is greyed out while there is none.
class UndoButtons : public QWidget
{
    Q_OBJECT

public:
    explicit UndoButtons(EditHistory& history, QWidget* parent = nullptr);

    QPushButton* undoButton() const { return m_undo; }
    QPushButton* redoButton() const { return m_redo; }

public slots:
    void resizeContents();
    // Re-reads the history: enabled states and tooltips.
    void syncDisplay();

protected:
    void changeEvent(QEvent* event) override;

private:
    EditHistory& m_history;
    QPushButton* m_undo = nullptr;
    QPushButton* m_redo = nullptr;
};
