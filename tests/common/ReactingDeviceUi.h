#pragma once

#include "common/RecordingDeviceUi.h"

#include <QHash>

#include <functional>

// Records like its base, and lets a test act the moment a given message is shown (unplug the
// processor, press another button), as a user or a cable would in the middle of an operation.
// Each reaction runs once.
class ReactingDeviceUi : public RecordingDeviceUi
{
public:
    void showMsg(const QString& text, const QString& title, bool showOk) override
    {
        RecordingDeviceUi::showMsg(text, title, showOk);
        const auto it = reactions.find(text);
        if (it != reactions.end()) {
            const std::function<void()> act = it.value();
            reactions.erase(it);
            act();
        }
    }
    QHash<QString, std::function<void()>> reactions;
};
