#pragma once

#include "model/SceneUi.h"
#include "widgets/DialogContent.h"

#include <QList>

class QLabel;
class QLineEdit;
class QPushButton;

// Assigns scene files to positions in a dialog: a row per position with the chosen file and
// a look-up button, and for all positions a button that picks several files at once, each
// going to the row its header names. One position shows only its own row.
class SceneFileSelctor : public DialogContent
{
    Q_OBJECT

public:
    static constexpr int RowCount = 10;

    // target 0..9 for one position, -1 for all ten.
    explicit SceneFileSelctor(int target, QWidget* parent = nullptr);

    QSize dialogSize() const override;
    // Each row with a file that is (still) a valid scene file, in row order; the entry's
    // position is the row, whatever the file's header names.
    QList<scenefile::Entry> sceneFileEntries() const;

    QString path(int row) const;
    QPushButton* selectButton() const { return m_selBtn; }
    QPushButton* lookupButton(int row) const;
    QPushButton* okButton() const { return m_okBtn; }
    QPushButton* cancelButton() const { return m_cancelBtn; }

public slots:
    void doSelBtnClicked();
    void doOkBtnClicked();
    void doCancelBtnClicked();
    void doLookupBtnClicked();

protected:
    void changeEvent(QEvent* event) override;

private:
    struct Row {
        QLabel* label = nullptr;
        QLineEdit* path = nullptr;
        QPushButton* lookup = nullptr;
    };

    void retranslate();

    int m_target = -1;
    QList<Row> m_rows;
    QPushButton* m_selBtn = nullptr;
    QPushButton* m_okBtn = nullptr;
    QPushButton* m_cancelBtn = nullptr;
};
