/*
 * Wires one switch, one level field and one slider together and reports user edits through
 * muteStateChanged() and volumeChanged(). Each value slot mirrors its value into the other control
 * with that control's signals blocked, so one edit gives one volumeChanged(). While the switch is
 * on, levels above the off level are stored in m_mementos, and doMuteStateChanged() reads that
 * store when the cell is switched on. setPosition() has to run before the first edit, because the
 * store is addressed by m_output and m_input, which start at -1.
 */
#include "ui/InputCfgBox.h"

#include "model/MementoManager.h"
#include "widgets/DoubleSpinBox.h"
#include "widgets/Slider.h"
#include "widgets/UiScale.h"
#include "widgets/ValueStep.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The off level is never remembered: it would bring a cell back silent.
bool isOffLevel(double level)
{
    // The field shows two decimals, so its nearest level above off is -39.99, ten times further
    // away than this tolerance.
    return std::abs(level - InputCfgBox::MinLevel) < 0.001;
}

} // namespace

InputCfgBox::InputCfgBox(MementoManager& mementos, QWidget* parent)
    : QFrame(parent)
    , m_mementos(mementos)
{
    buildForm();
    m_pVolSw->setCheckable(true);
    m_pVolEdit->setKiloMode(false);
    m_pVolEdit->setRange(MinLevel, MaxLevel);
    m_pVolEdit->setSingleStep(0.1);
    m_pVolEdit->setDecimals(2);
    m_pVolEdit->setAlignment(Qt::AlignCenter);
    m_pVolEdit->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_pVolSlider->setOrientation(Slider::Horizontal);
    m_pVolSlider->setRange(MinLevel, MaxLevel);
    m_pVolSlider->setSingleStep(0.1);
    // Derived from the field's decimals, so setDecimals() has to run first.
    m_pVolSlider->setValueStep(displayedStep(m_pVolEdit->decimals()));
    m_pVolSlider->setTickInterval(10);
    m_pVolSlider->setTicksVisible(false);
    resizeContents();
    // Connected last, so that nothing the setup above changes can reach the slots and be
    // remembered or sent on.
    connect(m_pVolSw, &QPushButton::clicked, this, &InputCfgBox::doMuteStateChanged);
    connect(m_pVolEdit, &QDoubleSpinBox::valueChanged, this, &InputCfgBox::doEditValueChanged);
    connect(m_pVolSlider, &Slider::valueChanged, this, &InputCfgBox::doSliderValueChanged);
}

void InputCfgBox::buildForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("InputCfgBox"));
    resize(688, 282);

    top_v_layout = new QVBoxLayout(this);
    top_v_layout->setObjectName(QStringLiteral("top_v_layout"));
    btn_h_layout = new QHBoxLayout();
    btn_h_layout->setObjectName(QStringLiteral("btn_h_layout"));
    m_pVolSw = new QPushButton(this);
    m_pVolSw->setObjectName(QStringLiteral("m_pVolSw"));
    m_pVolSw->setFocusPolicy(Qt::NoFocus);
    btn_h_layout->addWidget(m_pVolSw);
    btn_h_layout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_pVolEdit = new DoubleSpinBox(this);
    m_pVolEdit->setObjectName(QStringLiteral("m_pVolEdit"));
    btn_h_layout->addWidget(m_pVolEdit);
    top_v_layout->addLayout(btn_h_layout);
    top_v_layout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_pVolSlider = new Slider(this);
    m_pVolSlider->setObjectName(QStringLiteral("m_pVolSlider"));
    m_pVolSlider->setFrameShape(QFrame::StyledPanel);
    m_pVolSlider->setFrameShadow(QFrame::Raised);
    top_v_layout->addWidget(m_pVolSlider);
    retranslateUi();
}

void InputCfgBox::retranslateUi()
{
    setWindowTitle(QCoreApplication::translate("InputCfgBox", "Frame"));
}

void InputCfgBox::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QFrame::changeEvent(event);
}

void InputCfgBox::setPosition(int inputRow, int outputIndex)
{
    m_input = inputRow;
    m_output = outputIndex;
}

bool InputCfgBox::isOn() const
{
    return m_pVolSw->isChecked();
}

void InputCfgBox::setOn(bool on)
{
    // setChecked() does not emit clicked(), but it does emit toggled(), which this keeps from any
    // listener on the button.
    const QSignalBlocker block(m_pVolSw);
    m_pVolSw->setChecked(on);
}

double InputCfgBox::level() const
{
    return m_pVolEdit->value();
}

void InputCfgBox::setLevel(double level)
{
    // Both are blocked because either control's valueChanged() would run its slot here, which
    // could overwrite the remembered level and would emit volumeChanged() for a value the user did
    // not enter.
    const QSignalBlocker blockEdit(m_pVolEdit);
    const QSignalBlocker blockSlider(m_pVolSlider);
    m_pVolEdit->setValue(level);
    m_pVolSlider->setValue(level);
}

void InputCfgBox::setLevelEnabled(bool enabled)
{
    m_pVolEdit->setEnabled(enabled);
    m_pVolSlider->setEnabled(enabled);
}

float InputCfgBox::rememberedLevel() const
{
    // The memory takes the output first and the input second, the reverse of setPosition().
    return m_mementos.mixMemory(m_output, m_input);
}

void InputCfgBox::remember(double level)
{
    m_mementos.setMixMemory(m_output, m_input, float(level));
}

void InputCfgBox::doMuteStateChanged()
{
    // Qt flips a checkable button before it emits clicked(), so this is already the new state. A
    // cell at -12 dB that is switched off shows and sends -40, while the memory keeps -12 because
    // setLevel() is silent; the next click reads -12 back.
    const bool on = isOn();
    const double level = on ? double(rememberedLevel()) : MinLevel;
    setLevelEnabled(on);
    setLevel(level);
    // The page sends the switches first, then the level.
    emit muteStateChanged();
    emit volumeChanged(level);
}

void InputCfgBox::doEditValueChanged(double value)
{
    {
        // Without the block the slider's own slot would run and emit volumeChanged() a second
        // time. The braces end the block before the signal below goes out.
        const QSignalBlocker block(m_pVolSlider);
        m_pVolSlider->setValue(value);
    }
    if (!isOffLevel(value) && isOn())
        remember(value);
    emit volumeChanged(value);
}

void InputCfgBox::doSliderValueChanged(qreal value)
{
    {
        const QSignalBlocker block(m_pVolEdit);
        m_pVolEdit->setValue(value);
    }
    // Moving from -12 straight to -40 leaves -12 in the memory, so the next off and on brings back
    // -12.
    if (!isOffLevel(value) && isOn())
        remember(value);
    emit volumeChanged(value);
}

void InputCfgBox::resizeContents()
{
    // Sizes are fixed from the scale as it is now, so this has to run again whenever the scale
    // changes.
    m_pVolEdit->setFont(UiScale::font(9));
    m_pVolSw->setFixedSize(UiScale::w(15), UiScale::h(14));
    m_pVolEdit->setFixedSize(UiScale::w(36), UiScale::h(14));
    m_pVolSlider->setFixedHeight(UiScale::h(16));
    btn_h_layout->setSpacing(UiScale::w(2));
    btn_h_layout->setContentsMargins(UiScale::w(1), 0, UiScale::w(1), 0);
    top_v_layout->setSpacing(UiScale::h(3));
    top_v_layout->setContentsMargins(UiScale::w(3), UiScale::h(3), UiScale::w(3), UiScale::h(3));
}
