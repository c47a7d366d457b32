#pragma once

#include <QFrame>

class DoubleSpinBox;
class Slider;

// One band strip of the band editor: the gain as a number field above a vertical slider, the
// centre frequency and the Q as number fields below it. Announces what the user changed; the
// owner sends it to the facade and sets the values back with the strip's signals blocked.
class EQSlider : public QFrame
{
    Q_OBJECT

public:
    // band: 0..30. Starts at the band's third-octave frequency, gain 0, Q 0.
    explicit EQSlider(int band, QWidget* parent = nullptr);

    int band() const { return m_band; }
    DoubleSpinBox* gainField() const { return m_gainField; }
    DoubleSpinBox* frequencyField() const { return m_freqField; }
    DoubleSpinBox* qField() const { return m_qField; }
    Slider* slider() const { return m_slider; }

    // Show a value without announcing it.
    void setFrequency(int frequency);
    void setQ(double q);
    void setGain(double gain);
    // The three fields' font; lays the strip out again.
    void setFieldFont(const QFont& font);

    // The third-octave frequency band i starts at.
    static int initialFrequency(int band);

signals:
    void gainValueChanged(qreal gain);
    void frequencyChanged(int frequency);
    void qValueChanged(qreal q);

public slots:
    void doSliderValueChanged(qreal value);
    void doEditVlaueChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutPieces();
    void fitFieldFont();

    int m_band;
    DoubleSpinBox* m_gainField;
    DoubleSpinBox* m_freqField;
    DoubleSpinBox* m_qField;
    Slider* m_slider;
    QFont m_fieldFont;
};
