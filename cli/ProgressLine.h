#pragma once

#include "device/CmdCode.h"

#include <QObject>
#include <QString>

class DataTransfer;

// The progress of long transfers on stderr: on a terminal one line that updates in place
// ("Reading scene 2 ... 45%"), otherwise a plain line at every quarter.
class ProgressLine : public QObject
{
    Q_OBJECT

public:
    explicit ProgressLine(bool quiet, QObject* parent = nullptr);

    // Follows the transfers of this engine (the connection's, which lives as long as it does).
    void follow(DataTransfer* transfer);
    // What the next transfers are about, e.g. "scene 2"; empty for the configuration.
    void setSubject(const QString& subject) { m_subject = subject; }

private slots:
    void doProgressChanged(CmdCode cmd, int cur, int total);

private:
    QString label(CmdCode cmd) const;

    QString m_subject;
    CmdCode m_lastCmd = CmdReadConfig;
    int m_lastShown = -1;
    bool m_open = false;   // a terminal line without its newline yet
    bool m_quiet;
    bool m_terminal;
};
