/*
 * Lays out the tuning page as a grid of control boxes above an EQ row, and floats the input page
 * over them outside the layouts. buildForm creates every child but that overlay, so it has to run
 * before the constructor sets modes, connects signals and sizes the contents. The wave switches
 * drive the response display through doWaveSwitchChanged. Scale changes reach the children through
 * resizeContents, while locateInputCfgPage places the overlay again whenever the scale, the page
 * size or the input source changes.
 */
#include "ui/HomePage.h"
#include "ui/PageId.h"

#include "eq/CrossOverBox.h"
#include "eq/EQConfigPanel.h"
#include "eq/EQDisplayPanel.h"
#include "eq/EQWaveControler.h"
#include "eq/FrequencyConfigBox.h"
#include "eq/WaveSwitchBox.h"
#include "model/DataManager.h"
#include "model/OutputChannel.h"
#include "ui/GainConfigPanel.h"
#include "ui/InputCfgPage.h"
#include "ui/ReadWriteOptionBox.h"
#include "ui/SpeakerLocator.h"
#include "ui/VolumeBox.h"
#include "widgets/UiScale.h"
#include "widgets/ScaleService.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

HomePage::HomePage(const PageModel& model, QWidget* parent)
    : QFrame(parent)
    , m_model(model)
{
    buildForm();
    m_pLPCfgBox->setMode(FrequencyConfigBox::LowPass);
    m_pHPCfgBox->setMode(FrequencyConfigBox::HighPass);
    m_pLPCfgBox->setObjectName(QStringLiteral("LPConfigBox"));
    m_pHPCfgBox->setObjectName(QStringLiteral("LPConfigBox"));
    m_pGainMutePanel->setType(GainConfigPanel::GainMute);
    // Also loads the stored delay unit, which setType does for this type alone.
    m_pDelayPhasePanel->setType(GainConfigPanel::DelayPhase);

    m_pInVolBox->setKind(VolumeBox::InVolume);
    m_pOutVolBox->setKind(VolumeBox::OutVolume);

    // The signal reports later changes only, so the display is given the starting state by hand.
    doWaveSwitchChanged();
    connect(m_pWaveSwitcher, &WaveSwitchBox::stateChanged, this, &HomePage::doWaveSwitchChanged);
    // The overlay's height depends on the input source, so a new source needs a new placement.
    connect(&model.data, &DataManager::sourceChanged, this, &HomePage::locateInputCfgPage);
    connect(ScaleService::instance(), &ScaleService::windowRatioChanged, this, &HomePage::resizeContents);
    resizeContents();
    // A hidden widget takes no room in a Qt layout, so the controls start at the page's left edge.
    // locateInputCfgPage relies on this when it uses 0 as its left position.
    m_pCarFrame->hide();
}

// Two grids are nested: the outer one holds the car map and the inner control grid in row 0, with
// the EQ row spanning both columns in row 1. Widgets are created first and placed afterwards, so
// the order of creation does not decide their position.
void HomePage::buildForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("HomePage_Style20"));
    // Only a starting size; a parent's layout or a later resize replaces it.
    resize(969, 453);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Raised);

    gridLayout_2 = new QGridLayout(this);
    gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));
    gridLayout_2->setSpacing(2);
    gridLayout_2->setContentsMargins(0, 0, 0, 0);

    DataManager& dm = m_model.data;
    m_pCarFrame = new SpeakerLocator(dm, this);
    m_pCarFrame->setObjectName(QStringLiteral("m_pCarFrame"));
    m_pCarFrame->setFrameShape(QFrame::StyledPanel);
    m_pCarFrame->setFrameShadow(QFrame::Raised);
    gridLayout_2->addWidget(m_pCarFrame, 0, 0);

    gridLayout = new QGridLayout();
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(2);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    // Gives a child its object name and frame style together. The name replaces whatever the
    // child's own constructor set, as with GainConfigPanel, which names itself only when it has no
    // name.
    auto framed = [](QFrame* f, const char* name) {
        f->setObjectName(QLatin1String(name));
        f->setFrameShape(QFrame::StyledPanel);
        f->setFrameShadow(QFrame::Raised);
    };
    m_pInVolBox = new VolumeBox(dm, this);
    framed(m_pInVolBox, "m_pInVolBox");
    m_pOutVolBox = new VolumeBox(dm, this);
    framed(m_pOutVolBox, "m_pOutVolBox");
    m_pLPCfgBox = new FrequencyConfigBox(dm, this);
    framed(m_pLPCfgBox, "m_pLPCfgBox");
    m_pHPCfgBox = new FrequencyConfigBox(dm, this);
    framed(m_pHPCfgBox, "m_pHPCfgBox");
    m_pCrossOverBox = new CrossOverBox(dm, m_model.mementos, this);
    framed(m_pCrossOverBox, "m_pCrossOverBox");
    m_pRwOptionBox = new ReadWriteOptionBox(dm, this);
    framed(m_pRwOptionBox, "m_pRwOptionBox");
    m_pEQWaveCtrler = new EQWaveControler(dm, m_model.config, this);
    framed(m_pEQWaveCtrler, "m_pEQWaveCtrler");
    m_pGainMutePanel = new GainConfigPanel(dm, m_model.config, this);
    framed(m_pGainMutePanel, "m_pGainMutePanel");
    m_pDelayPhasePanel = new GainConfigPanel(dm, m_model.config, this);
    framed(m_pDelayPhasePanel, "m_pDelayPhasePanel");

    gridLayout->addWidget(m_pInVolBox, 0, 0);
    gridLayout->addWidget(m_pOutVolBox, 0, 1);
    gridLayout->addWidget(m_pLPCfgBox, 1, 0);
    gridLayout->addWidget(m_pHPCfgBox, 1, 1);
    // Spans columns 0 and 1, so it sits under both the volume and the filter boxes.
    gridLayout->addWidget(m_pCrossOverBox, 2, 0, 1, 2);
    gridLayout->addWidget(m_pRwOptionBox, 2, 2);
    gridLayout->addWidget(m_pEQWaveCtrler, 2, 3);
    // Both rows of pair boxes span grid rows 0 and 1, beside the volume and filter boxes.
    gridLayout->addWidget(m_pGainMutePanel, 0, 2, 2, 1);
    gridLayout->addWidget(m_pDelayPhasePanel, 0, 3, 2, 1);
    gridLayout->setRowStretch(1, 1);
    // Columns 2 and 3 share the spare width equally, while the volume and filter columns, with
    // stretch 0, stay near their preferred width.
    gridLayout->setColumnStretch(2, 1);
    gridLayout->setColumnStretch(3, 1);
    gridLayout_2->addLayout(gridLayout, 0, 1);

    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(2);
    m_pWaveSwitcher = new WaveSwitchBox(dm, this);
    framed(m_pWaveSwitcher, "m_pWaveSwitcher");
    EQConfigFrame = new QFrame(this);
    EQConfigFrame->setObjectName(QStringLiteral("EQConfigFrame"));
    EQConfigFrame->setMinimumSize(100, 0);
    EQConfigFrame->setFrameShape(QFrame::StyledPanel);
    EQConfigFrame->setFrameShadow(QFrame::Raised);
    verticalLayout = new QVBoxLayout(EQConfigFrame);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    m_pEQDispPanel = new EQDisplayPanel(dm, m_model.config, EQConfigFrame);
    m_pEQDispPanel->setObjectName(QStringLiteral("m_pEQDispPanel"));
    // Created as a child of EQConfigFrame; holdEqConfig compares against this parent to tell
    // whether the editor is at home.
    m_pEQCfgPanel = new EQConfigPanel(dm, EQConfigFrame);
    framed(m_pEQCfgPanel, "m_pEQCfgPanel");
    verticalLayout->addWidget(m_pEQDispPanel);
    verticalLayout->addWidget(m_pEQCfgPanel);
    horizontalLayout->addWidget(m_pWaveSwitcher);
    horizontalLayout->addWidget(EQConfigFrame, 1);
    gridLayout_2->addLayout(horizontalLayout, 1, 0, 1, 2);

    // Row 0 keeps stretch 0, so spare height goes to the EQ row.
    gridLayout_2->setRowStretch(1, 2);
    gridLayout_2->setColumnStretch(1, 1);
    retranslateUi();
}

void HomePage::retranslateUi()
{
    setWindowTitle(QCoreApplication::translate("HomePage_Style20", "Frame"));
}

// Passes a new scale on to the children. The overlay comes last and is skipped while it has not
// been built.
void HomePage::resizeContents()
{
    m_pCarFrame->resizeContents();
    m_pGainMutePanel->resizeContents();
    m_pDelayPhasePanel->resizeContents();
    m_pLPCfgBox->resizeContents();
    m_pHPCfgBox->resizeContents();
    m_pCrossOverBox->resizeContents();
    m_pRwOptionBox->resizeContents();
    m_pEQCfgPanel->resizeContents();
    m_pEQDispPanel->resizeContents();
    m_pInVolBox->resizeContents();
    m_pOutVolBox->resizeContents();
    m_pEQWaveCtrler->resizeContents();
    m_pWaveSwitcher->resizeContents();
    locateInputCfgPage();
}

// Copies all three switch states each time, whichever of them changed, so the display needs no
// earlier state to be right.
void HomePage::doWaveSwitchChanged()
{
    m_pEQDispPanel->setSwitchesState(m_pWaveSwitcher->states());
    m_pEQDispPanel->setSumShown(m_pWaveSwitcher->isSumShown());
    m_pEQDispPanel->setMeasurementShown(m_pWaveSwitcher->isMeasurementShown());
}

InputCfgPage* HomePage::inputOverlay()
{
    // Built when first asked for: most sessions never open the input page, and its hundred
    // boxes would cost start-up time and memory for nothing. It reads the facade and the mix
    // memory when built, so it shows the same as if it had been there all along.
    if (!m_inputOverlay) {
        m_inputOverlay = new InputCfgPage(m_model.data, m_model.mementos, this);
        // Without this, an overlay built before the page is first shown would appear together with
        // it.
        m_inputOverlay->hide();
        // The member is already set at this point, so the early return in locateInputCfgPage does
        // not apply.
        locateInputCfgPage();
    }
    return m_inputOverlay;
}

// Sizes and places the overlay by hand, since no layout manages it. Does nothing until the overlay
// exists, so signals and resize events may call it at any time.
void HomePage::locateInputCfgPage()
{
    if (!m_inputOverlay)
        return;
    // The car map is never shown here, so the overlay starts at the page's own left edge.
    const int left = 0;
    const int source = m_model.data.inputSource();
    // Sources 0 and 1 get 8 rows, others 2.68. At a vertical scale of 1 that is 8 * 41.5 = 332
    // pixels against 111.22, cut to 111.
    const double rows = source == 0 || source == 1 ? 8.0 : 2.68;
    // rect().right() is the width minus one. A page 969 wide at scale 1 gives 968 + 3 = 971, so
    // the overlay runs just past the right edge, where the page clips it.
    m_inputOverlay->setFixedSize(int(rect().right() - left + 3 * UiScale::rx()),
                                 int(rows * 41.5 * UiScale::ry()));
    m_inputOverlay->move(left, 0);
    // Called after the size is fixed, so the rows are placed with the new size in force.
    m_inputOverlay->placeRows();
    // The overlay overlaps its sibling widgets and has to be above them to be seen.
    m_inputOverlay->raise();
}

void HomePage::holdEqConfig()
{
    // Already at home: returning here avoids adding the editor to the layout a second time and
    // leaves its visibility alone.
    if (m_pEQCfgPanel->parentWidget() == EQConfigFrame)
        return;
    // addWidget makes the editor a child of EQConfigFrame again and appends it, which puts it back
    // under the display.
    verticalLayout->addWidget(m_pEQCfgPanel);
    // Qt hides a widget when its parent changes, so it has to be shown again.
    m_pEQCfgPanel->show();
}

void HomePage::setPageType(int pageType)
{
    // With no overlay built there is nothing to hide, so switching between other pages does not
    // build one.
    if (pageType != pages::Input && !m_inputOverlay)
        return;
    InputCfgPage* overlay = inputOverlay();
    // Placed before it is shown, so it does not appear at an outdated size.
    locateInputCfgPage();
    overlay->setVisible(pageType == pages::Input);
}

// The layouts follow a resize by themselves, but the overlay has to be moved along here.
void HomePage::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    locateInputCfgPage();
}

// Renews only the page's own title; Qt delivers the language change to the child widgets as well,
// and they handle it themselves.
void HomePage::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
}
