/*
 * Each interface call becomes one entry in a single list, stamped with the milliseconds since
 * construction. The query methods recompute their answers from that list each time, so a test that
 * clears calls also resets them. Questions return their preset reply at once.
 */
#include "common/RecordingDeviceUi.h"

#include <QStringList>

RecordingDeviceUi::RecordingDeviceUi()
{
    // Started before the recorder is installed, so the first recorded call already has a valid
    // time.
    m_clock.start();
    setDeviceUi(this);
}

RecordingDeviceUi::~RecordingDeviceUi()
{
    setDeviceUi(nullptr);
}

void RecordingDeviceUi::showMsg(const QString& text, const QString& title, bool showOk)
{
    calls.append({Call::ShowMsg, text, title, showOk, 0, m_clock.elapsed()});
}

void RecordingDeviceUi::closeAfter(int ms)
{
    calls.append({Call::CloseAfter, QString(), QString(), false, ms, m_clock.elapsed()});
}

void RecordingDeviceUi::closeMsg()
{
    calls.append({Call::CloseMsg, QString(), QString(), false, 0, m_clock.elapsed()});
}

bool RecordingDeviceUi::confirm(const QString& question)
{
    calls.append({Call::Confirm, question, QString(), false, 0, m_clock.elapsed()});
    return confirmReply;
}

QString RecordingDeviceUi::askOpenFile(const QString& caption)
{
    calls.append({Call::AskOpenFile, caption, QString(), false, 0, m_clock.elapsed()});
    return fileReply;
}

QStringList RecordingDeviceUi::messages() const
{
    QStringList texts;
    for (const Call& call : calls) {
        if (call.kind == Call::ShowMsg)
            texts.append(call.text);
    }
    return texts;
}

QString RecordingDeviceUi::lastMessage() const
{
    const QStringList texts = messages();
    // QStringList::last() needs a non-empty list, hence the check.
    return texts.isEmpty() ? QString() : texts.last();
}

int RecordingDeviceUi::count(Call::Kind kind) const
{
    int n = 0;
    for (const Call& call : calls)
        n += call.kind == kind ? 1 : 0;
    return n;
}
