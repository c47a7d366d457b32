/*
 * Edits one crossover filter through three inputs that share one target, the element chosen by
 * m_mode. Knob, field and slope pad each write to the DataManager and do not update one another;
 * its signals bring them up to date through syncDisplay, which blocks their signals so that
 * showing a value does not write it. The constructor builds the form and connects all but the
 * knob. setMode must follow, since until then syncDisplay and the input slots return at once.
 */
#include "eq/FrequencyConfigBox.h"

#include "device/ProcessorModels.h"
#include "model/DataManager.h"
#include "model/OutputChannel.h"
#include "widgets/DoubleSpinBox.h"
#include "widgets/Knob.h"
#include "widgets/UiScale.h"
#include "widgets/ScaleService.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Element numbers of the two filters in the DataManager and OutputChannel calls, directly after
// the bands 0 to 30.
constexpr int HighPassBand = 31;
constexpr int LowPassBand = 32;
// Button i stands for order i + 1 and a slope of 6 * (i + 1) dB/oct, so i = 3 is order 4 and 24
// dB/oct. The group id and the index into m_slopes are this same i.
constexpr int SlopeCount = 8;
// The knob turns over log2 of the frequency, 1000 steps from 20 Hz to 20 kHz.
constexpr int KnobSteps = 1000;

// This context and the one in setModeLabel are separate, so a translation has to hold each text
// under the context that asks for it.
QString tr20(const char* text)
{
    return QCoreApplication::translate("FrequencyConfigBox_Style20", text);
}

double log2Of(double f)
{
    return std::log(f) / std::log(2.0);
}

} // namespace

FrequencyConfigBox::FrequencyConfigBox(DataManager& dm, QWidget* parent)
    : QFrame(parent)
    , m_dm(dm)
{
    buildForm();

    m_slopeGroup = new QButtonGroup(this);
    m_slopeGroup->setExclusive(true);
    for (int i = 0; i < SlopeCount; ++i) {
        m_slopeGroup->addButton(m_slopeButtons[i], i);
        m_slopes << -6.0 * (i + 1);
    }
    layoutSlopePad();

    m_pFreqEdit->setDecimals(0);
    m_pFreqEdit->setKiloMode(false);
    m_pFreqEdit->setAlignment(Qt::AlignCenter);
    // The field holds a corner frequency from the start, so the no-channel view can show the
    // band limits.
    m_pFreqEdit->setRange(DataManager::freqMin, DataManager::freqMax);

    // Fires on Enter or loss of focus, not at each keystroke, so half-typed numbers are not sent.
    connect(m_pFreqEdit, &QAbstractSpinBox::editingFinished, this, &FrequencyConfigBox::doEditValueChanged);
    connect(m_slopeGroup, &QButtonGroup::idClicked, this, &FrequencyConfigBox::doBtnClicked);
    connect(&dm, &DataManager::eqChannelChanged, this, &FrequencyConfigBox::syncDisplay);
    connect(&dm, &DataManager::eqParamChanged, this, &FrequencyConfigBox::syncDisplay);
    connect(&dm, &DataManager::dspParamLoaded, this, &FrequencyConfigBox::syncDisplay);
    connect(&dm, &DataManager::speakerTypeChanged, this, &FrequencyConfigBox::doSpeakerTypeChanged);
    connect(ScaleService::instance(), &ScaleService::windowRatioChanged, this, &FrequencyConfigBox::resizeContents);
    resizeContents();
}

void FrequencyConfigBox::buildForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("FrequencyConfigBox_Style20"));
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Raised);

    top_h_layout = new QHBoxLayout(this);
    top_h_layout->setObjectName(QStringLiteral("top_h_layout"));

    verticalLayout = new QVBoxLayout();
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    m_pFreqLabel = new QLabel(this);
    m_pFreqLabel->setObjectName(QStringLiteral("m_pFreqLabel"));
    m_pFreqLabel->setAlignment(Qt::AlignCenter);
    m_pSlopeKnob = new Knob(this);
    m_pSlopeKnob->setObjectName(QStringLiteral("m_pSlopeKnob"));
    freq_h_layout = new QHBoxLayout();
    freq_h_layout->setObjectName(QStringLiteral("freq_h_layout"));
    m_pFreqEdit = new DoubleSpinBox(this);
    m_pFreqEdit->setObjectName(QStringLiteral("m_pFreqEdit"));
    m_pFreqEdit->setButtonSymbols(QAbstractSpinBox::NoButtons);
    HzText = new QLabel(this);
    HzText->setObjectName(QStringLiteral("HzText"));
    freq_h_layout->addWidget(m_pFreqEdit, 1);
    freq_h_layout->addWidget(HzText);
    verticalLayout->addWidget(m_pFreqLabel);
    verticalLayout->addWidget(m_pSlopeKnob, 1);
    verticalLayout->addLayout(freq_h_layout);

    m_pBtnPad = new QFrame(this);
    m_pBtnPad->setObjectName(QStringLiteral("m_pBtnPad"));
    slope_grid = new QGridLayout(m_pBtnPad);
    slope_grid->setObjectName(QStringLiteral("slope_grid"));
    m_pSlopeLabel = new QLabel(m_pBtnPad);
    m_pSlopeLabel->setObjectName(QStringLiteral("m_pSlopeLabel"));
    m_pSlopeLabel->setAlignment(Qt::AlignCenter);
    DBOctText = new QLabel(m_pBtnPad);
    DBOctText->setObjectName(QStringLiteral("DBOctText"));
    DBOctText->setAlignment(Qt::AlignCenter);
    for (int i = 0; i < SlopeCount; ++i) {
        auto* b = new QPushButton(m_pBtnPad);
        b->setObjectName(QStringLiteral("m_pSlp%1").arg(6 * (i + 1)));
        b->setCheckable(true);
        // A click here does not take the keyboard focus, so it does not by itself end an edit in
        // the frequency field.
        b->setFocusPolicy(Qt::NoFocus);
        m_slopeButtons << b;
    }

    top_h_layout->addLayout(verticalLayout, 1);
    top_h_layout->addWidget(m_pBtnPad);
    retranslateUi();
}

void FrequencyConfigBox::layoutSlopePad()
{
    // This deletes only the layout items; the buttons and labels belong to m_pBtnPad and live on.
    while (slope_grid->count() > 0)
        delete slope_grid->takeAt(0);
    slope_grid->addWidget(m_pSlopeLabel, 0, 0, 1, 2);
    slope_grid->addWidget(DBOctText, 1, 0, 1, 2);
    QList<QPushButton*> offered;
    for (int i = 0; i < SlopeCount; ++i) {
        const bool on = m_dm.model().offersSlope(i + 1);
        m_slopeButtons[i]->setVisible(on);
        if (on)
            offered << m_slopeButtons[i];
    }
    // Rows 0 and 1 hold the labels. The full pad puts 6 and 12 in row 2 and ends with 42 and 48 in
    // row 5.
    if (offered.size() == SlopeCount) {
        for (int i = 0; i < SlopeCount; ++i)
            slope_grid->addWidget(m_slopeButtons[i], 2 + i / 2, i % 2);
    } else {
        // A reduced pad: one button per row across both columns.
        for (int i = 0; i < offered.size(); ++i)
            slope_grid->addWidget(offered[i], 2 + i, 0, 1, 2, Qt::AlignHCenter);
    }
}

void FrequencyConfigBox::retranslateUi()
{
    setWindowTitle(tr20("Frame"));
    m_pFreqLabel->setText(tr20("Freq"));
    HzText->setText(tr20("HZ"));
    m_pSlopeLabel->setText(tr20("Slope"));
    DBOctText->setText(tr20("dB/oct"));
    for (int i = 0; i < SlopeCount; ++i)
        m_slopeButtons[i]->setText(QString::number(6 * (i + 1)));
}

void FrequencyConfigBox::setModeLabel()
{
    if (m_mode == HighPass)
        m_pFreqLabel->setText(QCoreApplication::translate("FrequencyConfigBox", "HP Freq"));
    else if (m_mode == LowPass)
        m_pFreqLabel->setText(QCoreApplication::translate("FrequencyConfigBox", "LP Freq"));
}

// NoMode would also yield the low-pass element, so callers check for it first.
int FrequencyConfigBox::element() const
{
    return m_mode == HighPass ? HighPassBand : LowPassBand;
}

void FrequencyConfigBox::setMode(int mode)
{
    // NoMode is refused too, so a box once set does not go back to doing nothing.
    if (mode == m_mode || (mode != HighPass && mode != LowPass))
        return;
    const bool first = m_mode == NoMode;
    m_mode = mode;
    const double lo = log2Of(DataManager::freqMin);
    const double hi = log2Of(DataManager::freqMax);
    {
        // A new range may move the knob's value; on a later change of mode the knob is already
        // connected, and the move would be written to the newly chosen filter.
        const QSignalBlocker block(m_pSlopeKnob);
        m_pSlopeKnob->setRange(lo, hi);
        // With limits 20 and 20000 the span is 14.288 - 4.322 = 9.966, so one step is about
        // 0.00997 and multiplies the frequency by about 1.007.
        m_pSlopeKnob->setStep((hi - lo) / KnobSteps);
    }
    // Connected once only: a second connection would send each turn of the knob twice.
    if (first)
        connect(m_pSlopeKnob, &Knob::valueChanged, this, &FrequencyConfigBox::doKnobValueChanged);
    setModeLabel();
    setFieldRange();
    syncDisplay();
}

void FrequencyConfigBox::setFieldRange()
{
    if (!m_dm.selectedChannel())
        return;
    const QSignalBlocker block(m_pFreqEdit);
    m_pFreqEdit->setRange(DataManager::freqMin, DataManager::freqMax);
}

void FrequencyConfigBox::syncDisplay()
{
    if (m_mode == NoMode)
        return;
    const OutputChannel* chn = m_dm.selectedChannel();
    const QSignalBlocker blockEdit(m_pFreqEdit);
    const QSignalBlocker blockGroup(m_slopeGroup);
    if (!chn) {
        // With no channel to read, the field shows the lowest corner for a high-pass and the
        // highest for a low-pass; the knob and the enabled state stay as they are.
        m_pFreqEdit->setValue(std::trunc(m_mode == HighPass ? DataManager::freqMin : DataManager::freqMax));
        m_slopeGroup->setExclusive(false);
        for (QPushButton* b : std::as_const(m_slopeButtons))
            b->setChecked(false);
        m_slopeGroup->setExclusive(true);
        return;
    }
    const int e = element();
    const double order = chn->bandOrder(e);
    // Order 0 means the filter is off. It also makes index -1 below, which matches no button and
    // leaves the pad blank, while order 4 gives index 3, the 24 dB/oct button.
    setEnabled(order != 0.0);
    const int freq = chn->bandFrequency(e);
    m_pFreqEdit->setValue(freq);

    // An exclusive group cannot show nothing checked; lift it while setting the pad.
    const int index = int(order - 1);
    m_slopeGroup->setExclusive(false);
    for (int i = 0; i < SlopeCount; ++i)
        m_slopeButtons[i]->setChecked(i == index);
    m_slopeGroup->setExclusive(true);

    // The logarithm of 0 is not finite, so without a usable frequency the knob keeps its place.
    if (freq > 0) {
        const QSignalBlocker blockKnob(m_pSlopeKnob);
        m_pSlopeKnob->setValue(log2Of(freq));
    }
}

void FrequencyConfigBox::doKnobValueChanged(qreal value)
{
    if (m_mode == NoMode)
        return;
    // Rounded to the nearest hertz: 1000 Hz taken through log2 and back can come out just below
    // 1000, and cutting that off would give 999.
    m_dm.setBandFrequency(element(), int(std::floor(std::pow(2.0, value) + 0.5)));
}

void FrequencyConfigBox::doEditValueChanged()
{
    if (m_mode == NoMode)
        return;
    m_dm.setBandFrequency(element(), int(m_pFreqEdit->value()));
}

void FrequencyConfigBox::doBtnClicked()
{
    QAbstractButton* checked = m_slopeGroup->checkedButton();
    if (m_mode == NoMode || !checked || !checked->isChecked())
        return;
    const int index = m_slopeGroup->id(checked);
    // For these two elements setBandGain carries the slope: button 24 has id 3 and sends -24.
    // syncDisplay reads the slope back as an order.
    if (index >= 0 && index < m_slopes.size())
        m_dm.setBandGain(element(), m_slopes[index]);
}

void FrequencyConfigBox::doSpeakerTypeChanged()
{
    setFieldRange();
}

void FrequencyConfigBox::resizeContents()
{
    m_pSlopeKnob->setMinimumHeight(UiScale::h(80));
    for (QPushButton* b : std::as_const(m_slopeButtons)) {
        b->setFixedSize(UiScale::w(20), UiScale::h(18));
        b->setFont(UiScale::font(12));
    }
    m_pFreqEdit->setFont(UiScale::font(12));
    m_pFreqEdit->setFixedHeight(UiScale::h(20));
    DBOctText->setFont(UiScale::font(10));
    m_pSlopeLabel->setFont(UiScale::font(12, true));
    HzText->setFont(UiScale::font(12, true));
    m_pFreqLabel->setFont(UiScale::font(14, true));
    freq_h_layout->setSpacing(UiScale::w(4));
    slope_grid->setContentsMargins(UiScale::w(3), UiScale::h(3), UiScale::w(3), UiScale::h(9));
    slope_grid->setSpacing(1);
    top_h_layout->setContentsMargins(UiScale::w(6), UiScale::h(3), UiScale::w(3), UiScale::h(3));
}

void FrequencyConfigBox::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    resizeContents();
}

void FrequencyConfigBox::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        // The order matters: retranslateUi writes the plain "Freq", which setModeLabel then
        // replaces with the label of the chosen filter.
        retranslateUi();
        setModeLabel();
    }
}
