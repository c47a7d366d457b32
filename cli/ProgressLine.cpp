/*
 * Listens to a transfer engine's progress signal and prints it as a percentage on stderr, which
 * keeps stdout free for results. Whether stderr is a terminal is found out once, at construction,
 * and decides between redrawing and plain lines.
 */
#include "cli/ProgressLine.h"

#include "cli/Terminal.h"
#include "device/DataTransfer.h"

#include <cstdio>

ProgressLine::ProgressLine(bool quiet, QObject* parent)
    : QObject(parent)
    , m_quiet(quiet)
    , m_terminal(terminal::stderrIsTerminal())
{
}

void ProgressLine::follow(DataTransfer* transfer)
{
    connect(transfer, &DataTransfer::progressChanged, this, &ProgressLine::doProgressChanged);
}

QString ProgressLine::label(CmdCode cmd) const
{
    switch (cmd) {
    case CmdReadConfig:
        return QStringLiteral("Loading the configuration");
    case CmdReadSceneData:
        return QStringLiteral("Reading %1").arg(m_subject);
    case CmdWriteSceneData:
        return QStringLiteral("Writing %1").arg(m_subject);
    case CmdUpgradeData:
        return QStringLiteral("Sending the firmware image");
    // An empty label keeps a command silent: doProgressChanged drops it.
    default:
        return QString();
    }
}

void ProgressLine::doProgressChanged(CmdCode cmd, int cur, int total)
{
    const QString what = label(cmd);
    if (m_quiet || what.isEmpty() || total <= 0)
        return;
    // Multiplied in 64 bits, because cur * 100 would overflow an int from 21,474,837 on.
    const int percent = int(qint64(cur) * 100 / total);
    // A percentage that falls also marks a new transfer, for two of the same command in a row.
    if (cmd != m_lastCmd || percent < m_lastShown) {
        m_lastShown = -1;   // a new transfer
        m_lastCmd = cmd;
    }
    const QString text = QStringLiteral("%1 ... %2%").arg(what).arg(percent);
    if (m_terminal) {
        if (percent == m_lastShown)
            return;
        std::fprintf(stderr, "\r\033[K%s", qPrintable(text));
        m_open = percent < 100;
        if (!m_open)
            std::fputc('\n', stderr);
        std::fflush(stderr);
    } else {
        // Plain lines for logs: the start of each quarter, and the end.
        if (percent / 25 == m_lastShown / 25 && m_lastShown >= 0)
            return;
        terminal::err(text);
    }
    m_lastShown = percent;
}
