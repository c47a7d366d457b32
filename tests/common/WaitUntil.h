#pragma once

#include <QEventLoop>
#include <QTimer>

// Runs the event loop until pred() holds or timeoutMs has passed; whether it holds. Unlike
// QTest::qWaitFor, which sleeps 10 ms between its checks (and so on every round trip to the
// processor), the loop sleeps only until the next event and checks every millisecond.
template <typename Predicate>
bool waitUntil(Predicate pred, int timeoutMs)
{
    if (pred())
        return true;
    QEventLoop loop;
    QTimer check;
    check.setTimerType(Qt::PreciseTimer);
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (pred())
            loop.quit();
    });
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    check.start(1);
    limit.start(timeoutMs);
    loop.exec();
    return pred();
}
