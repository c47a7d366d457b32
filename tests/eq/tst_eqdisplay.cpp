/*
 * Drives a rendered EQ panel with synthetic press, move, release and wheel events, then checks the
 * band records that the backend recorded and the pixels of a grabbed image. The rig and the config
 * live for the whole run, while the panel is rebuilt for each test over a freshly flattened model.
 * A typical test writes its start state straight into the rig's image, calls showAndEdit(), takes
 * a pointer position from markerAt() and sends events there. Expected frequencies and gains come
 * from the panel's own plot geometry, so they follow its layout. The recorder is cleared at the
 * end of the model setup, so a test counts the commands from that point on.
 */
#include "common/IsolatedAppMain.h"
#include "common/ModelRig.h"
#include "dsp/BandCentres.h"
#include "eq/ChannelColor.h"
#include "eq/EQDisplayPainter.h"
#include "eq/EQDisplayPanel.h"
#include "model/ConfigManger.h"
#include "model/OutputChannel.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QtTest>

#include <cmath>
#include <memory>

// The EQ display driven as the user drives it, with synthetic mouse and wheel events: what the
// processor receives (bytes on the wire through the virtual processor) and what the display
// shows (pixels of the rendered widget).
class TestEqDisplay : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void bandDragStopsAtTheLimits_data();
    void bandDragStopsAtTheLimits();
    void filterDragStopsAt20k_data();
    void filterDragStopsAt20k();
    void modifiedDrags_data();
    void modifiedDrags();
    void tooltipNamesTheModifiers();
    void wheelNotches_data();
    void wheelNotches();
    void wheelOnALinkedChannelStepsEveryChannelOnce_data();
    void wheelOnALinkedChannelStepsEveryChannelOnce();
    void laterChannelTakesTheSelection_data();
    void laterChannelTakesTheSelection();
    void switchedOffFilterHasNoMarker_data();
    void switchedOffFilterHasNoMarker();
    void onlyEditedChannelsCanBePicked();
    void selectionEndsWhenTheChannelIsHidden();
    void allSwitchesOffDrawsOnlyTheScales();
    void labelsOnlyAtLabelFrequencies();
    void dragRepaintsBeforeTheProcessorAnswers();

private:
    // Every band of chn at `gain` dB on the third-octave frequencies with Q 2; both filters off.
    void plainChannel(int chn, float gain);
    void setBand(int chn, int band, int freq, float gain, float q);
    void setFilter(int chn, int element, int freq, int order);
    // Shows the listed channels, edits them (the first is the facade's selected channel).
    void showAndEdit(const QList<int>& channels);
    // Where the display puts an element's pick point right now.
    QPointF markerAt(int chn, int element) const;

    void press(const QPointF& pos);
    void move(const QPointF& pos, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void release(const QPointF& pos);
    void wheel(const QPointF& pos, int delta);

    // Picks out the records of one command only, in recorded order. A stray command of another
    // kind would not show up here, which is why tests also compare m_rig->sentCount().
    QList<wire::BandRecord> sentBands(quint32 command)
    {
        QList<wire::BandRecord> out;
        for (const RecordedReport& r : m_rig->sent(command))
            out << r.as<wire::BandRecord>();
        return out;
    }
    QImage shot() const { return m_panel->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // The panel is constructed with references to the rig's data and to the config, so both must
    // outlive it. Members are destroyed in reverse order of declaration, which keeps that true if
    // this order is kept.
    std::unique_ptr<ModelRig> m_rig;
    std::unique_ptr<ConfigManger> m_config;   // a fresh store: exact curves
    std::unique_ptr<EQDisplayPanel> m_panel;
};

namespace {

constexpr int Width = 1120;
constexpr int Height = 260;
const QColor Purple(109, 15, 242);

// Each colour component is compared separately. With the default tolerance of 12, Purple (109, 15,
// 242) matches red 97 to 121, green 3 to 27 and blue 230 to 254.
bool near(QRgb pixel, const QColor& c, int tolerance = 12)
{
    return std::abs(qRed(pixel) - c.red()) <= tolerance && std::abs(qGreen(pixel) - c.green()) <= tolerance
        && std::abs(qBlue(pixel) - c.blue()) <= tolerance;
}

// Pixels of colour c in a rectangle of the image.
int countColor(const QImage& img, const QRect& area, const QColor& c, int tolerance = 12)
{
    int n = 0;
    // Clipped to the image, so a rectangle hanging over an edge never makes pixel() read outside
    // it.
    const QRect r = area & img.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += near(img.pixel(x, y), c, tolerance);
    return n;
}

// Pixels of colour c on a ring of this radius around centre (lower half only, away from the
// line that joins a band's box to its marker and from the 0 dB line through a filter).
int ringPixels(const QImage& img, const QPoint& centre, int radius, const QColor& c)
{
    int n = 0;
    // Starting three rows under the centre is what limits the count to the lower half of the ring.
    for (int y = centre.y() + 3; y <= centre.y() + radius + 2; ++y) {
        for (int x = centre.x() - radius - 2; x <= centre.x() + radius + 2; ++x) {
            // The added 0.5 measures from the middle of the pixel. For radius 8, the pixel 7 rows
            // straight below the centre lies at about 7.52 and the one 8 rows below at about 8.51;
            // both are within 0.6 of the radius, while the next one at 9.51 is not.
            const double d = std::hypot(x + 0.5 - centre.x(), y + 0.5 - centre.y());
            // The bounds test comes after the cheap distance test but must stay ahead of pixel(),
            // so a ring that leaves the image only counts fewer pixels.
            if (std::fabs(d - radius) <= 0.6 && img.rect().contains(x, y))
                n += near(img.pixel(x, y), c, 30);
        }
    }
    return n;
}

bool isDark(QRgb p) { return qGray(p) < 90; }

} // namespace

void TestEqDisplay::initTestCase()
{
    // Loaded once for all tests; init() resets it instead of building a new one. The config is
    // shared in the same way, so a test that changed its curve setting would affect the tests
    // after it.
    m_rig = std::make_unique<ModelRig>(4, 6, true);
    QVERIFY(m_rig->waitLoaded());
    m_config = std::make_unique<ConfigManger>();
}

// The model is put in its start state before the panel exists, and the recorder is cleared before
// any event is sent. The window must be exposed and have exactly the requested size, because tests
// use Width, Height and fixed pixel positions as coordinates.
void TestEqDisplay::init()
{
    QVERIFY(m_rig->reset());
    for (int c = 0; c < 6; ++c)
        plainChannel(c, 0.0f);
    m_rig->backend.recorder().clear();
    m_panel = std::make_unique<EQDisplayPanel>(*m_rig->data, *m_config);
    m_panel->resize(Width, Height);
    m_panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_panel.get()));
    QCOMPARE(m_panel->size(), QSize(Width, Height));
}

// The panel goes first, so it no longer watches the model while that is changed and drained.
// wheelNotches() switches the processor model, so model 0 is set again here.
void TestEqDisplay::cleanup()
{
    m_panel.reset();
    m_rig->data->setModel(processorModel(0));
    QVERIFY(m_rig->drain());
}

void TestEqDisplay::plainChannel(int chn, float gain)
{
    // Elements 0 to 30 are the bands, 31 is the high-pass and 32 the low-pass. This numbering is
    // used throughout the tests and is also the band number in the sent records.
    for (int b = 0; b < 31; ++b)
        setBand(chn, b, response::BandCentresHz[b], gain, 2.0f);
    setFilter(chn, 31, 20, 0);
    setFilter(chn, 32, 20000, 0);
}

void TestEqDisplay::setBand(int chn, int band, int freq, float gain, float q)
{
    m_rig->image().setBand(chn, band, 1.0f, float(freq), gain, q);
}

// Order 0 means the filter is switched off; otherwise each order stands for 6 dB/oct, so 4 is 24
// dB/oct. Gain and Q are fixed, since a filter test varies only frequency and order.
void TestEqDisplay::setFilter(int chn, int element, int freq, int order)
{
    m_rig->image().setBand(chn, element, float(order), float(freq), DspConfig::CrossoverGainField,
                           float(DataManager::ButterworthQ));
}

// Shown and edited are separate states: the switches decide what is drawn, setEqChannels() what
// can be picked. This sets both to the same list, and a test that needs them to differ changes one
// afterwards. The list must not be empty, because first() is taken from it, and its indices must
// be below 6.
void TestEqDisplay::showAndEdit(const QList<int>& channels)
{
    QList<OutputChannel*> set;
    QVector<bool> states(6, false);
    for (int c : channels) {
        set << m_rig->ch(c);
        states[c] = true;
    }
    m_rig->data->setSelectedChannel(m_rig->ch(channels.first()));
    m_rig->data->setEqChannels(set);
    m_panel->setSwitchesState(states);
}

// Filters sit on the 0 dB row whatever their gain field holds; bands sit at their own gain. The
// values are read from the model at the time of the call, so a test that needs the point from
// before a drag has to keep it in a variable.
QPointF TestEqDisplay::markerAt(int chn, int element) const
{
    const response::Geometry& g = m_panel->plotGeometry();
    const OutputChannel* c = m_rig->ch(chn);
    const double row = element >= 31 ? g.zeroRow : g.row(c->bandGain(element));
    return QPointF(g.column(c->bandFrequency(element)), row);
}

// sendEvent() delivers synchronously: the panel's handler has finished when this returns, so the
// next step can rely on its effect.
void TestEqDisplay::press(const QPointF& pos)
{
    QMouseEvent e(QEvent::MouseButtonPress, pos, m_panel->mapToGlobal(pos), Qt::LeftButton, Qt::LeftButton,
                  Qt::NoModifier);
    QApplication::sendEvent(m_panel.get(), &e);
}

void TestEqDisplay::move(const QPointF& pos, Qt::KeyboardModifiers modifiers)
{
    // No button changed in a move, hence NoButton, but the left one is listed as held, which is
    // what makes this a drag and not a hover.
    QMouseEvent e(QEvent::MouseMove, pos, m_panel->mapToGlobal(pos), Qt::NoButton, Qt::LeftButton, modifiers);
    QApplication::sendEvent(m_panel.get(), &e);
}

void TestEqDisplay::release(const QPointF& pos)
{
    // The mirror of press(): the left button is the one that changed, and none is held afterwards.
    QMouseEvent e(QEvent::MouseButtonRelease, pos, m_panel->mapToGlobal(pos), Qt::LeftButton, Qt::NoButton,
                  Qt::NoModifier);
    QApplication::sendEvent(m_panel.get(), &e);
}

void TestEqDisplay::wheel(const QPointF& pos, int delta)
{
    // The angle delta is in eighths of a degree, where 120 is one notch of an ordinary wheel. The
    // pixel delta stays null, so the panel has only the angle to work from.
    QWheelEvent e(pos, m_panel->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(m_panel.get(), &e);
}

// ---- dragging ----

void TestEqDisplay::bandDragStopsAtTheLimits_data()
{
    QTest::addColumn<QPointF>("target");
    QTest::addColumn<int>("frequency");   // 0: as the column reads
    QTest::addColumn<double>("gain");     // NaN: as the row reads

    const double nan = std::nan("");
    // An outside row pins just the coordinate that runs over its limit. Here the gain must stop at
    // 12 dB, while the frequency is still whatever column 600 reads.
    QTest::newRow("above the plot") << QPointF(600, -80) << 0 << 12.0;
    QTest::newRow("below the plot") << QPointF(600, Height + 80) << 0 << -18.0;
    QTest::newRow("left of 20 Hz") << QPointF(-150, 100) << 20 << nan;
    QTest::newRow("inside") << QPointF(700, 60) << 0 << nan;
}

void TestEqDisplay::bandDragStopsAtTheLimits()
{
    QFETCH(QPointF, target);
    QFETCH(int, frequency);
    QFETCH(double, gain);

    setBand(0, 17, 1000, 3.0f, 2.5f);
    showAndEdit({0});
    const QPointF start = markerAt(0, 17);
    press(start);
    move(target);
    release(target);

    const response::Geometry& g = m_panel->plotGeometry();
    // 0 and NaN are the data table's marks for "take it from the pointer"; neither can be a real
    // expected value.
    const int f = frequency ? frequency : g.frequencyAt(target.x());
    // The gain goes out on the band editor's 0.1 dB steps.
    const double dB = std::isnan(gain) ? std::round(g.gainAt(target.y()) * 10) / 10 : gain;
    // Checks the expectation itself, so a change of layout that moved an "inside" target out of
    // range fails here and not as a puzzling mismatch further down.
    QVERIFY(f >= 20 && f <= 20000);
    QVERIFY(dB >= -18.0 && dB <= 12.0);

    const QList<wire::BandRecord> sent = sentBands(CmdSetEqBand);
    // Press, move and release together must give a single command, although the move and the
    // release are at the same point.
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent[0].channel, 0u);
    QCOMPARE(sent[0].band, 17u);
    QCOMPARE(sent[0].frequency, float(f));
    QCOMPARE(sent[0].gain, float(dB));
    QCOMPARE(sent[0].q, 2.5f);   // a drag keeps the Q
    QCOMPARE(m_rig->sentCount(), 1);
}

void TestEqDisplay::filterDragStopsAt20k_data()
{
    QTest::addColumn<int>("element");
    QTest::addColumn<int>("targetX");
    QTest::addColumn<float>("frequency");
    QTest::addColumn<quint32>("command");

    // One filter for each end of the range: the high-pass is dragged 300 pixels past the right
    // edge and must stop at 20 kHz, the low-pass 300 pixels past the left edge and must stop at 20
    // Hz.
    QTest::newRow("HPF far right") << 31 << Width + 300 << 20000.0f << quint32(CmdSetHighPass);
    QTest::newRow("LPF far left") << 32 << -300 << 20.0f << quint32(CmdSetLowPass);
}

void TestEqDisplay::filterDragStopsAt20k()
{
    QFETCH(int, element);
    QFETCH(int, targetX);
    QFETCH(float, frequency);
    QFETCH(quint32, command);

    plainChannel(1, 6.0f);   // bands off the 0 dB row, clear of the filter markers
    // The two orders differ, so the slope check below would notice a record built from the wrong
    // filter.
    setFilter(1, 31, 90, 4);
    setFilter(1, 32, 9000, 3);
    showAndEdit({1});
    press(markerAt(1, element));
    // Far above or below the row makes no difference to a filter.
    move(QPointF(targetX, -500));
    release(QPointF(targetX, -500));

    const QList<wire::BandRecord> sent = sentBands(command);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent[0].channel, 1u);
    QCOMPARE(sent[0].band, quint32(element));
    QCOMPARE(sent[0].frequency, frequency);
    QCOMPARE(sent[0].order, element == 31 ? 4.0f : 3.0f);   // the slope stays
    QCOMPARE(m_rig->sentCount(), 1);
}

void TestEqDisplay::modifiedDrags_data()
{
    // Each move: the pointer's offset from the press and the keys held.
    QTest::addColumn<QList<QPointF>>("moves");
    // One entry for each move, as Qt::KeyboardModifiers values; the test reads both lists with the
    // same index, so they must be equally long.
    QTest::addColumn<QList<int>>("keys");
    // Where frequency and gain come to rest, as offsets of the point that reads them.
    QTest::addColumn<double>("fx");
    QTest::addColumn<double>("gy");

    const int shift = int(Qt::ShiftModifier);
    const int ctrl = int(Qt::ControlModifier);
    QTest::newRow("Shift: a tenth as far") << QList<QPointF>{{100, -60}} << QList<int>{shift} << 10.0 << -6.0;
    // Shift scales only the travel made while it is held: 20 plain pixels plus a tenth of the next
    // 100 give 30, and a tenth of 50 rows gives 5.
    QTest::newRow("Shift from the middle of a drag, no jump")
        << QList<QPointF>{{20, 0}, {120, 50}} << QList<int>{0, shift} << 30.0 << 5.0;
    // The first move settles the axis. Once Ctrl is down the frequency goes on to 80, while the
    // gain keeps the 1 row it had already moved.
    QTest::newRow("Ctrl after a sideways start: frequency only")
        << QList<QPointF>{{8, 1}, {80, 50}} << QList<int>{0, ctrl} << 80.0 << 1.0;
    QTest::newRow("Ctrl after an upward start: gain only")
        << QList<QPointF>{{1, -8}, {40, -40}} << QList<int>{0, ctrl} << 1.0 << -40.0;
    // Both rules at once: 10 plain pixels plus a tenth of the next 100 give 20, and the 50 rows
    // along the other axis count for nothing.
    QTest::newRow("Shift and Ctrl: fine along the axis")
        << QList<QPointF>{{10, 0}, {110, 50}} << QList<int>{0, shift | ctrl} << 20.0 << 0.0;
    // The 30 rows moved under Ctrl are not made up later. After its release only the last step of
    // (10, 10) counts, which takes the frequency from 48 to 58 and the gain from 0 to 10.
    QTest::newRow("Ctrl released: free again from where it was")
        << QList<QPointF>{{8, 0}, {48, 30}, {58, 40}} << QList<int>{0, ctrl, 0} << 58.0 << 10.0;
}

void TestEqDisplay::modifiedDrags()
{
    QFETCH(QList<QPointF>, moves);
    QFETCH(QList<int>, keys);
    QFETCH(double, fx);
    QFETCH(double, gy);

    setBand(0, 17, 1000, 3.0f, 2.5f);
    showAndEdit({0});
    const QPointF start = markerAt(0, 17);
    press(start);
    for (int i = 0; i < moves.size(); ++i) {
        move(start + moves.at(i), Qt::KeyboardModifiers(keys.at(i)));
        // Lets each move's command get through before the next one. The number of commands is left
        // open; only the last record has to hold the resting place.
        QVERIFY(m_rig->drain());
    }
    release(start + moves.last());

    const response::Geometry& g = m_panel->plotGeometry();
    const QList<wire::BandRecord> sent = sentBands(CmdSetEqBand);
    QVERIFY(!sent.isEmpty());
    QCOMPARE(sent.last().frequency, float(g.frequencyAt(start.x() + fx)));
    QCOMPARE(sent.last().gain, float(std::round(g.gainAt(start.y() + gy) * 10) / 10));
    // The model has to agree with the last record on the wire; the cast brings both to the same
    // precision.
    QCOMPARE(float(m_rig->data->bandGain(0, 17)), sent.last().gain);
}

void TestEqDisplay::tooltipNamesTheModifiers()
{
    QVERIFY(m_panel->toolTip().contains(QStringLiteral("Shift")));
    QVERIFY(m_panel->toolTip().contains(QStringLiteral("Ctrl")));
}

// ---- wheel ----

void TestEqDisplay::wheelNotches_data()
{
    QTest::addColumn<int>("element");
    QTest::addColumn<int>("order");     // filters
    QTest::addColumn<float>("q");       // bands
    QTest::addColumn<int>("delta");
    QTest::addColumn<bool>("sends");
    // This and the next column are compared only when a command is expected, so their zeros in the
    // other rows mean nothing.
    QTest::addColumn<float>("sentOrder");
    QTest::addColumn<float>("sentQ");
    QTest::addColumn<int>("model");     // 1 offers every slope, 0 the even orders only

    // A notch down makes the slope steeper, and order 8 is already the end, so nothing is sent. A
    // notch up takes one order off, as the next rows show: 8 to 7, and with two notches 8 to 6.
    QTest::newRow("HPF -48, notch down") << 31 << 8 << 0.0f << -120 << false << 0.0f << 0.0f << 1;
    QTest::newRow("HPF -48, notch up") << 31 << 8 << 0.0f << 120 << true << 7.0f << 0.0f << 1;
    QTest::newRow("HPF -48, two notches up") << 31 << 8 << 0.0f << 240 << true << 6.0f << 0.0f << 1;
    QTest::newRow("HPF -48, half a notch") << 31 << 8 << 0.0f << 60 << false << 0.0f << 0.0f << 1;
    QTest::newRow("LPF -6, notch up: off") << 32 << 1 << 0.0f << 120 << true << 0.0f << 0.0f << 1;
    // The two ends of the Q range differ: a notch down at 0.7 still expects a command, carrying
    // the unchanged 0.7, while a notch up at 9 expects none.
    QTest::newRow("band Q 0.7, notch down") << 12 << 0 << 0.7f << -120 << true << 1.0f << 0.7f << 1;
    QTest::newRow("band Q 0.7, notch up") << 12 << 0 << 0.7f << 120 << true << 1.0f << 0.8f << 1;
    QTest::newRow("band Q 9, notch up") << 12 << 0 << 9.0f << 120 << false << 0.0f << 0.0f << 1;
    // One unit short of the 120 that make a notch.
    QTest::newRow("band Q 2, half a notch") << 12 << 0 << 2.0f << -119 << false << 0.0f << 0.0f << 1;
    // Without 6, 18, 30 and 42 dB/oct the wheel steps over them.
    QTest::newRow("even: HPF -48, notch up") << 31 << 8 << 0.0f << 120 << true << 6.0f << 0.0f << 0;
    QTest::newRow("even: HPF -24, notch down") << 31 << 4 << 0.0f << -120 << true << 6.0f << 0.0f << 0;
    QTest::newRow("even: LPF -12, notch up: off") << 32 << 2 << 0.0f << 120 << true << 0.0f << 0.0f << 0;
    // The first two notches go from 4 to 2 to 0, and the third finds the filter already off, so
    // the result stays 0.
    QTest::newRow("even: HPF -24, three notches up") << 31 << 4 << 0.0f << 360 << true << 0.0f << 0.0f << 0;
    // Order 1 is not among the even slopes; from there the wheel goes to the next one that is, 2.
    QTest::newRow("even: LPF at -6, notch down") << 32 << 1 << 0.0f << -120 << true << 2.0f << 0.0f << 0;
}

void TestEqDisplay::wheelNotches()
{
    QFETCH(int, element);
    QFETCH(int, order);
    QFETCH(float, q);
    QFETCH(int, delta);
    QFETCH(bool, sends);
    QFETCH(float, sentOrder);
    QFETCH(float, sentQ);
    QFETCH(int, model);

    // Comes before the channel is set up and shown, so the press and the wheel both run under the
    // slopes of the row's model.
    m_rig->data->setModel(processorModel(model));
    plainChannel(0, 6.0f);
    // Only the filter under test is on; the other has order 0.
    setFilter(0, 31, 90, element == 31 ? order : 0);
    setFilter(0, 32, 9000, element == 32 ? order : 0);
    // At -4 dB the band stands well apart from the others at 6 dB, so the press can't pick a
    // neighbour.
    if (element < 31)
        setBand(0, element, 315, -4.0f, q);
    showAndEdit({0});
    const QPointF at = markerAt(0, element);
    // A click without movement selects the element for the wheel to act on. It must send nothing
    // itself: the count below covers the whole sequence.
    press(at);
    release(at);
    wheel(at, delta);

    const quint32 command = element == 31 ? CmdSetHighPass : element == 32 ? CmdSetLowPass : CmdSetEqBand;
    const QList<wire::BandRecord> sent = sentBands(command);
    QCOMPARE(m_rig->sentCount(), sends ? 1 : 0);
    if (!sends)
        return;
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent[0].band, quint32(element));
    QCOMPARE(sent[0].order, sentOrder);
    if (element < 31) {
        QCOMPARE(sent[0].q, sentQ);
        QCOMPARE(sent[0].gain, -4.0f);
        QCOMPARE(sent[0].frequency, 315.0f);
    }
}

void TestEqDisplay::wheelOnALinkedChannelStepsEveryChannelOnce_data()
{
    QTest::addColumn<int>("element");
    QTest::addColumn<int>("notches");

    QTest::newRow("band Q, up") << 8 << 1;
    QTest::newRow("band Q, two down") << 8 << -2;
    QTest::newRow("HPF slope, up") << 31 << 1;
    QTest::newRow("HPF slope, down") << 31 << -1;
}

void TestEqDisplay::wheelOnALinkedChannelStepsEveryChannelOnce()
{
    QFETCH(int, element);
    QFETCH(int, notches);

    // CH1 is the facade's selected channel; the wheel turns on CH3's marker.
    plainChannel(0, 6.0f);
    plainChannel(2, -6.0f);
    // Q and order differ between the two channels, so a step that copied one channel's value to
    // the other would fail.
    setBand(0, 8, 125, 6.0f, 2.0f);
    setBand(2, 8, 125, -6.0f, 4.0f);
    setFilter(0, 31, 60, 2);
    setFilter(2, 31, 200, 5);
    showAndEdit({0, 2});
    const QPointF at = markerAt(2, element);
    press(at);
    release(at);
    wheel(at, 120 * notches);

    const bool filter = element == 31;
    const QList<wire::BandRecord> sent = sentBands(filter ? CmdSetHighPass : CmdSetEqBand);
    QCOMPARE(sent.size(), 2);
    // Each channel steps from its own value, whichever marker the wheel turns on. One notch up
    // takes Q 2.0 and 4.0 to 2.1 and 4.1, and orders 2 and 5 to 1 and 4.
    for (const wire::BandRecord& r : sent) {
        QCOMPARE(r.band, quint32(element));
        if (filter)
            QCOMPARE(r.order, float((r.channel == 0 ? 2 : 5) - notches));
        else
            QCOMPARE(r.q, float((r.channel == 0 ? 2.0 : 4.0) + 0.1 * notches));
    }
}

// ---- picking ----

void TestEqDisplay::laterChannelTakesTheSelection_data()
{
    QTest::addColumn<float>("firstGain");
    QTest::addColumn<float>("laterGain");

    QTest::newRow("same point") << 3.0f << 3.0f;
    // The markers are close enough that a press on the later channel's point could reach either of
    // them.
    QTest::newRow("half a dB apart") << 3.5f << 3.0f;
}

void TestEqDisplay::laterChannelTakesTheSelection()
{
    QFETCH(float, firstGain);
    QFETCH(float, laterGain);

    plainChannel(0, -6.0f);
    plainChannel(2, -6.0f);
    setBand(0, 5, 630, firstGain, 2.0f);
    setBand(2, 5, 630, laterGain, 2.0f);
    showAndEdit({0, 2});
    const QPointF at = markerAt(2, 5);
    press(at);

    // The selection circle is drawn in the later channel's colour.
    const QImage img = shot();
    const QPoint centre(int(at.x()), int(at.y()));
    // Channel 2 comes after channel 0 in the edited list, so its colour must make up the ring and
    // the other's must be all but absent.
    QVERIFY(ringPixels(img, centre, 8, channelColor(2)) >= 15);
    QVERIFY(ringPixels(img, centre, 8, channelColor(0)) <= 2);

    // Dragging moves the later channel's band to the pointer; the other keeps its offset.
    const response::Geometry& g = m_panel->plotGeometry();
    const QPointF target(at.x(), g.row(8.0));
    move(target);
    release(target);
    const double dB = g.gainAt(target.y());
    const QList<wire::BandRecord> sent = sentBands(CmdSetEqBand);
    QCOMPARE(sent.size(), 2);
    for (const wire::BandRecord& r : sent) {
        QCOMPARE(r.band, 5u);
        // In the second row channel 2 lands on 8 dB and channel 0 half a dB above it, at 8.5.
        QCOMPARE(r.gain, float(r.channel == 2 ? dB : dB + (firstGain - laterGain)));
    }
}

void TestEqDisplay::switchedOffFilterHasNoMarker_data()
{
    QTest::addColumn<int>("order");
    QTest::newRow("off") << 0;
    QTest::newRow("24 dB/oct") << 4;
}

void TestEqDisplay::switchedOffFilterHasNoMarker()
{
    QFETCH(int, order);

    plainChannel(0, -6.0f);   // band markers below the 0 dB row, clear of the tag
    setFilter(0, 31, 160, order);
    showAndEdit({0});
    const QPointF at = markerAt(0, 31);

    // The purple tag above the 0 dB row and the dot on it.
    const QImage img = shot();
    const int x = int(at.x());
    const int y0 = int(at.y());
    // 30 by 16 pixels, from 34 to 19 rows above the marker, so it holds 480 pixels at most and
    // stays clear of the dot, which is counted in its own 5 by 5 square.
    const QRect tag(x - 15, y0 - 34, 30, 16);
    const int tagPurple = countColor(img, tag, Purple);
    const int dotPurple = countColor(img, QRect(x - 2, y0 - 2, 5, 5), Purple);
    if (order == 0) {
        QCOMPARE(tagPurple, 0);
        QCOMPARE(dotPurple, 0);
    } else {
        QVERIFY(tagPurple > 200);
        QVERIFY(dotPurple > 10);
    }

    // Only a filter that is on can be picked and dragged.
    press(at);
    move(QPointF(at.x() + 100, at.y()));
    release(QPointF(at.x() + 100, at.y()));
    const QList<wire::BandRecord> sent = sentBands(CmdSetHighPass);
    QCOMPARE(m_rig->sentCount(), order == 0 ? 0 : 1);
    // value(0) gives a default record if the list is empty, so a command of the wrong kind fails
    // the comparison instead of reading past the end.
    if (order != 0)
        QCOMPARE(sent.value(0).frequency, float(m_panel->plotGeometry().frequencyAt(at.x() + 100)));
}

void TestEqDisplay::onlyEditedChannelsCanBePicked()
{
    // CH2 is shown but not edited: its marker at the press point is passed over.
    setBand(0, 9, 160, 4.0f, 2.0f);
    setBand(1, 20, 2000, 4.0f, 2.0f);
    showAndEdit({0, 1});
    // Narrows only the edited set; the switches still show both channels.
    m_rig->data->setEqChannels({m_rig->ch(0)});
    press(markerAt(1, 20));
    move(QPointF(500, 50));
    release(QPointF(500, 50));
    QCOMPARE(m_rig->sentCount(), 0);

    // CH1's own marker works.
    press(markerAt(0, 9));
    move(QPointF(500, 50));
    release(QPointF(500, 50));
    const QList<wire::BandRecord> sent = sentBands(CmdSetEqBand);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent[0].channel, 0u);
    QCOMPARE(sent[0].band, 9u);
}

void TestEqDisplay::selectionEndsWhenTheChannelIsHidden()
{
    setBand(0, 14, 500, -5.0f, 1.5f);
    showAndEdit({0});
    const QPointF at = markerAt(0, 14);
    press(at);
    release(at);
    wheel(at, 120);
    // Shows that the band really was selected; without this the silence after hiding the channel
    // would prove nothing.
    QCOMPARE(sentBands(CmdSetEqBand).size(), 1);
    m_rig->backend.recorder().clear();

    // Switching the channel off drops the selection: the wheel does nothing any more.
    m_panel->setSwitchesState(QVector<bool>(6, false));
    wheel(at, 120);
    QCOMPARE(m_rig->sentCount(), 0);

    // Shown again, a press on empty space picks nothing.
    m_panel->setSwitchesState({true, false, false, false, false, false});
    // Picks the band again first, so the silent wheel at the end shows that the press on empty
    // space cleared a live selection.
    press(at);
    release(at);
    press(QPointF(at.x(), 3));
    release(QPointF(at.x(), 3));
    wheel(at, 120);
    QCOMPARE(m_rig->sentCount(), 0);
}

// ---- what is drawn ----

void TestEqDisplay::allSwitchesOffDrawsOnlyTheScales()
{
    setBand(0, 10, 200, 9.0f, 1.0f);
    setFilter(0, 31, 100, 4);
    showAndEdit({0});
    // Taken before the switches go off as the counterpart: the same colours must be found here and
    // be gone in the second image.
    const QImage shown = shot();
    m_panel->setSwitchesState(QVector<bool>(6, false));
    const QImage hidden = shot();

    // Presence is tested with a narrow tolerance and absence with a wide one, so both checks take
    // the harder side for the purple.
    QVERIFY(countColor(shown, shown.rect(), Purple, 4) > 100);
    QVERIFY(countColor(shown, shown.rect(), channelColor(0), 30) > 100);
    QCOMPARE(countColor(hidden, hidden.rect(), Purple, 30), 0);
    for (int c = 0; c < 12; ++c)
        QCOMPARE(countColor(hidden, hidden.rect(), channelColor(c), 30), 0);
    // The scales are there: dark dB labels left of the grid, frequency labels under it.
    const response::Geometry& g = m_panel->plotGeometry();
    int dark = 0;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < g.gridLeft; ++x)
            dark += isDark(hidden.pixel(x, y));
    QVERIFY(dark > 50);
}

void TestEqDisplay::labelsOnlyAtLabelFrequencies()
{
    const QImage img = shot();
    const response::Geometry& g = m_panel->plotGeometry();
    const int bottom = int(g.row(response::BottomDb));
    const QVector<int>& labels = EQDisplayPainter::labelFrequencies();
    // The extra parentheses keep the preprocessor from splitting the braced list into several
    // macro arguments at its commas.
    QCOMPARE(labels, (QVector<int>{20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000}));

    // Under each tick, below the longest tick, within a few columns: text or nothing.
    for (int f : EQDisplayPainter::tickFrequencies()) {
        const int a = int(g.column(f));
        int dark = 0;
        // Starting 8 rows under the plot leaves the tick marks out, so any dark pixel counted is
        // text. The bounds test inside is for the outermost ticks, whose five columns might reach
        // past the image.
        for (int y = bottom + 8; y < Height; ++y)
            for (int x = a - 2; x <= a + 2; ++x)
                dark += img.rect().contains(x, y) && isDark(img.pixel(x, y));
        if (labels.contains(f))
            QVERIFY2(dark > 0, qPrintable(QString("no label at %1 Hz").arg(f)));
        else
            QVERIFY2(dark == 0, qPrintable(QString("text at %1 Hz").arg(f)));
    }
}

void TestEqDisplay::dragRepaintsBeforeTheProcessorAnswers()
{
    // The other bands sit at -9 dB, away from both the old and the new place of the dragged
    // marker, so their drawing can't be mistaken for its ring.
    plainChannel(0, -9.0f);
    setBand(0, 17, 1000, 0.0f, 2.0f);
    showAndEdit({0});
    const QPointF at = markerAt(0, 17);
    press(at);

    // The processor answers only after two seconds; the display moves at once.
    m_rig->backend.delayReplies(3, 2000);
    const response::Geometry& g = m_panel->plotGeometry();
    const QPointF target(g.column(2000), g.row(9.0));
    move(target);
    QVERIFY(DSPDevice::pendingCommands() > 0);
    const QImage img = shot();
    // Still pending after the grab as well as before it, so the image can't owe anything to the
    // processor's answer.
    QVERIFY(DSPDevice::pendingCommands() > 0);
    // The ring is looked for where the model's new values put it, not at the pointer: rounding in
    // frequency and gain may shift it slightly, and the next check allows one pixel.
    const QPoint moved(int(g.column(m_rig->ch(0)->bandFrequency(17))), int(g.row(m_rig->ch(0)->bandGain(17))));
    QVERIFY(std::abs(moved.x() - int(target.x())) <= 1 && std::abs(moved.y() - int(target.y())) <= 1);
    QVERIFY(ringPixels(img, moved, 8, channelColor(0)) >= 15);
    // The old place must be empty, so the marker has moved and was not drawn twice.
    QCOMPARE(ringPixels(img, QPoint(int(at.x()), int(at.y())), 8, channelColor(0)), 0);
    release(target);
    // Lifts the delay before cleanup() drains the rig.
    m_rig->backend.clearFaults();
}

TUVO_ISOLATED_TEST_MAIN(TestEqDisplay)
#include "tst_eqdisplay.moc"
