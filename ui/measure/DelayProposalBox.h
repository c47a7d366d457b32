#pragma once

#include "model/DelayAlignment.h"
#include "widgets/DialogContent.h"

#include <QList>

class QCheckBox;
class QGridLayout;
class QLabel;
class QPushButton;

// The question before the measured delays are set: per channel whose speaker was found, its
// distance, the delay it has now and the delay proposed, and where the test heard the speaker
// the other way round from its output phase, a ticked box that sets the phase too ("0° → 180°");
// OK and Cancel.
class DelayProposalBox : public DialogContent
{
    Q_OBJECT

public:
    explicit DelayProposalBox(const QList<DelayAlignment::Proposal>& proposals, QWidget* parent = nullptr);

    // Shows the proposals in an application-modal dialog and waits (the event loop keeps
    // running): true for OK, with each proposal's phase change kept as its box was ticked;
    // false for Cancel, the close button, Escape or a program quit.
    static bool confirm(QList<DelayAlignment::Proposal>& proposals);

    QSize dialogSize() const override;
    // The table as shown, row by row (header first); a phase box reads as its text, with "[x] "
    // or "[ ] " before it.
    QList<QStringList> rows() const;
    // The proposals with the phase changes as now ticked.
    QList<DelayAlignment::Proposal> proposals() const;
    // The phase box of a table row (0-based, header not counted); null without a change.
    QCheckBox* phaseBox(int row) const { return m_phaseBoxes.value(row); }
    QPushButton* okButton() const { return m_okBtn; }
    QPushButton* cancelButton() const { return m_cancelBtn; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QList<DelayAlignment::Proposal> m_proposals;
    QLabel* m_question = nullptr;
    QLabel* m_note = nullptr;
    QGridLayout* m_table = nullptr;
    QList<QLabel*> m_headers;
    QList<QList<QLabel*>> m_cells;
    QList<QCheckBox*> m_phaseBoxes;
    QPushButton* m_okBtn = nullptr;
    QPushButton* m_cancelBtn = nullptr;
};
