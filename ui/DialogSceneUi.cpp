#include "ui/DialogSceneUi.h"

#include "model/DataManager.h"
#include "ui/SceneFileSelctor.h"
#include "ui/SceneSelector.h"
#include "widgets/Dialog.h"

#include <QApplication>
#include <QFileDialog>

namespace {

const QString kSceneFilter = QStringLiteral("*.dspcfg");

} // namespace

DialogSceneUi::DialogSceneUi(DataManager* dm)
    : m_dm(dm)
{
}

void DialogSceneUi::attach(DataManager* dm)
{
    m_dm = dm;
}

int DialogSceneUi::choosePosition(const QString& title, PositionMode mode)
{
    auto* selector = new SceneSelector(mode, m_dm ? m_dm->sceneStates() : QVector<bool>());
    Dialog dialog(selector, title);
    return dialog.run() == 0 ? selector->position() : -1;
}

QList<scenefile::Entry> DialogSceneUi::chooseSceneFiles(const QString& title, int target)
{
    auto* selector = new SceneFileSelctor(target);
    Dialog dialog(selector, title);
    return dialog.run() == 0 ? selector->sceneFileEntries() : QList<scenefile::Entry>();
}

QString DialogSceneUi::askSaveFile(const QString& caption)
{
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), caption, QString(), kSceneFilter);
}

QString DialogSceneUi::askOpenFile(const QString& caption)
{
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), caption, QString(), kSceneFilter);
}

QStringList DialogSceneUi::askOpenFiles(const QString& caption)
{
    return QFileDialog::getOpenFileNames(QApplication::activeWindow(), caption, QString(), kSceneFilter);
}

QString DialogSceneUi::askDirectory(const QString& caption)
{
    return QFileDialog::getExistingDirectory(QApplication::activeWindow(), caption, QString(),
                                             QFileDialog::ShowDirsOnly);
}
