#pragma once

#include "widgets/DialogContent.h"

class QLabel;
class QPushButton;

// A question with OK and Cancel, asked through confirm().
class OptionDialog : public DialogContent
{
    Q_OBJECT

public:
    explicit OptionDialog(const QString& question, QWidget* parent = nullptr);

    // Asks the question in an application-modal dialog and waits (the event loop keeps
    // running) for the answer: true for OK; false for Cancel, the close button, Escape, or when
    // the program quits before an answer.
    static bool confirm(const QString& question);

    QSize dialogSize() const override;
    QString question() const { return m_question; }

public slots:
    void doOkBtnClicked();
    void doCancelBtnClicked();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QString m_question;
    QLabel* m_label = nullptr;
    QPushButton* m_okBtn = nullptr;
    QPushButton* m_cancelBtn = nullptr;
};
