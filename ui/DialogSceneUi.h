#pragma once

#include "model/SceneUi.h"

#include <QPointer>

class DataManager;

// The scene actions' questions as the program's own dialogs (a position selector, the scene
// file selector) and the system's file dialogs for scene files and folders. The shell installs
// one with setSceneUi() at start-up.
class DialogSceneUi : public SceneUi
{
public:
    // dm: the facade whose stored scenes the position selector offers.
    explicit DialogSceneUi(DataManager* dm = nullptr);
    // The shell attaches each facade it builds; without one no position counts as stored.
    void attach(DataManager* dm);

    int choosePosition(const QString& title, PositionMode mode) override;
    QList<scenefile::Entry> chooseSceneFiles(const QString& title, int target) override;
    QString askSaveFile(const QString& caption) override;
    QString askOpenFile(const QString& caption) override;
    QStringList askOpenFiles(const QString& caption) override;
    QString askDirectory(const QString& caption) override;

private:
    QPointer<DataManager> m_dm;
};
