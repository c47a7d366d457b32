#include "ui/GainConfigBox.h"

#include "model/Acoustics.h"
#include "model/DataManager.h"
#include "model/OutputChannel.h"
#include "ui/LinkSwitcher.h"
#include "widgets/DoubleSpinBox.h"
#include "widgets/Slider.h"
#include "widgets/UiScale.h"
#include "widgets/ValueStep.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr double GainMin = -40.0;
constexpr double GainMax = 0.0;
constexpr double DelayMin = DataManager::delayMin;
constexpr double DelayMax = DataManager::delayMax;

// Values are compared as the image stores them.
bool same(double a, double b)
{
    return float(a) == float(b);
}

} // namespace

GainConfigBox::GainConfigBox(DataManager& dm, QWidget* parent)
    : QFrame(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("GainConfigBox"));
    m_link = new LinkSwitcher(this);
    m_sliderA = new Slider(this);
    m_sliderA->setObjectName(QStringLiteral("SliderA"));
    m_sliderB = new Slider(this);
    m_sliderB->setObjectName(QStringLiteral("SliderB"));
    connect(m_sliderA, &Slider::valueChanged, this, &GainConfigBox::doSliderValueChanged);
    connect(m_sliderB, &Slider::valueChanged, this, &GainConfigBox::doSliderValueChanged);
    // The box shows every control unless its panel gives it a mode first. The controls a mode
    // needs are built when the box is first laid out in it: a panel of one kind never shows
    // the other kind's fields, and a dozen hidden number fields per panel cost start-up time
    // and memory for nothing.
}

void GainConfigBox::ensureControls(int mode)
{
    auto edit = [this](const char* name) {
        auto* e = new DoubleSpinBox(this);
        e->setObjectName(QLatin1String(name));
        e->setKiloMode(false);
        e->setAlignment(Qt::AlignCenter);
        e->setButtonSymbols(QAbstractSpinBox::NoButtons);
        connect(e, &QDoubleSpinBox::valueChanged, this, &GainConfigBox::doEditValueChanged);
        return e;
    };
    auto button = [this](const char* name) {
        auto* b = new QPushButton(this);
        b->setObjectName(QLatin1String(name));
        b->setCheckable(true);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, &GainConfigBox::doBtnClicked);
        return b;
    };
    if (mode != DelayPhase && !m_gainA) {
        m_gainA = edit("GainEditA");
        m_gainB = edit("GainEditB");
        for (DoubleSpinBox* e : {m_gainA, m_gainB}) {
            const QSignalBlocker block(e);
            e->setRange(GainMin, GainMax);
            e->setSingleStep(0.1);
        }
        m_switchA = button("Switch");
        m_switchB = button("Switch");
    }
    if (mode != GainMute && !m_delayA) {
        m_delayA = edit("DelayEditA");
        m_delayB = edit("DelayEditB");
        formatDelayFields();
        m_phaseA = button("Phase");
        m_phaseB = button("Phase");
        setPhaseTexts();
    }
}

void GainConfigBox::setDelayAsDistance(bool distance)
{
    if (distance == m_distance)
        return;
    m_distance = distance;
    formatDelayFields();
    syncDisplay();
}

void GainConfigBox::formatDelayFields()
{
    for (DoubleSpinBox* e : {m_delayA, m_delayB}) {
        if (!e)
            continue;
        const QSignalBlocker block(e);
        if (m_distance) {
            e->setDecimals(1);
            e->setRange(acoustics::cmForMs(DelayMin), acoustics::cmForMs(DelayMax));
            e->setSingleStep(1.0);
        } else {
            e->setDecimals(2);
            e->setRange(DelayMin, DelayMax);
            e->setSingleStep(DataManager::delayStep);
        }
    }
}

double GainConfigBox::delayFieldValue(double ms) const
{
    return m_distance ? acoustics::cmForMs(ms) : ms;
}

double GainConfigBox::delayFromField(double value) const
{
    // A distance becomes the nearest delay the processor can set.
    return m_distance ? snapToStep(acoustics::msForCm(value), DataManager::delayStep) : value;
}

void GainConfigBox::setChannels(OutputChannel* a, OutputChannel* b)
{
    if (a == m_chnA && b == m_chnB)
        return;
    m_chnA = a;
    m_chnB = b;
    if (a && b)
        m_link->setTexts(QString::number(a->index() + 1), QString::number(b->index() + 1));
}

void GainConfigBox::setMode(int mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    // A box its panel keeps hidden (the model has no pair of outputs for it) is laid out if it
    // is ever shown.
    m_laidOut = false;
    if (!isHidden())
        layOut();
}

void GainConfigBox::layOut()
{
    const int mode = m_mode;
    m_laidOut = true;
    ensureControls(mode);
    delete m_grid;
    m_grid = new QGridLayout(this);

    const bool delays = mode == DelayPhase;
    const bool gains = mode != DelayPhase;
    const bool all = mode == AllControls;
    auto show = [](QWidget* w, bool visible) {
        if (w)
            w->setVisible(visible);
    };
    show(m_phaseA, !gains || all);
    show(m_phaseB, !gains || all);
    show(m_delayA, delays || all);
    show(m_delayB, delays || all);
    show(m_gainA, gains);
    show(m_gainB, gains);
    show(m_switchA, gains);
    show(m_switchB, gains);

    m_grid->addWidget(m_link, 0, 1, 1, 3);
    m_grid->addWidget(delays ? m_delayA : m_gainA, 1, 1);
    m_grid->addWidget(delays ? m_delayB : m_gainB, 1, 3);
    m_grid->addWidget(m_sliderA, 2, 1);
    m_grid->addWidget(m_sliderB, 2, 3);
    if (all) {
        auto side = [](QPushButton* on, QPushButton* phase, DoubleSpinBox* delay) {
            auto* column = new QVBoxLayout();
            column->setSpacing(1);
            auto* row = new QHBoxLayout();
            row->addWidget(on);
            row->addWidget(phase);
            column->addLayout(row);
            column->addWidget(delay);
            return column;
        };
        m_grid->addLayout(side(m_switchA, m_phaseA, m_delayA), 3, 1);
        m_grid->addLayout(side(m_switchB, m_phaseB, m_delayB), 3, 3);
    } else {
        m_grid->addWidget(delays ? m_phaseA : m_switchA, 3, 1, Qt::AlignHCenter);
        m_grid->addWidget(delays ? m_phaseB : m_switchB, 3, 3, Qt::AlignHCenter);
    }
    m_grid->setColumnStretch(0, 1);
    for (int c = 1; c <= 3; ++c)
        m_grid->setColumnStretch(c, 2);
    m_grid->setColumnStretch(4, 1);
    m_grid->setRowStretch(2, 1);

    for (Slider* s : {m_sliderA, m_sliderB}) {
        const QSignalBlocker block(s);
        // The slider lands on the steps its number field shows.
        if (delays) {
            s->setRange(DelayMin, DelayMax);
            s->setSingleStep(0.01);
            s->setValueStep(DataManager::delayStep);
            s->setTickInterval(2.5);
        } else {
            s->setRange(GainMin, GainMax);
            s->setSingleStep(0.1);
            s->setValueStep(displayedStep(m_gainA->decimals()));
            s->setTickInterval(10);
        }
    }
    resizeContents();
    syncDisplay();
}

bool GainConfigBox::isLinked() const
{
    return m_link->isLinked();
}

void GainConfigBox::syncDisplay()
{
    if (!m_chnA || !m_chnB)
        return;
    const bool delays = m_mode == DelayPhase;
    m_valueA = delays ? m_chnA->delay() : m_chnA->gain();
    m_valueB = delays ? m_chnB->delay() : m_chnB->gain();
    {
        const QSignalBlocker b5(m_sliderA), b6(m_sliderB);
        m_sliderA->setValue(m_valueA);
        m_sliderB->setValue(m_valueB);
        if (m_gainA) {
            const QSignalBlocker b1(m_gainA), b2(m_gainB), b7(m_switchA), b8(m_switchB);
            m_gainA->setValue(m_chnA->gain());
            m_gainB->setValue(m_chnB->gain());
            m_switchA->setChecked(m_chnA->isOn());
            m_switchB->setChecked(m_chnB->isOn());
        }
        if (m_delayA) {
            const QSignalBlocker b3(m_delayA), b4(m_delayB), b9(m_phaseA), b10(m_phaseB);
            m_delayA->setValue(delayFieldValue(m_chnA->delay()));
            m_delayB->setValue(delayFieldValue(m_chnB->delay()));
            m_phaseA->setChecked(m_chnA->phase() != 0.0);
            m_phaseB->setChecked(m_chnB->phase() != 0.0);
        }
    }
    setPhaseTexts();
}

void GainConfigBox::setPhaseTexts()
{
    if (!m_phaseA)
        return;
    m_phaseA->setText(m_phaseA->isChecked() ? QStringLiteral("180°") : QStringLiteral("0°"));
    m_phaseB->setText(m_phaseB->isChecked() ? QStringLiteral("180°") : QStringLiteral("0°"));
}

void GainConfigBox::moveSide(bool sideA, double x)
{
    double a = m_valueA;
    double b = m_valueB;
    if (sideA) {
        if (isLinked())
            b += x - a;
        a = x;
    } else {
        if (isLinked())
            a += x - b;
        b = x;
    }
    if (m_mode == DelayPhase)
        applyDelays(a, b);
    else
        applyGains(a, b);
}

void GainConfigBox::doSliderValueChanged(qreal value)
{
    if (!m_chnA || !m_chnB)
        return;
    moveSide(sender() == m_sliderA, value);
}

void GainConfigBox::doEditValueChanged(double value)
{
    if (!m_chnA || !m_chnB)
        return;
    QObject* s = sender();
    const bool gainEdit = s == m_gainA || s == m_gainB;
    const bool sideA = s == m_gainA || s == m_delayA;
    if (m_mode == DelayPhase) {
        if (!gainEdit)
            moveSide(sideA, delayFromField(value));
        return;
    }
    if (gainEdit) {
        moveSide(sideA, value);
    } else {
        m_dm.setOutputDelay((sideA ? m_chnA : m_chnB)->index(), delayFromField(value));
    }
}

void GainConfigBox::applyGains(double a, double b)
{
    {
        const QSignalBlocker b1(m_gainA), b2(m_gainB), b3(m_sliderA), b4(m_sliderB);
        m_gainA->setValue(a);
        m_gainB->setValue(b);
        m_sliderA->setValue(a);
        m_sliderB->setValue(b);
    }
    const double lo = std::trunc(GainMin);
    const double hi = std::trunc(GainMax);
    if (!same(a, m_valueA)) {
        m_valueA = std::clamp(a, lo, hi);
        m_dm.setOutputGain(m_chnA->index(), m_valueA, m_switchA ? m_switchA->isChecked() : m_chnA->isOn());
    }
    if (!same(b, m_valueB)) {
        m_valueB = std::clamp(b, lo, hi);
        m_dm.setOutputGain(m_chnB->index(), m_valueB, m_switchB ? m_switchB->isChecked() : m_chnB->isOn());
    }
}

void GainConfigBox::applyDelays(double a, double b)
{
    {
        const QSignalBlocker b1(m_delayA), b2(m_delayB), b3(m_sliderA), b4(m_sliderB);
        m_delayA->setValue(delayFieldValue(a));
        m_delayB->setValue(delayFieldValue(b));
        m_sliderA->setValue(a);
        m_sliderB->setValue(b);
    }
    const double lo = std::trunc(DelayMin);
    const double hi = std::trunc(DelayMax);
    if (!same(a, m_valueA)) {
        m_valueA = std::clamp(a, lo, hi);
        m_dm.setOutputDelay(m_chnA->index(), m_valueA);
    }
    if (!same(b, m_valueB)) {
        m_valueB = std::clamp(b, lo, hi);
        m_dm.setOutputDelay(m_chnB->index(), m_valueB);
    }
}

void GainConfigBox::doBtnClicked()
{
    QObject* s = sender();
    if (!m_chnA || !m_chnB)
        return;
    const bool sideA = s == m_switchA || s == m_phaseA;
    OutputChannel* own = sideA ? m_chnA : m_chnB;
    OutputChannel* partner = sideA ? m_chnB : m_chnA;
    // The stored values are gains in the modes that show the on switches.
    auto gainOf = [this](bool a) {
        if (m_mode == DelayPhase)
            return (a ? m_chnA : m_chnB)->gain();
        return a ? m_valueA : m_valueB;
    };
    if (s == m_switchA || s == m_switchB) {
        QPushButton* mine = sideA ? m_switchA : m_switchB;
        QPushButton* other = sideA ? m_switchB : m_switchA;
        const bool on = mine->isChecked();
        m_dm.setOutputGain(own->index(), gainOf(sideA), on);
        if (isLinked()) {
            const QSignalBlocker block(other);
            other->setChecked(on);
            m_dm.setOutputGain(partner->index(), gainOf(!sideA), on);
        }
    } else if (s == m_phaseA || s == m_phaseB) {
        QPushButton* mine = sideA ? m_phaseA : m_phaseB;
        QPushButton* other = sideA ? m_phaseB : m_phaseA;
        const double phase = mine->isChecked() ? 180.0 : 0.0;
        m_dm.setOutputPhase(own->index(), phase);
        if (isLinked()) {
            const QSignalBlocker block(other);
            other->setChecked(mine->isChecked());
            m_dm.setOutputPhase(partner->index(), phase);
        }
    }
    setPhaseTexts();
}

void GainConfigBox::resizeContents()
{
    m_link->setFixedHeight(UiScale::h(25));
    m_link->setFont(UiScale::font(11));
    // The design width, or enough for the widest value ("-40.0") when the font needs more.
    const int widest = QFontMetrics(UiScale::font(11)).horizontalAdvance(QStringLiteral("-40.0")) + 4;
    for (DoubleSpinBox* e : {m_gainA, m_gainB, m_delayA, m_delayB}) {
        if (!e)
            continue;
        e->setFont(UiScale::font(11));
        e->setFixedSize(std::max(UiScale::w(30), widest), UiScale::h(18));
    }
    // A vertical slider has no natural width; it takes its column, at least this much.
    m_sliderA->setMinimumWidth(UiScale::w(24));
    m_sliderB->setMinimumWidth(UiScale::w(24));
    for (QPushButton* b : {m_switchA, m_switchB}) {
        if (!b)
            continue;
        b->setFont(UiScale::font(9));
        b->setFixedSize(UiScale::w(18), UiScale::h(18));
    }
    for (QPushButton* b : {m_phaseA, m_phaseB}) {
        if (!b)
            continue;
        b->setFont(UiScale::font(9));
        b->setFixedSize(UiScale::w(24), UiScale::h(16));
    }
    if (m_grid) {
        m_grid->setHorizontalSpacing(UiScale::w(2));
        m_grid->setVerticalSpacing(UiScale::h(4));
        m_grid->setContentsMargins(0, UiScale::h(4), 0, UiScale::h(6));
    }
}

void GainConfigBox::showEvent(QShowEvent* event)
{
    if (m_mode == NoMode)
        m_mode = AllControls;
    if (!m_laidOut)
        layOut();
    QFrame::showEvent(event);
    resizeContents();
}

void GainConfigBox::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        setPhaseTexts();
}
