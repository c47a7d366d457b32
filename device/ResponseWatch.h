#pragma once

#include <QElapsedTimer>
#include <QObject>

class QTimer;

// Notices a processor that has stopped answering: responding until requests have been
// outstanding for SilenceLimitMs without any input report arriving, responding again with the
// next report. The request engine keeps re-sending meanwhile; this only tells the user.
class ResponseWatch : public QObject
{
    Q_OBJECT

public:
    static constexpr int SilenceLimitMs = 3000;
    // How long an operation behind a notice waits for a processor that does not answer.
    static constexpr int StallLimitMs = 10000;

    // silenceLimitMs: SilenceLimitMs unless a test of the watch itself shortens it.
    explicit ResponseWatch(int silenceLimitMs = SilenceLimitMs, QObject* parent = nullptr);

    bool isResponding() const { return m_responding; }
    int limitMs() const { return m_limitMs; }
    // A new limit, counted from the last report as before.
    void setLimitMs(int ms);

    // Whether any request is outstanding; called whenever that may have changed.
    void setAwaiting(bool awaiting);
    // Any input report arrived.
    void replyReceived();
    // A device came or went: responding, and the silence counts from now.
    void reset();

signals:
    void respondingChanged(bool responding);

private:
    // Decides now or sets the timer for the moment the silence reaches the limit.
    void check();
    void setResponding(bool responding);

    int m_limitMs;
    QTimer* m_timer = nullptr;
    QElapsedTimer m_quietSince;   // the later of the last report and the start of the wait
    bool m_awaiting = false;
    bool m_responding = true;
};
