/*
 * Answers every scene question immediately from public fields that a test fills in beforehand, and
 * logs what was asked. Replies are not used up: the same one is given until the test changes it.
 */
#pragma once

#include "model/SceneUi.h"

#include <QStringList>

// A SceneUi that answers from preset replies and keeps every question asked. Installs itself
// while it exists.
class ScriptedSceneUi : public SceneUi
{
public:
    ScriptedSceneUi() { setSceneUi(this); }
    ~ScriptedSceneUi() override { setSceneUi(nullptr); }

    int choosePosition(const QString& title, PositionMode mode) override
    {
        asked << title;
        modes << mode;
        return position;
    }
    QList<scenefile::Entry> chooseSceneFiles(const QString& title, int target) override
    {
        asked << title;
        targets << target;
        return entries;
    }
    QString askSaveFile(const QString& caption) override { asked << caption; return savePath; }
    QString askOpenFile(const QString& caption) override { asked << caption; return openPath; }
    QStringList askOpenFiles(const QString& caption) override { asked << caption; return openPaths; }
    QString askDirectory(const QString& caption) override { asked << caption; return directory; }

    // Returned as it stands, whatever mode was asked for.
    int position = -1;
    QList<scenefile::Entry> entries;
    QString savePath;
    QString openPath;
    QStringList openPaths;
    QString directory;

    QStringList asked;            // titles and captions, in order
    // Grows only with choosePosition(), so its indexes differ from those of asked: after
    // askSaveFile() and then choosePosition(), the title is asked[1] but the mode is modes[0].
    QList<PositionMode> modes;
    QList<int> targets;
};
