#pragma once

#include "device/SceneFile.h"

#include <QString>

// A scene file read for the connected model, with the reason when it cannot be used: the same
// acceptance as the window's reader (scenefile::read), told in words.
struct CheckedSceneFile {
    scenefile::Entry entry;   // usable, or position -1
    QString why;              // empty when usable

    bool isUsable() const { return entry.isUsable(); }
};

CheckedSceneFile checkSceneFile(const QString& path, int inputCount, int outputCount);
