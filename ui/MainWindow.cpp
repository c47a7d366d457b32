#include "ui/MainWindow.h"

#include "app/DevManager.h"
#include "app/SysManager.h"
#include "device/DSPDevice.h"
#include "model/DspConfig.h"
#include "ui/MainPanel.h"
#include "ui/TitleBar.h"
#include "ui/WndTitleBar.h"
#include "widgets/MsgBox.h"

#include <QBoxLayout>
#include <QResizeEvent>

namespace {

// The processors this program tunes: their identity code, the model type the user must have
// chosen for it, and the model it is.
struct KnownModel
{
    quint32 identity;
    int type;
    const char* message;
};

const KnownModel kKnownModels[] = {
    {0x4600a101, 0, QT_TRANSLATE_NOOP("MainWindow", "The device is not matched, The current device is MTQ-7B, The device selected by UI is ")},
    {0x6800a102, 1, QT_TRANSLATE_NOOP("MainWindow", "The device is not matched, The current device is MTQ-9D, The device selected by UI is ")},
    {0x6a00a101, 3, QT_TRANSLATE_NOOP("MainWindow", "The device is not matched, The current device is MTQ-9E, The device selected by UI is ")},
    {0x6800a103, 2, QT_TRANSLATE_NOOP("MainWindow", "The device is not matched, The current device is MTQ-8C, The device selected by UI is ")},
};

} // namespace

MainWindow::MainWindow(MainPanel* content, QWidget* parent)
    : QFrame(parent)
    , m_content(content)
{
    setObjectName(QStringLiteral("MainWindow"));
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    m_titleBar = new WndTitleBar(this);
    m_content->setMainWindow(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_titleBar, 0);
    layout->addWidget(m_content, 1);

    connect(m_titleBar, &WndTitleBar::currentPageChanged, this, &MainWindow::currentPageChanged);
    if (DSPDevice* device = DSPDevice::instance())
        connect(device, &DSPDevice::dspParaLoaded, this, &MainWindow::updateVersion);
}

int MainWindow::pageType() const
{
    return m_titleBar->pageBar()->currentPage();
}

void MainWindow::setDeviceMatched(bool matched)
{
    m_matched = matched;
    m_content->setEnabled(matched);
    m_titleBar->pageBar()->setMenusEnabled(matched);
}

void MainWindow::updateVersion()
{
    // Only a configuration read from a processor says which model is attached. Scene data
    // written into the image while none is connected (an imported scene file) comes the same
    // way, but there is nothing to check then, and the lock stays as it was.
    const DSPDevice* device = DSPDevice::instance();
    if (!device || !device->isConnected())
        return;
    const QString version = device->versionText();
    const quint32 identity = device->params().modelCode();

    if (!version.contains(QLatin1String("KSL")) && !version.contains(QLatin1String("MTQ"))) {
        setDeviceMatched(false);
        MsgBox::showMsg(tr("The device is not matched"), tr("Tips"), true);
        return;
    }

    const DevManager* devices = DevManager::instance();
    const int chosenType = devices ? devices->devType() : -1;
    const QString chosenName = DevManager::modelName(chosenType);

    for (const KnownModel& model : kKnownModels) {
        if (model.identity != identity)
            continue;
        if (model.type == chosenType) {
            setDeviceMatched(true);
        } else {
            setDeviceMatched(false);
            MsgBox::showMsg(tr(model.message) + chosenName, tr("Tips"), true);
        }
        return;
    }
    // Of the family, but no model this program knows.
    setDeviceMatched(false);
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    const double width = event->size().width() / 1169.0;
    const double height = event->size().height() / 750.0;
    if (SysManager* sys = SysManager::instance())
        sys->setWindowRatio(width, height, qMin(width, height));
}
