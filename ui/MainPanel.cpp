#include "ui/MainPanel.h"

#include "app/SysManager.h"
#include "device/DSPDevice.h"
#include "eq/EQDisplayPanel.h"
#include "model/DataManager.h"
#include "model/OutputChannel.h"
#include "widgets/UiScale.h"

#include <QGridLayout>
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
}

void MainPanel::buildEqArea()
{
    // The EQ display at the top of the home page's place; the band editor goes beneath it.
    m_eqFrame = new QFrame(m_homePage);
    m_eqFrame->setObjectName(QStringLiteral("EQConfigFrame"));
    m_eqFrame->setMinimumSize(100, 0);
    auto* eqLayout = new QVBoxLayout(m_eqFrame);
    eqLayout->setObjectName(QStringLiteral("verticalLayout"));
    eqLayout->setSpacing(0);
    eqLayout->setContentsMargins(0, 0, 0, 0);
    m_eqDisplay = new EQDisplayPanel(m_eqFrame);
    eqLayout->addWidget(m_eqDisplay);

    auto* homeLayout = new QVBoxLayout(m_homePage);
    homeLayout->setSpacing(2);
    homeLayout->setContentsMargins(0, 0, 0, 0);
    homeLayout->addWidget(m_eqFrame);
    homeLayout->addStretch(1);

    // Until the channel strip and the display switches exist, the first channel is selected
    // at start, as the strip does, and the display shows the edited channels, as the switches
    // do whenever the edited set changes.
    if (DataManager* dm = DataManager::instance()) {
        connect(dm, &DataManager::eqChannelChanged, this, &MainPanel::doEqChannelsChanged);
        if (!dm->selectedChannel())
            dm->setSelectedChannel(dm->outputChannel(0));
        doEqChannelsChanged();
    }
}

void MainPanel::doEqChannelsChanged()
{
    const DataManager* dm = DataManager::instance();
    if (!dm)
        return;
    QVector<bool> states(m_eqDisplay->switchesState().size(), false);
    for (const OutputChannel* c : dm->eqChannels()) {
        if (c && c->index() < states.size())
            states[c->index()] = true;
    }
    m_eqDisplay->setSwitchesState(states);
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
