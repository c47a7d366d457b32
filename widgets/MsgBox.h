#pragma once

#include "widgets/Dialog.h"
#include "widgets/DialogContent.h"

#include <QPointer>

#include <functional>

class QLabel;
class QPushButton;
class QTimer;

// The one message and progress box of the program. Every call replaces its title, text and
// buttons; without its OK button the user cannot close it. The box and its dialog delete
// themselves when closed, and the next message builds them again.
class MsgBox : public DialogContent
{
    Q_OBJECT

public:
    ~MsgBox() override;

    // The box on screen, or null.
    static MsgBox* instance();

    // Shows the box (without waiting) with the text and title; an empty title shows "Notice".
    static void showMsg(const QString& text, const QString& title = QString(), bool showOk = true);
    // (Re)starts the timer that closes the box after ms milliseconds.
    static void closeAfter(int ms);
    // Closes the box if the user could close it now.
    static void closeMsg();
    // A result the user closes: later messages, closeAfter() and closeMsg() leave it alone.
    static void showResult(const QString& text);
    // While set, the box shows a Cancel button (object name "CancelButton") that runs the
    // action, and Escape does the same; empty takes it away.
    static void setCancelAction(std::function<void()> action);

    bool closable() const override;
    QSize dialogSize() const override;
    bool cancelRequested() override;

    Dialog* dialog() const { return m_dialog; }
    QString text() const;
    bool isOkShown() const;
    bool isCancelShown() const;

public slots:
    void closeBox();

protected:
    void changeEvent(QEvent* event) override;

private:
    MsgBox();
    void retranslate();
    void doAutoClose();
    void doCancel();
    void syncCancel();

    QPointer<Dialog> m_dialog;
    QTimer* m_timer = nullptr;
    QLabel* m_label = nullptr;
    QPushButton* m_okBtn = nullptr;
    QPushButton* m_cancelBtn = nullptr;
    bool m_defaultTitle = false;
    bool m_lasting = false;   // a result only the user closes
};
