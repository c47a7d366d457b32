/*
 * Carries edits from a row of band strips to the data manager and values back from it to the
 * strips. A strip's change signal goes to one shared slot per parameter, which finds the band from
 * the signal's sender and writes through the manager. The manager's signals bring the strips up to
 * date from the selected channel, and its EQ type decides whether frequency and Q can be edited.
 */
#include "eq/EQConfigPanel.h"

#include "eq/EQSlider.h"
#include "eq/EQdBRule.h"
#include "model/DataManager.h"
#include "model/OutputChannel.h"
#include "widgets/DoubleSpinBox.h"
#include "widgets/UiScale.h"

#include <QHBoxLayout>

EQConfigPanel::EQConfigPanel(DataManager& dm, QWidget* parent)
    : QFrame(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("EQConfigPanel"));
    m_rule = new EQdBRule(this);
    m_layout = new QHBoxLayout(this);
    m_layout->addWidget(m_rule);
    for (int band = 0; band < DataManager::eqBandCount(); ++band) {
        auto* strip = new EQSlider(band, this);
        connect(strip, &EQSlider::gainValueChanged, this, &EQConfigPanel::doGainValueChanged);
        connect(strip, &EQSlider::frequencyChanged, this, &EQConfigPanel::doFrequencyChanged);
        connect(strip, &EQSlider::qValueChanged, this, &EQConfigPanel::doQValueChanged);
        m_layout->addWidget(strip, 1);
        m_strips.append(strip);
    }

    connect(&dm, &DataManager::eqChannelChanged, this, &EQConfigPanel::syncDisplay);
    connect(&dm, &DataManager::eqParamChanged, this, &EQConfigPanel::syncDisplay);
    connect(&dm, &DataManager::dspParamLoaded, this, &EQConfigPanel::syncDisplay);
    connect(&dm, &DataManager::eqTypeChanged, this, &EQConfigPanel::doEQTypeChanged);
    // The manager's signals report only later changes, so the panel takes on the current state
    // once here, after the strips exist.
    doEQTypeChanged();
    resizeContents();
    syncDisplay();
}

int EQConfigPanel::senderBand() const
{
    // When the caller was not started by a strip's signal the cast gives null, and -1 makes the
    // slots write nothing.
    const auto* strip = qobject_cast<const EQSlider*>(sender());
    return strip ? strip->band() : -1;
}

void EQConfigPanel::doGainValueChanged(qreal gain)
{
    const int band = senderBand();
    if (band >= 0)
        m_dm.setBandGain(band, gain);
}

void EQConfigPanel::doFrequencyChanged(int frequency)
{
    const int band = senderBand();
    if (band >= 0)
        m_dm.setBandFrequency(band, frequency);
}

void EQConfigPanel::doQValueChanged(qreal q)
{
    const int band = senderBand();
    if (band >= 0)
        m_dm.setBandQ(band, q);
}

void EQConfigPanel::syncDisplay()
{
    // With no channel selected the strips keep the values they last showed.
    const OutputChannel* selected = m_dm.selectedChannel();
    if (!selected)
        return;
    const int chn = selected->index();
    for (EQSlider* strip : std::as_const(m_strips)) {
        const int band = strip->band();
        strip->frequencyField()->setSingleStep(1.0);
        // The strip's setters block its pieces' signals: a refresh sends nothing.
        strip->setFrequency(m_dm.bandFrequency(chn, band));
        strip->setQ(m_dm.bandQ(chn, band));
        strip->setGain(m_dm.bandGain(chn, band));
    }
}

void EQConfigPanel::doEQTypeChanged()
{
    // Only the frequency and Q fields follow the type; gain is left as it is.
    const bool peq = m_dm.eqType() == DataManager::Peq;
    for (EQSlider* strip : std::as_const(m_strips)) {
        strip->frequencyField()->setEnabled(peq);
        strip->qField()->setEnabled(peq);
    }
}

void EQConfigPanel::resizeContents()
{
    m_rule->setFont(UiScale::font(12));
    const QFont fieldFont = UiScale::font(10);
    for (EQSlider* strip : std::as_const(m_strips))
        strip->setFieldFont(fieldFont);
    m_layout->setSpacing(UiScale::w(4));
    m_layout->setContentsMargins(UiScale::w(3), UiScale::h(3), UiScale::w(3), UiScale::h(3));
}

void EQConfigPanel::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    // Sizes are taken again at each show, so a scale that changed while the panel was hidden is
    // picked up.
    resizeContents();
}
