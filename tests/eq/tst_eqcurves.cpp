#include "common/IsolatedAppMain.h"
#include "common/ModelRig.h"
#include "eq/ChannelColor.h"
#include "eq/EQDisplayPanel.h"
#include "eq/WaveSwitchBox.h"
#include "eq/WaveSwitchButton.h"
#include "dsp/BandCentres.h"
#include "dsp/ExactResponse.h"
#include "model/ChannelFilters.h"
#include "model/ConfigManger.h"
#include "model/OutputChannel.h"

#include <QMouseEvent>
#include <QSignalSpy>
#include <QtTest>

#include <cmath>
#include <memory>

// What the response display draws, read from its pixels: the exact responses by default, the
// classic shapes when the setting asks for them, the selected element's own curve, and the
// acoustic sum of the shown channels.
class TestEqCurves : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void curvesFollowTheSetting_data();
    void curvesFollowTheSetting();
    void settingIsStoredAndFollowed();
    void sumOfACrossoverPair();
    void sumSwitchBesideTheChannels();

private:
    void flatChannel(int chn);
    void setFilter(int chn, int element, int freq, int order, int family);
    void show(const QList<int>& channels);
    // Rows (top to bottom) of column x whose pixel is the colour c.
    QList<int> rowsOf(const QImage& img, int x, const QColor& c, int tolerance) const;
    static bool hasRowNear(const QList<int>& rows, double row, int reach = 2);
    QImage shot() const { return m_panel->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    std::unique_ptr<ModelRig> m_rig;
    std::unique_ptr<ConfigManger> m_config;
    std::unique_ptr<EQDisplayPanel> m_panel;
};

namespace {

constexpr int Width = 1120;
constexpr int Height = 260;
constexpr int LinkwitzFamily = 2;

bool near(QRgb pixel, const QColor& c, int tolerance)
{
    return std::abs(qRed(pixel) - c.red()) <= tolerance && std::abs(qGreen(pixel) - c.green()) <= tolerance
        && std::abs(qBlue(pixel) - c.blue()) <= tolerance;
}

} // namespace

void TestEqCurves::initTestCase()
{
    m_rig = std::make_unique<ModelRig>(4, 6, true);
    QVERIFY(m_rig->waitLoaded());
}

void TestEqCurves::init()
{
    QVERIFY(m_rig->reset());
    m_config = std::make_unique<ConfigManger>();
    m_config->setCurveSetting(ConfigManger::ExactCurve);
    for (int c = 0; c < 6; ++c) {
        flatChannel(c);
        m_rig->image().setOutputGain(c, 0.0);
        m_rig->image().setOutputPhase(c, 0.0);
        m_rig->image().setOutputDelay(c, 0.0);
        m_rig->image().setOutputOn(c, true);
    }
    m_panel = std::make_unique<EQDisplayPanel>(*m_rig->data, *m_config);
    m_panel->resize(Width, Height);
    m_panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_panel.get()));
}

void TestEqCurves::cleanup()
{
    m_panel.reset();
    m_config.reset();
    QVERIFY(m_rig->drain());
}

void TestEqCurves::flatChannel(int chn)
{
    for (int b = 0; b < 31; ++b)
        m_rig->image().setBand(chn, b, 1.0f, float(response::BandCentresHz[b]), 0.0f, 2.0f);
    setFilter(chn, 31, 20, 0, 0);
    setFilter(chn, 32, 20000, 0, 0);
}

void TestEqCurves::setFilter(int chn, int element, int freq, int order, int family)
{
    m_rig->image().setBand(chn, element, float(order), float(freq), DspConfig::CrossoverGainField,
                           float(0.70710677 + 0.013 * family));
}

void TestEqCurves::show(const QList<int>& channels)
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

QList<int> TestEqCurves::rowsOf(const QImage& img, int x, const QColor& c, int tolerance) const
{
    QList<int> rows;
    for (int y = 0; y < img.height(); ++y) {
        if (near(img.pixel(x, y), c, tolerance))
            rows << y;
    }
    return rows;
}

bool TestEqCurves::hasRowNear(const QList<int>& rows, double row, int reach)
{
    return std::any_of(rows.cbegin(), rows.cend(), [&](int y) { return std::fabs(y - row) <= reach; });
}

void TestEqCurves::curvesFollowTheSetting_data()
{
    QTest::addColumn<bool>("exact");
    QTest::addColumn<int>("offset");   // the column looked at, from the corner's
    // Columns where the chosen drawing's two curves lie inside the plot, clear of the marker's
    // ring and of the readout under it.
    QTest::newRow("exact") << true << -30;
    QTest::newRow("classic") << false << 20;
}

void TestEqCurves::curvesFollowTheSetting()
{
    QFETCH(bool, exact);
    QFETCH(int, offset);
    // A 12 dB/oct Butterworth high-pass at 1 kHz under a -6 dB band at 1 kHz.
    m_rig->image().setBand(0, 17, 1.0f, 1000.0f, -6.0f, 1.0f);
    setFilter(0, 31, 1000, 2, 0);
    show({0});
    m_config->setCurveSetting(exact ? ConfigManger::ExactCurve : ConfigManger::ClassicCurve);
    QCOMPARE(m_panel->isExact(), exact);

    // Pick the high-pass: its own curve is drawn beside the channel's.
    const response::Geometry& g = m_panel->plotGeometry();
    const QPointF marker(g.column(1000), g.zeroRow);
    QMouseEvent press(QEvent::MouseButtonPress, marker, m_panel->mapToGlobal(marker), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_panel.get(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, marker, m_panel->mapToGlobal(marker), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(m_panel.get(), &release);
    QCOMPARE(m_panel->selectedElement(), 31);

    // Both curves are where the chosen drawing puts them, and neither is where the other would.
    const int x = int(g.column(1000)) + offset;
    const response::Elements elements = channelfilters::elements(*m_rig->ch(0));
    const double hz = g.frequencyOf(x);
    const double exactChannel = g.row(dsp::magnitudeDb(dsp::channelResponse(elements, hz)));
    const double exactOwn = g.row(dsp::magnitudeDb(dsp::elementFilter(elements[31], 31).at(hz)));
    std::vector<double> classicChannel, classicOwn;
    response::combinedRows(g, elements, &classicChannel);
    response::filterRows(g, elements[31], 31, &classicOwn);
    const double rows[2][2] = {{exactChannel, exactOwn},
                               {classicChannel[size_t(x - g.curveLeft)], classicOwn[size_t(x - g.curveLeft)]}};
    const int chosen = exact ? 0 : 1;
    // The drawings differ by far more than the line's width here; the chosen one is in the plot.
    QVERIFY(std::fabs(rows[0][0] - rows[1][0]) > 10 && std::fabs(rows[0][1] - rows[1][1]) > 10);
    for (double row : rows[chosen])
        QVERIFY2(row > g.zeroRow + 3 && row < g.row(response::BottomDb), qPrintable(QString::number(row)));

    const QImage img = shot();
    // A line one pixel wide lands on a row or two (three where it is steep), blended with what is
    // under it: any pixel at least half way from the fill to the line's colour counts.
    const QList<int> drawn = rowsOf(img, x, channelColor(0), 100);
    for (double row : rows[chosen])
        QVERIFY2(hasRowNear(drawn, row, 2), qPrintable(QString::number(row)));
    for (double row : rows[1 - chosen])
        QVERIFY2(!hasRowNear(drawn, row, 1), qPrintable(QString::number(row)));
}

void TestEqCurves::settingIsStoredAndFollowed()
{
    // A fresh store draws exact curves; the choice is written through and every display follows.
    {
        QSettings store(QStringLiteral("orvik"), QStringLiteral("tuvo"));
        store.remove(QStringLiteral("Display/Curve"));
    }
    QCOMPARE(m_config->curveSetting(), int(ConfigManger::ExactCurve));
    QSignalSpy spy(m_config.get(), &ConfigManger::curveSettingChanged);
    m_config->setCurveSetting(ConfigManger::ClassicCurve);
    QCOMPARE(spy.count(), 1);
    QVERIFY(!m_panel->isExact());
    QSettings store(QStringLiteral("orvik"), QStringLiteral("tuvo"));
    QCOMPARE(store.value(QStringLiteral("Display/Curve")).toInt(), 1);
    EQDisplayPanel another(*m_rig->data, *m_config);
    QVERIFY(!another.isExact());
    // Any other stored value reads as exact.
    store.setValue(QStringLiteral("Display/Curve"), 7);
    store.sync();
    QCOMPARE(m_config->curveSetting(), int(ConfigManger::ExactCurve));
    m_config->setCurveSetting(ConfigManger::ExactCurve);
    QVERIFY(m_panel->isExact());
}

void TestEqCurves::sumOfACrossoverPair()
{
    // CH1 a tweeter, CH2 a woofer: a Linkwitz-Riley 24 dB/oct pair at 2 kHz, both at 0 dB.
    setFilter(0, 31, 2000, 4, LinkwitzFamily);
    setFilter(1, 32, 2000, 4, LinkwitzFamily);
    show({0, 1});
    const response::Geometry& g = m_panel->plotGeometry();
    // How many of the columns half way between band markers first .. last (band indices) show
    // the sum in white on the 0 dB row.
    const auto whiteAtZero = [&](const QImage& img, int first, int last) {
        int columns = 0;
        for (int k = first; k <= last; ++k) {
            const int x = int((g.column(response::BandCentresHz[k]) + g.column(response::BandCentresHz[k + 1])) / 2);
            columns += hasRowNear(rowsOf(img, x, Qt::white, 20), g.zeroRow, 3);
        }
        return columns;
    };
    const int low = 12, mid = 18, high = 25;   // from 315 Hz, 1.25 kHz and 6.3 kHz, 3 columns each
    QCOMPARE(whiteAtZero(shot(), low, high + 2), 0);

    // In phase the pair sums flat: 0 dB below, across and above the crossover.
    m_panel->setSumShown(true);
    QImage img = shot();
    QCOMPARE(whiteAtZero(img, low, low + 2), 3);
    QCOMPARE(whiteAtZero(img, mid, mid + 2), 3);
    QCOMPARE(whiteAtZero(img, high, high + 2), 3);

    // The woofer inverted: a notch across the crossover, redrawn as soon as the phase is edited.
    m_rig->data->setOutputPhase(1, 180.0);
    img = shot();
    QCOMPARE(whiteAtZero(img, mid, mid + 2), 0);
    QCOMPARE(whiteAtZero(img, high, high + 2), 3);
    m_rig->data->setOutputPhase(1, 0.0);
    QCOMPARE(whiteAtZero(shot(), mid, mid + 2), 3);

    // The woofer muted adds nothing: the tweeter alone, far down below the crossover.
    m_rig->data->setOutputGain(1, 0.0, false);
    img = shot();
    QCOMPARE(whiteAtZero(img, low, low + 2), 0);
    QCOMPARE(whiteAtZero(img, high, high + 2), 3);
}

void TestEqCurves::sumSwitchBesideTheChannels()
{
    WaveSwitchBox box(*m_rig->data);
    box.show();
    QVERIFY(box.sumButton()->isVisible());
    QCOMPARE(box.sumButton()->text(), QStringLiteral("SUM"));
    QVERIFY(!box.isSumShown());
    QSignalSpy changed(&box, &WaveSwitchBox::stateChanged);
    box.sumButton()->click();
    QVERIFY(box.isSumShown());
    QCOMPARE(changed.count(), 1);
    // The channel switches keep their count and place: the sum is below the last of them.
    QCOMPARE(box.states().size(), 6);
    QVERIFY(box.sumButton()->geometry().top() >= box.buttons().last()->geometry().bottom());
    // A change of the edited channels leaves the sum as it is.
    m_rig->data->setEqChannels({m_rig->ch(2)});
    QVERIFY(box.isSumShown());
}

TUVO_ISOLATED_TEST_MAIN(TestEqCurves)
#include "tst_eqcurves.moc"
