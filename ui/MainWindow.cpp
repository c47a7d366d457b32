#include "ui/MainWindow.h"

#include "model/DataManager.h"
#include "ui/MainPanel.h"
#include "ui/TitleBar.h"
#include "ui/UndoKeys.h"
#include "ui/WindowShell.h"
#include "ui/WndTitleBar.h"
#include "widgets/MsgBox.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>

MainWindow::MainWindow(const PageModel& model, EditHistory& history, WindowShell* shell, MainPanel* content,
                       QWidget* parent)
    : QFrame(parent)
    , m_dm(model.data)
    , m_shell(shell)
    , m_content(content)
{
    setObjectName(QStringLiteral("MainWindow"));
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    m_titleBar = new WndTitleBar(model, history, shell, this);
    if (!m_content)
        m_content = new MainPanel(model, this);
    m_content->setMainWindow(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_titleBar, 0);
    layout->addWidget(m_content, 1);

    connect(m_titleBar, &WndTitleBar::currentPageChanged, this, &MainWindow::currentPageChanged);
    new UndoKeys(history, this);
    DataManager* dm = &model.data;
    connect(dm, &DataManager::dspParamLoaded, this, &MainWindow::updateVersion);
    // A processor in its loader takes no edits: the pages wait until the upgrade has ended.
    connect(dm, &DataManager::upgradingChanged, this, [this](bool upgrading) {
        m_upgrading = upgrading;
        m_content->setEnabled(m_matched && !m_upgrading);
    });
    connect(dm, &DataManager::loaderChanged, this, &MainWindow::doLoaderChanged);
    // The loader may have been recognised before the window was built.
    doLoaderChanged();
}

void MainWindow::doLoaderChanged()
{
    // A processor waiting for firmware has nothing to tune: the pages stay locked until a
    // configuration is read again, and the user is asked at once whether to finish the upgrade.
    DataManager* dm = &m_dm;
    if (!dm->isInLoader())
        return;
    setDeviceMatched(false);
    // Asked once the arrival's own handling is over, not inside it.
    QTimer::singleShot(0, dm, [dm] {
        if (dm->isInLoader())
            dm->offerToFinishUpgrade();
    });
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
    m_content->setEnabled(matched && !m_upgrading);
    m_titleBar->pageBar()->setMenusEnabled(matched);
}

void MainWindow::updateVersion()
{
    // Only a configuration read from a processor says which model is attached. Scene data
    // written into the image while none is connected (an imported scene file) comes the same
    // way, but there is nothing to check then, and the lock stays as it was.
    const DataManager* dm = &m_dm;
    if (!dm->isConnected())
        return;
    if (!isFamilyVersionText(dm->versionText())) {
        setDeviceMatched(false);
        MsgBox::showMsg(tr("The device is not matched"), tr("Tips"), true);
        return;
    }

    const ProcessorModel& chosen = dm->model();
    const ProcessorModel* connected = processorModelForWord(dm->connectedModelCode());
    if (!connected || !connected->mismatchText) {
        // Of the family, but no model the user can choose.
        setDeviceMatched(false);
        return;
    }
    if (connected->type == chosen.type) {
        setDeviceMatched(true);
    } else {
        setDeviceMatched(false);
        MsgBox::showMsg(tr(connected->mismatchText) + QString::fromLatin1(chosen.name), tr("Tips"), true);
    }
}

bool MainWindow::mayClose()
{
    return !m_shell || m_shell->confirmQuit();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // The window system's close (Alt+F4) asks as the close button does.
    if (!mayClose()) {
        event->ignore();
        return;
    }
    QFrame::closeEvent(event);
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    const double width = event->size().width() / 1169.0;
    const double height = event->size().height() / 750.0;
    if (m_shell)
        m_shell->setWindowRatio(width, height, qMin(width, height));
}
