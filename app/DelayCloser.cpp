/*
 * Shows a warning 100 ms after construction, once the event loop runs; the modal box holds back
 * the quit until it closes.
 */
#include "app/DelayCloser.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

DelayCloser::DelayCloser()
{
    QTimer::singleShot(100, this, &DelayCloser::check);
}

void DelayCloser::check()
{
    QMessageBox::warning(nullptr, tr("Warning!!!"), tr("The program has been opened, please check!"),
                         QMessageBox::Ok);
    QApplication::quit();
}
