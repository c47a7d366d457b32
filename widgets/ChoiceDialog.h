#pragma once

#include "widgets/DialogContent.h"

#include <QList>
#include <QStringList>

class QLabel;
class QPushButton;

// A question with a row of answers (two or more buttons), asked through ask(): what to do with
// unsaved changes, which model a file is for, where an open tune goes.
class ChoiceDialog : public DialogContent
{
    Q_OBJECT

public:
    ChoiceDialog(const QString& question, const QStringList& answers, QWidget* parent = nullptr);

    // Asks in an application-modal dialog with this title and waits (the event loop keeps
    // running): the index of the answer chosen, or -1 for the close button, Escape, or when
    // the program quits before an answer.
    static int ask(const QString& title, const QString& question, const QStringList& answers);

    QSize dialogSize() const override;
    QString question() const;
    QList<QPushButton*> answerButtons() const { return m_buttons; }

private:
    QLabel* m_label = nullptr;
    QList<QPushButton*> m_buttons;
};
