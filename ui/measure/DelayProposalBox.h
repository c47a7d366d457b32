#pragma once

#include "model/DelayAlignment.h"
#include "widgets/DialogContent.h"

#include <QList>

class QGridLayout;
class QLabel;
class QPushButton;

// The question before the measured delays are set: per channel whose speaker was found, its
// distance, the delay it has now and the delay proposed, with OK and Cancel.
class DelayProposalBox : public DialogContent
{
    Q_OBJECT

public:
    explicit DelayProposalBox(const QList<DelayAlignment::Proposal>& proposals, QWidget* parent = nullptr);

    // Shows the proposals in an application-modal dialog and waits (the event loop keeps
    // running): true for OK; false for Cancel, the close button, Escape or a program quit.
    static bool confirm(const QList<DelayAlignment::Proposal>& proposals);

    QSize dialogSize() const override;
    // The table as shown, row by row (header first).
    QList<QStringList> rows() const;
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
    QPushButton* m_okBtn = nullptr;
    QPushButton* m_cancelBtn = nullptr;
};
