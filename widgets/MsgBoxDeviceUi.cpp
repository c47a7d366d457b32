/*
 * Passes each call on to MsgBox, OptionDialog or QFileDialog. Calls that would open a window first
 * check canShow(), since the device link can still report during shutdown.
 */
#include "widgets/MsgBoxDeviceUi.h"

#include "widgets/MsgBox.h"
#include "widgets/OptionDialog.h"

#include <QApplication>
#include <QFileDialog>

namespace {

// While the application is being torn down (the device link closes last) nothing is shown.
bool canShow()
{
    return qApp && !QCoreApplication::closingDown();
}

} // namespace

MsgBoxDeviceUi* MsgBoxDeviceUi::instance()
{
    static MsgBoxDeviceUi ui;
    return &ui;
}

void MsgBoxDeviceUi::showMsg(const QString& text, const QString& title, bool showOk)
{
    if (canShow())
        MsgBox::showMsg(text, title, showOk);
}

void MsgBoxDeviceUi::closeAfter(int ms)
{
    // Needs no canShow() check, as it acts only on a box already open.
    MsgBox::closeAfter(ms);
}

void MsgBoxDeviceUi::closeMsg()
{
    MsgBox::closeMsg();
}

bool MsgBoxDeviceUi::confirm(const QString& question)
{
    // A question that cannot be shown counts as refused.
    return canShow() && OptionDialog::confirm(question);
}

QString MsgBoxDeviceUi::askOpenFile(const QString& caption)
{
    if (!canShow())
        return QString();
    // Cancelling also returns a null string, so callers handle both cases alike.
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), caption);
}

void MsgBoxDeviceUi::showResult(const QString& text)
{
    if (canShow())
        MsgBox::showResult(text);
}

void MsgBoxDeviceUi::setCancelAction(std::function<void()> action)
{
    MsgBox::setCancelAction(std::move(action));
}
