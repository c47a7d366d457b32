/*
 * Hands out the installed dialogs or, while none are installed, a static object whose answers all
 * mean cancelled, so callers of sceneUi() need no null test. The pointer is merely stored: an
 * implementation has to stay alive until another one or nullptr replaces it.
 */
#include "model/SceneUi.h"

namespace {

class DecliningSceneUi : public SceneUi
{
public:
    int choosePosition(const QString&, PositionMode) override { return -1; }
    QList<scenefile::Entry> chooseSceneFiles(const QString&, int) override { return {}; }
    QString askSaveFile(const QString&) override { return QString(); }
    QString askOpenFile(const QString&) override { return QString(); }
    QStringList askOpenFiles(const QString&) override { return {}; }
    QString askDirectory(const QString&) override { return QString(); }
};

DecliningSceneUi g_declining;
SceneUi* g_installed = nullptr;

} // namespace

SceneUi& sceneUi()
{
    return g_installed ? *g_installed : static_cast<SceneUi&>(g_declining);
}

void setSceneUi(SceneUi* ui)
{
    g_installed = ui;
}
