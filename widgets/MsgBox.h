#pragma once

#include "widgets/Dialog.h"
#include "widgets/DialogContent.h"

#include <QPointer>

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

    bool closable() const override;
    QSize dialogSize() const override;

    Dialog* dialog() const { return m_dialog; }
    QString text() const;
    bool isOkShown() const;

public slots:
    void closeBox();

protected:
    void changeEvent(QEvent* event) override;

private:
    MsgBox();
    void retranslate();
    void doAutoClose();

    QPointer<Dialog> m_dialog;
    QTimer* m_timer = nullptr;
    QLabel* m_label = nullptr;
    QPushButton* m_okBtn = nullptr;
    bool m_defaultTitle = false;
};
