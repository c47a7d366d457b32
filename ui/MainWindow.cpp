#include "ui/MainWindow.h"

#include "app/DevManager.h"
#include "app/SysManager.h"
#include "device/DSPDevice.h"
#include "device/DspConfig.h"
#include "device/ProcessorModels.h"
#include "ui/MainPanel.h"
#include "ui/TitleBar.h"
#include "ui/UndoKeys.h"
#include "ui/WndTitleBar.h"
#include "widgets/MsgBox.h"

#include <QBoxLayout>
#include <QResizeEvent>
#include <QScreen>

namespace {

// What the user is told when the connected processor is a selectable model other than the
// chosen one, by the connected model's type (the catalogues key on each whole text).
const char* const kMismatchMessages[] = {
    QT_TRANSLATE_NOOP("MainWindow", "The device is not matched, The current device is MTQ-7B, The device selected by UI is "),
    QT_TRANSLATE_NOOP("MainWindow", "The device is not matched, The current device is MTQ-9D, The device selected by UI is "),
    QT_TRANSLATE_NOOP("MainWindow", "The device is not matched, The current device is MTQ-8C, The device selected by UI is "),
    QT_TRANSLATE_NOOP("MainWindow", "The device is not matched, The current device is MTQ-9E, The device selected by UI is "),
};

const char* mismatchMessage(int type)
{
    return type >= 0 && type < int(std::size(kMismatchMessages)) ? kMismatchMessages[type] : nullptr;
}

} // namespace

MainWindow::MainWindow(MainPanel* content, QWidget* parent)
    : QFrame(parent)
    , m_content(content)
{
    setObjectName(QStringLiteral("MainWindow"));
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    m_titleBar = new WndTitleBar(this);
    if (!m_content)
        m_content = new MainPanel(this);
    m_content->setMainWindow(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_titleBar, 0);
    layout->addWidget(m_content, 1);

    connect(m_titleBar, &WndTitleBar::currentPageChanged, this, &MainWindow::currentPageChanged);
    new UndoKeys(this);
    if (DSPDevice* device = DSPDevice::instance())
        connect(device, &DSPDevice::dspParaLoaded, this, &MainWindow::updateVersion);
}

void MainWindow::setMaximised(bool maximised)
{
    if (maximised == m_maximised)
        return;
    m_maximised = maximised;
    // The window manager is not asked: it would not maximise a window of fixed size. The fixed
    // size is set to the screen's instead of lifted, since a window free to grow takes its
    // content's minimum size, which raises the ratios, which grows the content again.
    if (maximised) {
        m_restorePos = pos();
        const QRect area = screen()->availableGeometry();
        setFixedSize(area.size());
        move(area.topLeft());
    } else {
        setFixedSize(DesignSize);
        move(m_restorePos);
    }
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

    const ProcessorModel* connected = processorModelForWord(identity);
    const char* message = connected ? mismatchMessage(connected->type) : nullptr;
    if (!message) {
        // Of the family, but no model the user can choose.
        setDeviceMatched(false);
        return;
    }
    if (connected->type == chosenType) {
        setDeviceMatched(true);
    } else {
        setDeviceMatched(false);
        MsgBox::showMsg(tr(message) + chosenName, tr("Tips"), true);
    }
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    const double width = event->size().width() / 1169.0;
    const double height = event->size().height() / 750.0;
    if (SysManager* sys = SysManager::instance())
        sys->setWindowRatio(width, height, qMin(width, height));
}
