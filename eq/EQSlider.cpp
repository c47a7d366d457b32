/*
 * Keeps one band's gain, frequency and Q in three number fields, with a slider as a second control
 * for the gain. Input in a control is reported through the strip's own signals, while the setters
 * block the controls' signals and so change the display silently. Both paths keep the gain field
 * and the slider together. Font and positions are worked out by hand from the current size at each
 * layout.
 */
#include "eq/EQSlider.h"

#include "dsp/BandCentres.h"
#include "model/DataManager.h"
#include "widgets/DoubleSpinBox.h"
#include "widgets/ResourceImage.h"
#include "widgets/Slider.h"
#include "widgets/UiScale.h"
#include "widgets/ValueStep.h"

#include <QLineEdit>
#include <QSignalBlocker>

namespace {

// The parent owns the field, so nothing here deletes it.
DoubleSpinBox* makeField(QWidget* parent, double minimum, double maximum, double step, int decimals)
{
    auto* field = new DoubleSpinBox(parent);
    field->setRange(minimum, maximum);
    field->setSingleStep(step);
    field->setDecimals(decimals);
    field->setAlignment(Qt::AlignCenter);
    field->setButtonSymbols(QAbstractSpinBox::NoButtons);
    return field;
}

} // namespace

int EQSlider::initialFrequency(int band)
{
    return response::bandCentreHz(band);
}

EQSlider::EQSlider(int band, QWidget* parent)
    : QFrame(parent)
    , m_band(band)
{
    m_gainField = makeField(this, int(DataManager::gainMin), int(DataManager::gainMax), 0.1, 1);
    m_gainField->setObjectName(QStringLiteral("m_pGainEdit"));
    m_freqField = makeField(this, int(DataManager::freqMin), int(DataManager::freqMax), 1.0, 0);
    m_freqField->setObjectName(QStringLiteral("m_pFreqEdit"));
    m_freqField->setKiloMode(false);
    m_qField = makeField(this, int(DataManager::qMin), int(DataManager::qMax), 0.1, 1);
    m_qField->setObjectName(QStringLiteral("m_pQEdit"));

    m_slider = new Slider(this);
    m_slider->setRange(DataManager::gainMin, DataManager::gainMax);
    m_slider->setSingleStep(0.1);
    // The step is derived from the gain field's decimals, so the slider's precision follows the
    // field's.
    m_slider->setValueStep(displayedStep(m_gainField->decimals()));
    m_slider->setTicksVisible(true);
    m_slider->setTickInterval(6.0);
    m_slider->setMinorTickCount(4);
    m_slider->setPageImages(QImage(),
                            resourceImage(QStringLiteral(":/images/eqslider-subpage.png")));

    // Set before the connections below, so construction emits no frequency change.
    m_freqField->setValue(initialFrequency(band));

    connect(m_slider, &Slider::valueChanged, this, &EQSlider::doSliderValueChanged);
    for (DoubleSpinBox* field : {m_gainField, m_freqField, m_qField})
        connect(field, &QDoubleSpinBox::valueChanged, this, &EQSlider::doEditVlaueChanged);
}

// Without the blocker, setValue() would emit valueChanged and the new frequency would be reported
// as if it had been entered here.
void EQSlider::setFrequency(int frequency)
{
    const QSignalBlocker block(m_freqField);
    m_freqField->setValue(frequency);
}

void EQSlider::setQ(double q)
{
    const QSignalBlocker block(m_qField);
    m_qField->setValue(q);
}

// Both controls are blocked because each one's change signal would otherwise lead to
// gainValueChanged.
void EQSlider::setGain(double gain)
{
    const QSignalBlocker blockField(m_gainField);
    const QSignalBlocker blockSlider(m_slider);
    m_gainField->setValue(gain);
    m_slider->setValue(gain);
}

void EQSlider::setFieldFont(const QFont& font)
{
    m_fieldFont = font;
    layoutPieces();
}

// Starts from the stored font every time, so the condensed stretch goes away once the strip is
// wide enough again. At a width of 40 the text has 36 pixels; a "20000" of 38 is condensed.
void EQSlider::fitFieldFont()
{
    // A narrow strip takes the font condensed, so that five-digit frequencies stay whole.
    QFont font = m_fieldFont;
    const int room = width() - 4;
    if (QFontMetrics(font).horizontalAdvance(QStringLiteral("20000")) > room)
        font.setStretch(QFont::Condensed);
    for (DoubleSpinBox* field : {m_gainField, m_freqField, m_qField}) {
        field->setFont(font);
        // The style sheet resolves the text field's own font; hand it the same one.
        if (auto* edit = field->findChild<QLineEdit*>())
            edit->setFont(font);
    }
}

void EQSlider::doSliderValueChanged(qreal value)
{
    {
        // The inner scope releases both blockers before the signal goes out, so receivers find the
        // controls working normally. The signal carries the slider's value, not the field's
        // rounded one.
        const QSignalBlocker blockField(m_gainField);
        const QSignalBlocker blockSlider(m_slider);
        m_gainField->setValue(value);
    }
    emit gainValueChanged(value);
}

void EQSlider::doEditVlaueChanged()
{
    // The three fields share this slot and are told apart by sender(), so a direct call, which has
    // no sender, does nothing.
    if (sender() == m_gainField) {
        const double gain = m_gainField->value();
        setGain(gain);
        emit gainValueChanged(gain);
    } else if (sender() == m_freqField) {
        emit frequencyChanged(int(m_freqField->value()));
    } else if (sender() == m_qField) {
        emit qValueChanged(m_qField->value());
    }
}

void EQSlider::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    layoutPieces();
}

// Places the rows from both ends and gives the slider what is left. With a height of 200 and
// scaled sizes 16 and 3, g is 199 - 32 - 3 = 164: gain takes rows 0 to 15, the slider 18 to 160,
// frequency 164 to 179 and Q 183 to 198.
void EQSlider::layoutPieces()
{
    fitFieldFont();
    const int w = width();
    const int h = height();
    const int e = UiScale::h(16);
    const int f = UiScale::h(3);
    const int g = (h - 1) - 2 * e - f;
    m_gainField->setGeometry(0, 0, w, e);
    const int sliderTop = e - 1 + f;
    // In a very low strip the remaining height would be negative; it is held at 0.
    m_slider->setGeometry(0, sliderTop, w, qMax(0, (g - f - 1) - sliderTop + 1));
    m_freqField->setGeometry(0, g, w, e);
    m_qField->setGeometry(0, (h - 1) - e, w, e);
}
