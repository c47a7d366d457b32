#include "common/ClassicReference.h"
#include "dsp/ExactCurves.h"

#include <QtTest>

#include <cmath>

using namespace response;
using classicref::crossover;
using classicref::familyCode;
using classicref::flatChannel;
using classicref::usual;

// The exact curves over the display's columns: what each column reads, what the kept work gives
// after edits, and the acoustic sum of channels through their output stages.
class TestExactCurves : public QObject
{
    Q_OBJECT

private slots:
    void columnsReadTheExactResponse();
    void keptWorkFollowsEveryEdit();
    void elementOnItsOwn();
    void sumOfACrossoverPair_data();
    void sumOfACrossoverPair();
};

namespace {

constexpr int Linkwitz = 2;

// A channel with a bit of everything.
Elements tuned()
{
    Elements e = flatChannel();
    for (int j = 0; j < EqBandCount; ++j) {
        const double q = 0.7 + 8.3 * ((j * 7) % 31) / 30.0;
        const double gain = ((j * 5) % 31) - 18.0;
        e[size_t(j)] = {gain, q, int(20 * std::pow(1000.0, j / 30.0)), 1.0};
    }
    e[HighPass] = crossover(60, 3, familyCode(1));
    e[LowPass] = crossover(8000, 5, familyCode(2));
    return e;
}

// The largest difference, in dB, between two sets of rows.
double worstDb(const Geometry& g, const std::vector<double>& a, const std::vector<double>& b)
{
    double worst = a.size() == b.size() ? 0.0 : 1e9;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        worst = std::max(worst, std::fabs(g.gainAt(a[i]) - g.gainAt(b[i])));
    return worst;
}

} // namespace

void TestExactCurves::columnsReadTheExactResponse()
{
    for (double ratio : {1.0, 2.0}) {
        const Geometry g = usual(ratio);
        ExactCurves curves;
        curves.setGeometry(g);
        const Elements e = tuned();
        const std::vector<double> rows = curves.channelRows(0, e);
        QCOMPARE(int(rows.size()), g.pointCount());
        // Column i shows the channel at the frequency of column curveLeft + i, to a ten-thousandth
        // of a decibel (a row is a sixth of one at ratio 1).
        QVERIFY(std::fabs(curves.frequency(0) - 20000.0 / std::pow(2.0, g.pointCount() / g.pxPerOctave)) < 1.0);
        QVERIFY(std::fabs(curves.frequency(g.pointCount() - 1) - 20000.0) < 1e-6);
        for (int i = 0; i < g.pointCount(); ++i) {
            const double expected = dsp::magnitudeDb(dsp::channelResponse(e, curves.frequency(i)));
            QVERIFY2(std::fabs(g.gainAt(rows[size_t(i)]) - expected) < 1e-4,
                     qPrintable(QString("column %1: %2 vs %3").arg(i).arg(g.gainAt(rows[size_t(i)])).arg(expected)));
        }
        // A flat channel is the 0 dB row.
        for (double r : curves.channelRows(1, flatChannel()))
            QCOMPARE(r, g.zeroRow);
    }
}

void TestExactCurves::keptWorkFollowsEveryEdit()
{
    const Geometry g = usual();
    ExactCurves kept;
    kept.setGeometry(g);
    Elements a = tuned();
    Elements b = flatChannel();
    kept.channelRows(0, a);
    kept.channelRows(1, b);

    // A band dragged, a filter's family and slope changed, a filter switched off and on: each
    // time the kept curve is the one computed afresh, and the other channel is left alone.
    const std::vector<std::function<void()>> edits = {
        [&] { a[7].frequency = 333; a[7].gain = 4.5; },
        [&] { a[7].frequency = 340; a[7].gain = 5.0; },
        [&] { a[7].q = 8.2; },
        [&] { a[7].gain = 0.0; },
        [&] { a[7].gain = -3.0; a[9].gain = 2.0; },
        [&] { a[HighPass] = crossover(60, 3, familyCode(0)); },
        [&] { a[LowPass].order = 0.0; },
        [&] { a[LowPass] = crossover(5000, 8, familyCode(Linkwitz)); },
        [&] { a[30].gain = 0.0; },
    };
    const std::vector<double> untouched = kept.channelRows(1, b);
    for (const auto& edit : edits) {
        edit();
        ExactCurves fresh;
        fresh.setGeometry(g);
        // The same numbers multiplied in another order: equal to the single precision the rows
        // are taken in.
        QVERIFY(worstDb(g, kept.channelRows(0, a), fresh.channelRows(0, a)) < 1e-5);
        QCOMPARE(kept.channelRows(1, b), untouched);
        QCOMPARE(kept.channelResponse(0, a), fresh.channelResponse(0, a));
    }

    // A new size moves every column.
    const Geometry twice = usual(2.0);
    kept.setGeometry(twice);
    ExactCurves fresh;
    fresh.setGeometry(twice);
    QCOMPARE(kept.channelRows(0, a), fresh.channelRows(0, a));
    QCOMPARE(int(kept.channelRows(0, a).size()), twice.pointCount());
}

void TestExactCurves::elementOnItsOwn()
{
    const Geometry g = usual();
    ExactCurves curves;
    curves.setGeometry(g);
    const Elements e = tuned();
    for (int element : {4, 20, int(HighPass), int(LowPass)}) {
        std::vector<double> rows;
        curves.elementRows(0, e, element, &rows);
        const dsp::Cascade filter = dsp::elementFilter(e[size_t(element)], element);
        QVERIFY(!filter.isIdentity());
        for (int i = 0; i < g.pointCount(); ++i) {
            const double expected = dsp::magnitudeDb(filter.at(curves.frequency(i)));
            QVERIFY(std::fabs(g.gainAt(rows[size_t(i)]) - expected) < 1e-4);
        }
    }
    // An element that does nothing lies on the 0 dB row.
    Elements off = e;
    off[HighPass].order = 0.0;
    std::vector<double> rows;
    curves.elementRows(0, off, HighPass, &rows);
    for (double r : rows)
        QCOMPARE(r, g.zeroRow);
}

void TestExactCurves::sumOfACrossoverPair_data()
{
    QTest::addColumn<double>("tweeterPhase");
    QTest::addColumn<double>("tweeterDelay");
    QTest::addColumn<double>("gain");
    QTest::addColumn<double>("floor");     // dB: the sum stays above this everywhere,
    QTest::addColumn<double>("ceiling");   // below this everywhere,
    QTest::addColumn<double>("dip");       // and somewhere reaches down to this

    QTest::newRow("in phase: flat") << 0.0 << 0.0 << 0.0 << -0.1 << 0.1 << 0.0;
    QTest::newRow("both at -6 dB: flat at -6") << 0.0 << 0.0 << -6.0 << -6.1 << -5.9 << -6.0;
    QTest::newRow("tweeter inverted: a notch") << 180.0 << 0.0 << 0.0 << -1000.0 << 0.1 << -20.0;
    QTest::newRow("tweeter late: a ripple") << 0.0 << 0.4 << 0.0 << -1000.0 << 0.1 << -1.0;
}

void TestExactCurves::sumOfACrossoverPair()
{
    QFETCH(double, tweeterPhase);
    QFETCH(double, tweeterDelay);
    QFETCH(double, gain);
    QFETCH(double, floor);
    QFETCH(double, ceiling);
    QFETCH(double, dip);

    const Geometry g = usual();
    ExactCurves curves;
    curves.setGeometry(g);
    Elements woofer = flatChannel();
    woofer[LowPass] = crossover(2500, 4, familyCode(Linkwitz));
    Elements tweeter = flatChannel();
    tweeter[HighPass] = crossover(2500, 4, familyCode(Linkwitz));
    std::vector<double> rows;
    curves.sumRows({{0, &woofer, {gain, true, 0.0, 0.0}}, {5, &tweeter, {gain, true, tweeterDelay, tweeterPhase}}},
                   &rows);
    QCOMPARE(int(rows.size()), g.pointCount());
    double low = 1e9, high = -1e9;
    for (double r : rows) {
        low = std::min(low, g.gainAt(r));
        high = std::max(high, g.gainAt(r));
    }
    QVERIFY2(low >= floor && high <= ceiling && low <= dip, qPrintable(QString("%1 .. %2 dB").arg(low).arg(high)));

    // A muted tweeter adds nothing: the sum is the woofer alone.
    curves.sumRows({{0, &woofer, {0.0, true, 0.0, 0.0}}, {5, &tweeter, {0.0, false, tweeterDelay, tweeterPhase}}},
                   &rows);
    const std::vector<double> alone = curves.channelRows(0, woofer);
    QVERIFY(worstDb(g, rows, alone) < 1e-4);
}

QTEST_APPLESS_MAIN(TestExactCurves)
#include "tst_exactcurves.moc"
