/*
 * Paints the response curves of the channels switched on and turns presses, drags and wheel turns
 * on their markers into parameter edits. No band value is stored here: painting, hit testing and
 * editing read the channel anew, and signals from the data manager bring the repaint. A press sets
 * the selected channel and element, which dragging, the wheel and painting then use until another
 * press or syncDisplay() changes them. The plot geometry depends on both the widget size and the
 * window ratios, so it is recomputed when either is updated.
 */
#include "eq/EQDisplayPanel.h"

#include "widgets/ScaleService.h"
#include "eq/EQDisplayPainter.h"
#include "model/ChannelFilters.h"
#include "model/ConfigManger.h"
#include "model/DataManager.h"
#include "model/OutputChannel.h"
#include "widgets/ValueStep.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// Qt gives wheel angles in eighths of a degree; a common mouse wheel turns 15 degrees per notch,
// which makes 120.
constexpr int WheelNotch = 120;
constexpr double SlopeStep = 6.0;   // dB/oct per filter order
constexpr double QStep = 0.1;
constexpr double GainStep = 0.1;    // as the band editor shows a gain

} // namespace

// The switch list starts with one false entry per output channel, so no channel is drawn or can be
// picked until setSwitchesState() turns some on.
EQDisplayPanel::EQDisplayPanel(DataManager& dm, ConfigManger& config, QWidget* parent)
    : QFrame(parent)
    , m_dm(dm)
    , m_states(dm.outputCount(), false)
{
    setObjectName(QStringLiteral("m_pEQDispPanel"));
    m_ratios = eqdisplay::Ratios::current();
    updateGeometryTable();
    connect(&dm, &DataManager::eqParamChanged, this, &EQDisplayPanel::syncDisplay);
    // Output gain, mute, delay and phase edits announce nothing else; the sum shows them.
    connect(&dm, &DataManager::edited, this, [this] {
        if (m_sum)
            update();
    });
    connect(&dm, &DataManager::measurementChanged, this, [this] {
        if (m_measured)
            update();
    });
    // update() has several overloads; the empty qOverload picks the one without arguments.
    connect(&dm, &DataManager::fitPreviewChanged, this, qOverload<>(&EQDisplayPanel::update));
    m_exact = config.curveSetting() == ConfigManger::ExactCurve;
    connect(&config, &ConfigManger::curveSettingChanged, this,
            [this](int curve) { setExact(curve == ConfigManger::ExactCurve); });
    retranslate();
    syncDisplay();
}

void EQDisplayPanel::retranslate()
{
    setToolTip(tr("Drag a marker to move it: Shift moves it a tenth as fast, Ctrl keeps it to the "
                  "first direction moved (frequency only or gain only).\nAfter a click, the wheel "
                  "changes the band's Q or the filter's slope."));
}

// Accepts any index: -1 for no selection and indexes past the switch list both count as not shown.
bool EQDisplayPanel::isShown(int chn) const
{
    return chn >= 0 && chn < m_states.size() && m_states.at(chn);
}

bool EQDisplayPanel::isEdited(int chn) const
{
    const auto& set = m_dm.eqChannels();
    return std::any_of(set.cbegin(), set.cend(), [chn](const OutputChannel* c) { return c && c->index() == chn; });
}

OutputChannel* EQDisplayPanel::channel(int chn) const
{
    return m_dm.outputChannel(chn);
}

// Channel and element are cleared together, so a valid element never stays paired with channel -1.
void EQDisplayPanel::syncDisplay()
{
    if (m_selChannel >= 0 && !(isShown(m_selChannel) && isEdited(m_selChannel))) {
        m_selChannel = -1;
        m_selElement = -1;
    }
    update();
}

// The list may have any length, since painting and hit testing run over its size; syncDisplay()
// then drops a selection the new list no longer shows.
void EQDisplayPanel::setSwitchesState(QVector<bool> states)
{
    m_states = states;
    syncDisplay();
}

void EQDisplayPanel::setSumShown(bool shown)
{
    if (shown == m_sum)
        return;
    m_sum = shown;
    update();
}

void EQDisplayPanel::setMeasurementShown(bool shown)
{
    if (shown == m_measured)
        return;
    m_measured = shown;
    update();
}

void EQDisplayPanel::setExact(bool exact)
{
    if (exact == m_exact)
        return;
    m_exact = exact;
    update();
}

// The ratios come first because the height, the font and the geometry are all derived from them.
// With ry at 1.5 the minimum height is int(226 * 1.5) = 339. The font size is held at 1 or more
// because Qt rejects a pixel size of zero.
void EQDisplayPanel::resizeContents()
{
    m_ratios = eqdisplay::Ratios::current();
    setMinimumHeight(int(226 * m_ratios.ry));
    QFont f = ScaleService::instance()->baseFont();
    f.setPixelSize(std::max(1, int(11 * m_ratios.rm)));
    setFont(f);
    updateGeometryTable();
    update();
}

void EQDisplayPanel::updateGeometryTable()
{
    m_geometry = response::Geometry::forSize(width(), height(), m_ratios.rx, m_ratios.ry);
}

void EQDisplayPanel::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    updateGeometryTable();
}

void EQDisplayPanel::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    resizeContents();
}

void EQDisplayPanel::changeEvent(QEvent* event)
{
    // The panel sets no texts of its own; what it draws is translated at every repaint.
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        update();
        return;
    }
    QFrame::changeEvent(event);
}

// Builds a fresh view of each shown channel in index order, so a higher index paints on top. The
// painter object lives for one call only; what is worth keeping between repaints sits in m_cache.
void EQDisplayPanel::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);

    QVector<EQDisplayPainter::Channel> channels;
    for (int i = 0; i < m_states.size(); ++i) {
        const OutputChannel* c = isShown(i) ? channel(i) : nullptr;
        if (!c)
            continue;
        EQDisplayPainter::Channel view;
        view.index = i;
        view.elements = channelfilters::elements(*c);
        view.stage = channelfilters::outputStage(*c);
        view.selectedElement = i == m_selChannel ? m_selElement : -1;
        if (m_measured)
            view.measured = m_dm.measurementCurve(i);
        // A fit's curves go to its own channel alone, and do not depend on the measurement switch.
        if (m_dm.fitPreview().channel == i) {
            view.target = m_dm.fitPreview().target;
            view.predicted = m_dm.fitPreview().predicted;
        }
        channels.append(view);
    }
    EQDisplayPainter::Options options;
    options.exact = m_exact;
    options.sum = m_sum;
    QPainter p(this);
    EQDisplayPainter(&p, m_geometry, m_ratios, font(), size(), &m_cache).paint(channels, options);
}

// ---- editing ----

void EQDisplayPanel::mousePressEvent(QMouseEvent* event)
{
    // Every press starts a drag and clears the selection first, so a press on empty plot
    // deselects. The old pair is kept to repaint only when the selection really changed.
    m_dragging = true;
    m_drag.start(event->position());
    const int oldChannel = m_selChannel;
    const int oldElement = m_selElement;
    m_selChannel = -1;
    m_selElement = -1;

    const QPointF pos = event->position();
    for (int i = 0; i < m_states.size(); ++i) {
        const OutputChannel* c = channel(i);
        if (!c || !isShown(i) || !isEdited(i))
            continue;
        const response::Elements elements = channelfilters::elements(*c);
        // Within a channel the lowest element hit wins, but the channel loop runs on. If channels
        // 0 and 2 both have a marker under the pointer, 2 is selected, which is also the one
        // painted on top.
        for (int j = 0; j < response::ElementCount; ++j) {
            if (eqdisplay::hitsMarker(m_geometry, m_ratios, elements[size_t(j)], j, pos)) {
                // A later channel with a hit takes the selection.
                m_selChannel = i;
                m_selElement = j;
                break;
            }
        }
    }
    if (m_selChannel != oldChannel || m_selElement != oldElement)
        update();
    event->accept();
}

void EQDisplayPanel::mouseMoveEvent(QMouseEvent* event)
{
    // The current values are read at each move, so whatever the drag leaves alone, such as Q or
    // the locked axis, is sent back as it stands now.
    response::Element e;
    if (!m_dragging || !selectedElementValues(&e)) {
        QFrame::mouseMoveEvent(event);
        return;
    }
    const QPointF pos = m_drag.move(event->position(), event->modifiers());
    const DragPath::Axis locked = m_drag.lockedAxis(event->modifiers());
    const int f = locked == DragPath::Vertical
        ? e.frequency
        : std::clamp(m_geometry.frequencyAt(pos.x()), int(DataManager::freqMin), int(DataManager::freqMax));
    // A filter marker has no gain to drag, so a vertically locked drag sends nothing for it.
    if (eqdisplay::isFilter(m_selElement)) {
        if (locked != DragPath::Vertical)
            m_dm.setBandFrequency(m_selElement, f);
    } else {
        // The gain goes out as the band editor shows it, on its 0.1 dB steps.
        const double g = locked == DragPath::Horizontal
            ? e.gain
            : snapToStep(std::clamp(m_geometry.gainAt(pos.y()), double(int(DataManager::gainMin)),
                                    double(int(DataManager::gainMax))),
                         GainStep);
        m_dm.moveBand(m_selChannel, m_selElement, f, g, e.q);
    }
    event->accept();
}

void EQDisplayPanel::mouseReleaseEvent(QMouseEvent* event)
{
    // The selection outlives the button, which lets the wheel act on the marker after a click.
    m_dragging = false;
    event->accept();
}

void EQDisplayPanel::wheelEvent(QWheelEvent* event)
{
    response::Element e;
    if (!selectedElementValues(&e)) {
        QFrame::wheelEvent(event);
        return;
    }
    // Accepted before the notch count is checked, so that small wheel movements do not scroll a
    // parent while a marker is selected.
    event->accept();
    // The division drops the remainder and nothing is carried over: 180 gives 1 notch, -240 gives
    // -2.
    const int notches = event->angleDelta().y() / WheelNotch;   // partial notches do nothing
    if (notches == 0)
        return;
    const bool filter = eqdisplay::isFilter(m_selElement);
    // Wheel up makes a slope shallower (at 0 the filter is off), stepping through the slopes
    // the model offers, and a band wider; the facade raises a Q below its own minimum.
    const double now = filter ? e.gain : e.q;
    // A filter keeps its slope as a negative gain, 6 dB per order: a gain of -24 is order 4. One
    // notch up asks the model for the order one step below; if that is 3, the new gain is -18.
    const int order = int(std::lround(-now / SlopeStep));
    const double next = filter
        ? -SlopeStep * m_dm.model().steppedOrder(order, -notches)
        : std::clamp(now + QStep * notches, double(int(DataManager::qMin)), double(int(DataManager::qMax)));
    // At the end of the range the stepped value equals the present one, and no edit is sent.
    if (next == now)
        return;

    // The facade applies a value as a change of its selected channel; when the marker belongs to
    // another edited channel, hand it the selected channel's value moved by the same steps, so
    // every edited channel moves by what the wheel turned.
    double value = next;
    // For example, the marker's Q goes from 2.0 to 2.2 while the selected channel has 1.0: the
    // value sent is 1.2. Without a selected channel, or when it owns the marker, the new value
    // goes out unchanged.
    const OutputChannel* reference = m_dm.selectedChannel();
    if (reference && reference->index() != m_selChannel) {
        const double base = filter ? reference->bandGain(m_selElement) : reference->bandQ(m_selElement);
        value = base + (next - now);
    }
    if (filter)
        m_dm.setBandGain(m_selElement, value);
    else
        m_dm.setBandQ(m_selElement, value);
}

// Returns false and leaves the output untouched when nothing is selected or the channel lookup
// gives null, so callers must test the result before using the values.
bool EQDisplayPanel::selectedElementValues(response::Element* e) const
{
    const OutputChannel* c = m_selElement >= 0 ? channel(m_selChannel) : nullptr;
    if (!c)
        return false;
    e->gain = c->bandGain(m_selElement);
    e->q = c->bandQ(m_selElement);
    e->frequency = c->bandFrequency(m_selElement);
    e->order = c->bandOrder(m_selElement);
    return true;
}
