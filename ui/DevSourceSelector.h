#pragma once

#include <QFrame>
#include <QList>

class DataManager;
class QButtonGroup;
class QPushButton;

// The input source the processor plays: five exclusive buttons in the order the user reads
// them ("LOW-IN", "HIGH-IN", "SPDIF", "BT", "DSD"), each identified by its source code, which is
// not its place in the row. A click sends the source; a configuration load only shows it.
class DevSourceSelector : public QFrame
{
    Q_OBJECT

public:
    explicit DevSourceSelector(DataManager& dm, QWidget* parent = nullptr);

    // The button of a source code (0..4), null for any other.
    QPushButton* button(int source) const;
    // The buttons from left to right.
    const QList<QPushButton*>& buttons() const { return m_buttons; }

public slots:
    void resizeContents();
    // Checks the facade's source; sends nothing.
    void syncDisplay();
    void doBtnClicked(int source);

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    DataManager& m_dm;
    QButtonGroup* m_group = nullptr;
    QList<QPushButton*> m_buttons;
};
