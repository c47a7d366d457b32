#include "widgets/MsgBoxDeviceUi.h"

#include "widgets/MsgBox.h"
#include "widgets/OptionDialog.h"

#include <QApplication>
#include <QFileDialog>

MsgBoxDeviceUi* MsgBoxDeviceUi::instance()
{
    static MsgBoxDeviceUi ui;
    return &ui;
}

void MsgBoxDeviceUi::showMsg(const QString& text, const QString& title, bool showOk)
{
    MsgBox::showMsg(text, title, showOk);
}

void MsgBoxDeviceUi::closeAfter(int ms)
{
    MsgBox::closeAfter(ms);
}

void MsgBoxDeviceUi::closeMsg()
{
    MsgBox::closeMsg();
}

bool MsgBoxDeviceUi::confirm(const QString& question)
{
    return OptionDialog::confirm(question);
}

QString MsgBoxDeviceUi::askOpenFile(const QString& caption)
{
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), caption);
}
