#include "device/LongOperation.h"

#include "device/DeviceUi.h"

#include <QCoreApplication>
#include <QList>
#include <QPointer>

namespace {

constexpr int CancelledNoticeMs = 1000;

// Running operations, outermost first.
QList<LongOperation*> g_running;
std::function<void()> g_halt;

} // namespace

LongOperation::LongOperation()
{
    // Stopped already when started inside one that was stopped: it ends as soon as it starts.
    if (isStopping())
        m_stop = g_running.last()->m_stop;
    const bool first = g_running.isEmpty();
    g_running.append(this);
    if (first)
        deviceUi().setCancelAction([] { LongOperation::cancelCurrent(); });
}

LongOperation::~LongOperation()
{
    g_running.removeAll(this);
    if (!g_running.isEmpty())
        return;
    // The user's action is over: its notices are its own again, and nothing is left to cancel.
    holdNotices(false);
    deviceUi().setCancelAction({});
}

LongOperation* LongOperation::current()
{
    return g_running.isEmpty() ? nullptr : g_running.last();
}

bool LongOperation::isStopping()
{
    for (const LongOperation* op : std::as_const(g_running)) {
        if (op->isStopped())
            return true;
    }
    return false;
}

bool LongOperation::isBusy()
{
    for (const LongOperation* op : std::as_const(g_running)) {
        if (!op->m_background)
            return true;
    }
    return false;
}

void LongOperation::setHalt(std::function<void()> halt)
{
    g_halt = std::move(halt);
}

QString LongOperation::cancelledText()
{
    return QCoreApplication::translate("LongOperation", "Cancelled.");
}

QString LongOperation::silentText()
{
    return QCoreApplication::translate("LongOperation", "The processor stopped answering.");
}

QString LongOperation::busyText()
{
    return QCoreApplication::translate("LongOperation", "Another operation is still running: wait until it has ended.");
}

void LongOperation::cancelCurrent()
{
    LongOperation* op = current();
    if (!op || isStopping())
        return;
    // Any of the running operations may ask first (the upgrade while the image goes out).
    QString question;
    for (const LongOperation* running : std::as_const(g_running)) {
        if (!running->m_question.isEmpty())
            question = running->m_question;
    }
    if (!question.isEmpty()) {
        const QPointer<LongOperation> guard(op);
        if (!deviceUi().confirm(question) || !guard || isStopping())
            return;
    }
    stopAll(Stop::Cancelled);
}

void LongOperation::stopSilent()
{
    if (current() && !isStopping() && !current()->hasOwnTimeLimit())
        stopAll(Stop::Silent);
}

void LongOperation::stopAll(Stop why)
{
    QString headline;
    for (LongOperation* op : std::as_const(g_running)) {
        op->m_stop = why;
        if (!op->m_headline.isEmpty())
            headline = op->m_headline;
    }
    // Said first, then held: whatever the operations do while they unwind stays unsaid.
    DeviceUi& ui = deviceUi();
    ui.setCancelAction({});
    const QString reason = why == Stop::Cancelled ? cancelledText() : silentText();
    ui.showMsg(headline.isEmpty() ? reason : headline + QLatin1Char('\n') + reason, QString(), true);
    if (why == Stop::Cancelled)
        ui.closeAfter(CancelledNoticeMs);
    holdNotices(true);
    if (g_halt)
        g_halt();
    // Every pause of every operation ends now.
    const QList<QPointer<LongOperation>> running(g_running.begin(), g_running.end());
    for (const QPointer<LongOperation>& op : running) {
        if (op)
            emit op->stopped();
    }
}
