#pragma once

#include "widgets/Dialog.h"

#include <QApplication>
#include <QTimer>

#include <functional>

// Runs `act` on the next modal dialog whose content is a T, as soon as it is on screen: the
// dialog runs its own event loop, so a test answers it from a timer.
template <typename T>
void whenDialogShown(std::function<void(Dialog*, T*)> act)
{
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        T* content = dialog ? qobject_cast<T*>(dialog->content()) : nullptr;
        if (!content || !dialog->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        act(dialog, content);
    });
    poll->start(10);
}
