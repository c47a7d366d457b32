#pragma once

#include "device/SceneFile.h"

#include <QList>
#include <QString>
#include <QStringList>

// What the scene actions ask of the user besides notices: a position, scene files for
// positions, and file or folder names. The application installs the dialogs at start-up;
// without them every question is declined, so an action ends silently.
class SceneUi
{
public:
    enum PositionMode { OccupiedPositions = 0, AllPositions = 1 };

    virtual ~SceneUi() = default;
    // A position chosen in a dialog with this title; -1 when cancelled or none offered.
    virtual int choosePosition(const QString& title, PositionMode mode) = 0;
    // Scene files assigned to positions (target 0..9 for one position, -1 for all ten), each
    // entry carrying the position it goes to; empty when cancelled.
    virtual QList<scenefile::Entry> chooseSceneFiles(const QString& title, int target) = 0;
    // A scene file name to write, an existing scene file, a folder; empty when none.
    virtual QString askSaveFile(const QString& caption) = 0;
    virtual QString askOpenFile(const QString& caption) = 0;
    virtual QStringList askOpenFiles(const QString& caption) = 0;
    virtual QString askDirectory(const QString& caption) = 0;
};

// The installed implementation, or one that declines everything.
SceneUi& sceneUi();
// Installs an implementation (not owned); nullptr restores the declining one.
void setSceneUi(SceneUi* ui);
