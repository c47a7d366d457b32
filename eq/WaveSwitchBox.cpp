/*
 * Holds the switches that pick which curves are shown: one per output channel, one for the sum and
 * one for the measurements. The choice is read straight from the checked buttons; stateChanged
 * carries no values, so a listener asks states(), isSumShown() and isMeasurementShown() after it.
 * The signal comes from a click and from doEQChnChanged, which replaces the channel choice with
 * the channels being edited but leaves the sum and measurement switches alone.
 */
#include "eq/WaveSwitchBox.h"

#include "eq/ChannelColor.h"
#include "eq/WaveSwitchButton.h"
#include "model/DataManager.h"
#include "model/OutputChannel.h"
#include "widgets/UiScale.h"

#include <QEvent>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

constexpr int kChannelButtons = 12;
// The sum's curve colour: no channel's.
const QColor SumColor(Qt::white);
// The measurement switch draws curves in each channel's colour; its own dot is grey.
const QColor MeasColor(170, 170, 170);

} // namespace

WaveSwitchBox::WaveSwitchBox(DataManager& dm, QWidget* parent)
    : QFrame(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("WaveSwitchBox"));
    m_topLayout = new QVBoxLayout(this);
    m_topLayout->setObjectName(QStringLiteral("top_v_layout"));
    m_topLayout->setSpacing(0);
    m_topLayout->setContentsMargins(0, 0, 0, 0);

    m_pTitlePad = new QFrame(this);
    m_pTitlePad->setObjectName(QStringLiteral("m_pTitlePad"));
    m_titleLayout = new QVBoxLayout(m_pTitlePad);
    m_titleLayout->setObjectName(QStringLiteral("title_v_layout"));
    m_pChLabel = new QLabel(m_pTitlePad);
    m_pChLabel->setObjectName(QStringLiteral("m_pChLabel"));
    m_pDispLabel = new QLabel(m_pTitlePad);
    m_pDispLabel->setObjectName(QStringLiteral("m_pDispLabel"));
    m_titleLayout->addWidget(m_pChLabel);
    m_titleLayout->addWidget(m_pDispLabel);
    m_topLayout->addWidget(m_pTitlePad);

    const int outputs = dm.outputCount();
    for (int i = 0; i < kChannelButtons; ++i) {
        auto* button = new WaveSwitchButton(this);
        button->setObjectName(QStringLiteral("m_pChn%1Btn").arg(i + 1));
        m_topLayout->addWidget(button);
        // m_allButtons has all twelve, for the texts; m_buttons has only those with an output
        // behind them. As the unused ones come last, an index in m_buttons is also the channel
        // index.
        m_allButtons.append(button);
        if (i >= outputs) {
            button->hide();
            continue;
        }
        button->setCheckable(true);
        button->setColor(channelColor(i));
        // Unlike toggled, clicked is not raised by setChecked, so setting the switches in code
        // emits no stateChanged for each of them.
        connect(button, &QPushButton::clicked, this, &WaveSwitchBox::stateChanged);
        m_buttons.append(button);
    }
    // The sum sits under the channels it adds up, a little apart.
    m_sumGap = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_topLayout->addSpacerItem(m_sumGap);
    m_sumButton = new WaveSwitchButton(this);
    m_sumButton->setObjectName(QStringLiteral("m_pSumBtn"));
    m_sumButton->setCheckable(true);
    m_sumButton->setColor(SumColor);
    connect(m_sumButton, &QPushButton::clicked, this, &WaveSwitchBox::stateChanged);
    m_topLayout->addWidget(m_sumButton);
    m_measButton = new WaveSwitchButton(this);
    m_measButton->setObjectName(QStringLiteral("m_pMeasBtn"));
    m_measButton->setCheckable(true);
    m_measButton->setColor(MeasColor);
    connect(m_measButton, &QPushButton::clicked, this, &WaveSwitchBox::stateChanged);
    m_topLayout->addWidget(m_measButton);
    m_topLayout->addStretch(1);   // the switches stay together under the title
    connect(&dm, &DataManager::eqChannelChanged, this, &WaveSwitchBox::doEQChnChanged);
    retranslate();
    resizeContents();
    // Nobody can be connected to the new object's stateChanged yet, so an owner has to read the
    // starting states itself.
    doEQChnChanged();
}

// One entry per channel button in use, by channel index from 0: with 8 outputs and only CH1 and
// CH3 on, entries 0 and 2 of 8 are true.
QVector<bool> WaveSwitchBox::states() const
{
    QVector<bool> result;
    for (const WaveSwitchButton* button : m_buttons)
        result.append(button->isChecked());
    return result;
}

bool WaveSwitchBox::isSumShown() const
{
    return m_sumButton->isChecked();
}

bool WaveSwitchBox::isMeasurementShown() const
{
    return m_measButton->isChecked();
}

void WaveSwitchBox::doEQChnChanged()
{
    // Cleared first, so a channel the user had switched on besides the edited ones is dropped
    // unless it is edited now.
    for (WaveSwitchButton* button : std::as_const(m_buttons))
        button->setChecked(false);
    for (const OutputChannel* c : m_dm.eqChannels()) {
        // Passes over a null entry and a channel that has no button in use here.
        if (c && c->index() < m_buttons.size())
            m_buttons.at(c->index())->setChecked(true);
    }
    // One signal for the whole change: going from CH1 to CH3 and CH4 alters three switches but is
    // announced once. It is sent even if the switches end up as they were.
    emit stateChanged();
}

void WaveSwitchBox::retranslate()
{
    m_pChLabel->setText(tr("CH"));
    m_pDispLabel->setText(tr("DISPLAY"));
    for (int i = 0; i < m_allButtons.size(); ++i)
        m_allButtons.at(i)->setText(tr("CH%1").arg(i + 1));
    m_sumButton->setText(tr("SUM"));
    m_sumButton->setToolTip(tr("The acoustic sum of the channels shown: each with its gain, mute, delay and phase"));
    m_measButton->setText(tr("MEAS"));
    m_measButton->setToolTip(tr("The measurements of the channels shown, dotted, their mean over the pass band at 0 dB"));
}

void WaveSwitchBox::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QFrame::changeEvent(event);
}

void WaveSwitchBox::resizeContents()
{
    setMinimumWidth(UiScale::w(58));
    // The hidden buttons are not in m_buttons; they take no room in the layout, so their font does
    // not matter.
    for (WaveSwitchButton* button : std::as_const(m_buttons))
        button->setFont(UiScale::font(11));
    m_sumButton->setFont(UiScale::font(11, true));
    m_measButton->setFont(UiScale::font(11, true));
    m_sumGap->changeSize(0, UiScale::h(6), QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_pChLabel->setFont(UiScale::font(13, true));
    m_pDispLabel->setFont(UiScale::font(9, true));
    m_pTitlePad->setMinimumHeight(UiScale::h(46));
    m_titleLayout->setSpacing(0);
    m_titleLayout->setContentsMargins(UiScale::w(8), 0, 0, 0);
    m_topLayout->setContentsMargins(0, 0, 0, 0);
}
