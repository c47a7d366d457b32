#include "ui/MainPanel.h"

#include "eq/EQConfigPanel.h"
#include "eq/EQDisplayPanel.h"
#include "model/DataManager.h"
#include "model/OutputChannel.h"
#include "ui/DevSourceSelector.h"
#include "ui/GainConfigPanel.h"
#include "ui/HomePage.h"
#include "ui/PageId.h"
#include "ui/OutputConfigPanel.h"
#include "ui/VolumeBox.h"
#include "ui/measure/RATInfoPage.h"
#include "widgets/UiScale.h"
#include "widgets/ScaleService.h"

#include <QGridLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

MainPanel::MainPanel(const PageModel& model, QWidget* parent)
    : QFrame(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("MainPanel"));

    m_sourceSelector = new DevSourceSelector(model.data, this);
    m_outputPanel = new OutputConfigPanel(model.data, model.mementos, this);
    // Pages are built inside the stack: moving a built page into another parent would style
    // each of its hundreds of widgets a second time.
    m_stack = new QStackedWidget(this);
    m_homePage = new HomePage(model, m_stack);
    m_stack->addWidget(m_homePage);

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
    connect(ScaleService::instance(), &ScaleService::windowRatioChanged, this, &MainPanel::resizeContents);
    // After every load, and after an edit was undone or redone.
    connect(&model.data, &DataManager::dspParamLoaded, this, &MainPanel::syncDisplay);
}

MainPanel::~MainPanel() = default;

QWidget* MainPanel::currentPage() const
{
    return m_stack->currentWidget();
}

void MainPanel::resizeContents()
{
    m_sourceSelector->resizeContents();
    m_outputPanel->resizeContents();
    m_homePage->resizeContents();
    if (m_measurePage)
        m_measurePage->resizeContents();
}

RATInfoPage* MainPanel::measurePageBuilt()
{
    // Built when first shown: few sessions measure, and its panels would cost start-up time
    // and memory for nothing. It reads the facade when built, so it shows the same as if it
    // had been there all along.
    if (!m_measurePage) {
        m_measurePage = new RATInfoPage(m_model.data, m_model.config, m_stack);
        m_stack->addWidget(m_measurePage);
    }
    return m_measurePage;
}

QWidget* MainPanel::homePage() const
{
    return m_homePage;
}

EQDisplayPanel* MainPanel::eqDisplay() const
{
    return m_homePage->eqDisplay();
}

EQConfigPanel* MainPanel::eqConfig() const
{
    return m_homePage->eqConfig();
}

EQWaveControler* MainPanel::eqWaveControler() const
{
    return m_homePage->eqWaveControler();
}

WaveSwitchBox* MainPanel::waveSwitcher() const
{
    return m_homePage->waveSwitcher();
}

void MainPanel::syncDisplay()
{
    m_homePage->gainMutePanel()->syncDisplay();
    m_homePage->delayPhasePanel()->syncDisplay();
    m_homePage->inVolumeBox()->syncDisplay();
    m_homePage->outVolumeBox()->syncDisplay();
    m_homePage->eqConfig()->syncDisplay();
}

void MainPanel::doCurrentPageChanged(int pageType)
{
    m_pageType = pageType;
    DataManager& data = m_model.data;
    if (pageType == pages::Rta) {
        RATInfoPage* page = measurePageBuilt();
        page->holdEqConfig(m_homePage->eqConfig());
        m_stack->setCurrentWidget(page);
        // The measurement page shows the microphone live.
        data.startMicReading();
    } else {
        const bool fromMeasurePage = m_measurePage && m_stack->currentWidget() == m_measurePage;
        m_homePage->holdEqConfig();
        m_stack->setCurrentWidget(m_homePage);
        m_homePage->setPageType(pageType);
        data.stopMicReading();
        // Values set on the measurement page (the delays its speaker test applies) show here.
        if (fromMeasurePage)
            syncDisplay();
    }
}
