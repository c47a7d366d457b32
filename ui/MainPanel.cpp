#include "ui/MainPanel.h"

#include "app/SysManager.h"
#include "device/DSPDevice.h"
#include "eq/EQConfigPanel.h"
#include "eq/EQDisplayPanel.h"
#include "eq/EQWaveControler.h"
#include "eq/WaveSwitchBox.h"
#include "model/DataManager.h"
#include "model/OutputChannel.h"
#include "widgets/UiScale.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

MainPanel* g_mainPanel = nullptr;

constexpr int kMeasurePage = 4;

QFrame* makeArea(const char* name, QWidget* parent)
{
    auto* area = new QFrame(parent);
    area->setObjectName(QString::fromLatin1(name));
    area->setFrameShape(QFrame::StyledPanel);
    return area;
}

} // namespace

MainPanel::MainPanel(QWidget* parent)
    : QFrame(parent)
{
    g_mainPanel = this;
    setObjectName(QStringLiteral("MainPanel"));

    m_sourceSelector = makeArea("SourceSelectorArea", this);
    m_outputPanel = makeArea("OutputStripArea", this);
    m_homePage = makeArea("HomePageArea", this);
    m_measurePage = makeArea("MeasurePageArea", this);
    m_stack = new QStackedWidget(this);
    m_stack->addWidget(m_homePage);
    m_stack->addWidget(m_measurePage);
    buildEqArea();

    auto* grid = new QGridLayout(this);
    grid->setHorizontalSpacing(2);
    grid->setVerticalSpacing(2);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(m_sourceSelector, 0, 0);
    grid->addWidget(m_outputPanel, 0, 1);
    grid->addWidget(m_stack, 1, 0, 1, 2);
    grid->setColumnStretch(0, 0);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(1, 1);

    resizeContents();
    if (SysManager* sys = SysManager::instance())
        connect(sys, &SysManager::windowRatioChanged, this, &MainPanel::resizeContents);
    if (DSPDevice* device = DSPDevice::instance())
        connect(device, &DSPDevice::dspParaLoaded, this, &MainPanel::syncDisplay);
}

MainPanel::~MainPanel()
{
    if (g_mainPanel == this)
        g_mainPanel = nullptr;
}

MainPanel* MainPanel::instance()
{
    return g_mainPanel;
}

QWidget* MainPanel::currentPage() const
{
    return m_stack->currentWidget();
}

void MainPanel::resizeContents()
{
    m_sourceSelector->setMinimumSize(UiScale::w(218), UiScale::h(42));
    m_outputPanel->setMinimumHeight(UiScale::h(42));
    m_eqDisplay->resizeContents();
    m_eqConfig->resizeContents();
    m_eqWaveCtrler->resizeContents();
    m_waveSwitcher->resizeContents();
}

void MainPanel::buildEqArea()
{
    // The home page's lower half until the home page exists: the display switches, then the
    // EQ display with the band editor beneath it; the bypass and reset buttons above them.
    m_eqWaveCtrler = new EQWaveControler(m_homePage);
    m_eqWaveCtrler->setObjectName(QStringLiteral("m_pEQWaveCtrler"));
    m_eqWaveCtrler->setFrameShape(QFrame::StyledPanel);
    m_eqWaveCtrler->setFrameShadow(QFrame::Raised);

    m_waveSwitcher = new WaveSwitchBox(m_homePage);
    m_waveSwitcher->setFrameShape(QFrame::StyledPanel);
    m_waveSwitcher->setFrameShadow(QFrame::Raised);

    m_eqFrame = new QFrame(m_homePage);
    m_eqFrame->setObjectName(QStringLiteral("EQConfigFrame"));
    m_eqFrame->setMinimumSize(100, 0);
    auto* eqLayout = new QVBoxLayout(m_eqFrame);
    eqLayout->setObjectName(QStringLiteral("verticalLayout"));
    eqLayout->setSpacing(0);
    eqLayout->setContentsMargins(0, 0, 0, 0);
    m_eqDisplay = new EQDisplayPanel(m_eqFrame);
    m_eqDisplay->setObjectName(QStringLiteral("m_pEQDispPanel"));
    eqLayout->addWidget(m_eqDisplay);
    m_eqConfig = new EQConfigPanel(m_eqFrame);
    m_eqConfig->setObjectName(QStringLiteral("m_pEQCfgPanel"));
    m_eqConfig->setFrameShape(QFrame::StyledPanel);
    m_eqConfig->setFrameShadow(QFrame::Raised);
    eqLayout->addWidget(m_eqConfig);

    auto* eqRow = new QHBoxLayout;
    eqRow->setObjectName(QStringLiteral("horizontalLayout"));
    eqRow->setSpacing(2);
    eqRow->addWidget(m_waveSwitcher);
    eqRow->addWidget(m_eqFrame, 1);

    auto* homeLayout = new QVBoxLayout(m_homePage);
    homeLayout->setSpacing(2);
    homeLayout->setContentsMargins(0, 0, 0, 0);
    homeLayout->addWidget(m_eqWaveCtrler, 0, Qt::AlignRight);
    homeLayout->addLayout(eqRow, 1);

    // The display draws the channels whose switches are on.
    connect(m_waveSwitcher, &WaveSwitchBox::stateChanged, this, &MainPanel::doWaveSwitchChanged);
    // Until the channel strip exists, the first channel is selected at start, as the strip does.
    if (DataManager* dm = DataManager::instance()) {
        if (!dm->selectedChannel())
            dm->setSelectedChannel(dm->outputChannel(0));
    }
    doWaveSwitchChanged();
}

void MainPanel::doWaveSwitchChanged()
{
    m_eqDisplay->setSwitchesState(m_waveSwitcher->states());
}

void MainPanel::syncDisplay()
{
}

void MainPanel::doCurrentPageChanged(int pageType)
{
    m_pageType = pageType;
    if (pageType == kMeasurePage) {
        m_stack->setCurrentWidget(m_measurePage);
    } else {
        m_stack->setCurrentWidget(m_homePage);
    }
}
