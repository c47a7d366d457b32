#include "device/ResponseWatch.h"

#include <QTimer>

ResponseWatch::ResponseWatch(int silenceLimitMs, QObject* parent)
    : QObject(parent)
    , m_limitMs(silenceLimitMs)
    , m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &ResponseWatch::check);
    m_quietSince.start();
}

void ResponseWatch::setAwaiting(bool awaiting)
{
    if (awaiting == m_awaiting)
        return;
    m_awaiting = awaiting;
    if (!awaiting) {
        m_timer->stop();
        return;
    }
    // Time spent with nothing to wait for is not silence.
    if (m_responding)
        m_quietSince.start();
    check();
}

void ResponseWatch::setLimitMs(int ms)
{
    m_limitMs = qMax(1, ms);
    if (m_responding)
        check();
}

void ResponseWatch::replyReceived()
{
    m_quietSince.start();
    setResponding(true);
    // A running timer re-reads the time of the last reply when it fires; restarting it for
    // every report would cost two timer registrations per request.
    if (!m_timer->isActive())
        check();
}

void ResponseWatch::reset()
{
    m_quietSince.start();
    setResponding(true);
    check();
}

void ResponseWatch::check()
{
    if (!m_awaiting || !m_responding) {
        m_timer->stop();
        return;
    }
    const qint64 left = m_limitMs - m_quietSince.elapsed();
    if (left > 0)
        m_timer->start(int(left));
    else
        setResponding(false);
}

void ResponseWatch::setResponding(bool responding)
{
    if (responding == m_responding)
        return;
    m_responding = responding;
    emit respondingChanged(responding);
}
