/*
 * Builds one row of pair boxes behind a narrow head column that holds the captions and the unit
 * switch. The constructor creates the widgets and hands out the channels; setType must follow,
 * since only it gives the boxes their mode. The checked state of the unit button is the panel's
 * record of the delay unit, and setDelayAsDistance carries it to the boxes and the settings. Text
 * changes end in resizeContents, because the head column's widths are measured from the texts.
 */
#include "ui/GainConfigPanel.h"

#include "model/Acoustics.h"
#include "model/ConfigManger.h"
#include "model/DataManager.h"
#include "ui/GainConfigBox.h"
#include "widgets/UiScale.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Each box takes two channels, so the row reaches at most 12 outputs; further ones would get no
// box here.
constexpr int BoxCount = 6;
// The settings name of the delay row's unit.
const QString kDelayPanel = QStringLiteral("DelayPhase");

// Looks texts up under a fixed context name, which differs from the class name that tr() uses. The
// two sets of texts therefore need their translations in separate contexts.
QString tr20(const char* text)
{
    return QCoreApplication::translate("GainConfigPanel_Style20", text);
}

} // namespace

GainConfigPanel::GainConfigPanel(DataManager& dm, ConfigManger& config, QWidget* parent)
    : QFrame(parent)
    , m_config(config)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("GainConfigPanel_Style20"));
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Raised);

    top_h_layout = new QHBoxLayout(this);
    top_h_layout->setObjectName(QStringLiteral("top_h_layout"));
    head_v_layout = new QVBoxLayout();
    head_v_layout->setObjectName(QStringLiteral("head_v_layout"));
    m_pUnitBtn = new QPushButton(this);
    m_pUnitBtn->setObjectName(QStringLiteral("DelayUnit"));
    m_pUnitBtn->setCheckable(true);
    m_pUnitBtn->setFocusPolicy(Qt::NoFocus);
    m_pUnitBtn->setVisible(false);
    // clicked fires for the user's clicks but not for setChecked, so setDelayAsDistance can set
    // the button without calling itself again.
    connect(m_pUnitBtn, &QPushButton::clicked, this, &GainConfigPanel::doUnitClicked);
    head_v_layout->addWidget(m_pUnitBtn, 0, Qt::AlignRight);
    // Takes the spare height, which keeps the switch at the top and pushes the captions to the
    // bottom.
    head_v_layout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_pPhaseLabel = new QLabel(this);
    m_pPhaseLabel->setObjectName(QStringLiteral("m_pPhaseLabel"));
    m_pPhaseLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_pMuteLabel = new QLabel(this);
    m_pMuteLabel->setObjectName(QStringLiteral("m_pMuteLabel"));
    m_pMuteLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    head_v_layout->addWidget(m_pPhaseLabel);
    head_v_layout->addWidget(m_pMuteLabel);
    top_h_layout->addLayout(head_v_layout);
    for (int i = 0; i < BoxCount; ++i) {
        auto* box = new GainConfigBox(dm, this);
        box->setObjectName(QStringLiteral("m_pGainCfgBox%1").arg(i + 1));
        top_h_layout->addWidget(box, 1);
        m_boxes << box;
    }
    retranslateUi();

    // Pairs in channel order; boxes without a whole pair stay hidden.
    const int count = dm.outputCount();
    for (int i = 0; i < BoxCount; ++i) {
        // The second channel of the pair must exist. With 7 outputs, box 2 needs index 5 and is
        // used, while box 3 needs index 7 and is hidden, so the seventh channel has no box.
        const bool used = 2 * i + 1 < count;
        if (used)
            m_boxes[i]->setChannels(dm.outputChannel(2 * i), dm.outputChannel(2 * i + 1));
        m_boxes[i]->setVisible(used);
    }
    resizeContents();
}

void GainConfigPanel::setType(int type)
{
    // Set before setDelayAsDistance runs below, which stores the unit only for the delay type.
    m_type = type;
    for (GainConfigBox* box : std::as_const(m_boxes))
        box->setMode(type);
    m_pMuteLabel->setVisible(type == GainMute);
    m_pPhaseLabel->setVisible(type == DelayPhase);
    m_pUnitBtn->setVisible(type == DelayPhase);
    // The stored unit is read here, so the write inside setDelayAsDistance finds it equal and is
    // skipped.
    if (type == DelayPhase)
        setDelayAsDistance(m_config.delayAsDistance(kDelayPanel));
}

bool GainConfigPanel::delayAsDistance() const
{
    return m_pUnitBtn->isChecked();
}

void GainConfigPanel::setDelayAsDistance(bool distance)
{
    m_pUnitBtn->setChecked(distance);
    for (GainConfigBox* box : std::as_const(m_boxes))
        box->setDelayAsDistance(distance);
    // Written only on a real change, so applying the stored value at start-up does not write it
    // back.
    if (m_type == DelayPhase && m_config.delayAsDistance(kDelayPanel) != distance)
        m_config.setDelayAsDistance(kDelayPanel, distance);
    retranslateUi();
}

void GainConfigPanel::doUnitClicked()
{
    // Qt has already flipped the button when clicked arrives, so isChecked is the unit just
    // chosen.
    setDelayAsDistance(m_pUnitBtn->isChecked());
}

void GainConfigPanel::syncDisplay()
{
    for (GainConfigBox* box : std::as_const(m_boxes))
        box->syncDisplay();
}

void GainConfigPanel::resizeContents()
{
    for (GainConfigBox* box : std::as_const(m_boxes))
        box->resizeContents();
    // At least the design width, wider when the caption needs it, so it is never cut.
    for (QLabel* l : {m_pPhaseLabel, m_pMuteLabel}) {
        l->setFont(UiScale::font(9));
        // Depends on the label's current text, so the texts must be set first. If w(30) gives 30
        // and the text measures 41, the width becomes 45.
        l->setFixedWidth(std::max(UiScale::w(30), QFontMetrics(UiScale::font(9, true)).horizontalAdvance(l->text()) + 4));
    }
    m_pUnitBtn->setFont(UiScale::font(9, true));
    m_pUnitBtn->setFixedSize(std::max(UiScale::w(30), QFontMetrics(UiScale::font(9, true)).horizontalAdvance(m_pUnitBtn->text()) + 8),
                             UiScale::h(18));
    head_v_layout->setContentsMargins(0, UiScale::h(6), 0, UiScale::h(6));
    top_h_layout->setContentsMargins(0, 0, UiScale::w(6), 0);
    top_h_layout->setSpacing(UiScale::w(3));
}

void GainConfigPanel::retranslateUi()
{
    setWindowTitle(tr20("Frame"));
    m_pPhaseLabel->setText(tr20("PHASE"));
    m_pMuteLabel->setText(tr20("MUTE"));
    // The switch names the unit shown; a click shows the other one.
    m_pUnitBtn->setText(m_pUnitBtn->isChecked() ? tr("cm") : tr("ms"));
    m_pUnitBtn->setToolTip(tr("Delays in milliseconds, or as the distance sound travels meanwhile in "
                              "centimetres (at %1 m/s). Click to switch.")
                               .arg(acoustics::SpeedOfSoundMps, 0, 'f', 0));
    // New texts may be wider or narrower, so the fixed widths are worked out again.
    if (head_v_layout)
        resizeContents();
}

void GainConfigPanel::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
}
