#include "common/ClassicReference.h"
#include "dsp/ClassicCurves.h"

#include <QtTest>

#include <algorithm>
#include <cmath>

using namespace response;
using namespace classicref;

// The illustrative response curves: the shape of each element and how a channel's elements add
// up, checked against the drawing rules evaluated column by column with plain cosines.
class TestClassicCurves : public QObject
{
    Q_OBJECT

private slots:
    void flatChannelIsTheZeroRow();
    void bandWidthFollowsQ_data();
    void bandWidthFollowsQ();
    void crossoverKnee_data();
    void crossoverKnee();
    void endPointsTakeNoBand();
    void curvesMatchTheColumnRule_data();
    void curvesMatchTheColumnRule();
    void selectedBandRows();
    void damagedBandsDrawNothing_data();
    void damagedBandsDrawNothing();
};

Q_DECLARE_METATYPE(response::Elements)
Q_DECLARE_METATYPE(response::Element)

namespace {

// The row a curve passes through at a fractional column, between its two neighbours.
double rowAt(const std::vector<double>& rows, const Geometry& g, double column)
{
    const int i = int(std::floor(column)) - g.curveLeft;
    const double t = column - std::floor(column);
    return rows[size_t(i)] * (1.0 - t) + rows[size_t(i + 1)] * t;
}

} // namespace

void TestClassicCurves::flatChannelIsTheZeroRow()
{
    for (double ratio : {1.0, 2.0}) {
        const Geometry g = usual(ratio);
        std::vector<double> rows;
        combinedRows(g, flatChannel(), &rows);
        QCOMPARE(int(rows.size()), g.pointCount());
        for (double r : rows)
            QCOMPARE(r, g.zeroRow);
    }
}

void TestClassicCurves::bandWidthFollowsQ_data()
{
    QTest::addColumn<double>("q");
    QTest::addColumn<double>("octaves");   // each side of the centre
    QTest::addColumn<double>("gain");
    QTest::addColumn<int>("hz");

    QTest::newRow("Q 0.7 boost") << 0.7 << 1.81 << 9.0 << 1000;
    QTest::newRow("Q 1 cut") << 1.0 << 1.0 << -12.0 << 250;
    QTest::newRow("Q 9 boost") << 9.0 << 0.08 << 12.0 << 5000;
    QTest::newRow("Q 9 deep cut") << 9.0 << 0.08 << -18.0 << 63;
}

void TestClassicCurves::bandWidthFollowsQ()
{
    QFETCH(double, q);
    QFETCH(double, octaves);
    QFETCH(double, gain);
    QFETCH(int, hz);

    for (double ratio : {1.0, 2.0}) {
        const Geometry g = usual(ratio);
        BandSpan span;
        QVERIFY(bandSpan(g, hz, q, &span));
        QVERIFY(std::fabs((span.centre - span.left) / g.pxPerOctave - octaves) < 0.005);
        QVERIFY(std::fabs((span.right - span.centre) - (span.centre - span.left)) < 1e-9);

        Elements e = flatChannel();
        e[7] = {gain, q, hz, 1.0};
        std::vector<double> rows;
        combinedRows(g, e, &rows);
        // The peak (or trough) is the band's gain, at its centre frequency.
        const auto extreme = gain > 0 ? std::min_element(rows.begin(), rows.end())
                                      : std::max_element(rows.begin(), rows.end());
        const int peakColumn = g.curveLeft + int(extreme - rows.begin());
        // Columns are whole pixels: the nearest lies at most half a column from the centre,
        // where the raised cosine has fallen by no more than (1 - cos(half a column's phase)) / 2.
        QVERIFY2(std::fabs(peakColumn - span.centre) <= 1.0, qPrintable(QString::number(peakColumn)));
        const double peak = g.gainAt(*extreme);
        const double halfColumnPhase = TwoPi / (span.right - span.left) / 2;
        const double reached = gain * (1.0 + std::cos(halfColumnPhase)) / 2;
        QVERIFY2(std::fabs(peak) <= std::fabs(gain) + 1e-9 && std::fabs(peak) >= std::fabs(reached) - 1e-9,
                 qPrintable(QString("%1 of %2").arg(peak).arg(gain)));
        // Nothing outside the band moves.
        for (int i = 0; i < int(rows.size()); ++i) {
            const int x = g.curveLeft + i;
            if (x < span.left || x >= span.right)
                QCOMPARE(rows[size_t(i)], g.zeroRow);
        }
        // Half way out from the centre in octaves, the band is at half its gain.
        const double half = (span.left + span.centre) / 2;
        QVERIFY(std::fabs(g.gainAt(rowAt(rows, g, half)) - gain / 2) < 0.1 * std::fabs(gain));
    }
}

void TestClassicCurves::crossoverKnee_data()
{
    QTest::addColumn<int>("element");
    QTest::addColumn<int>("hz");
    QTest::addColumn<int>("order");
    QTest::addColumn<double>("code");
    QTest::addColumn<int>("divisor");

    QTest::newRow("HP 80 Hz 24 dB Butterworth") << HighPass << 80 << 4 << double(familyCode(0)) << 30;
    QTest::newRow("HP 80 Hz 24 dB Bessel") << HighPass << 80 << 4 << double(familyCode(1)) << 38;
    QTest::newRow("HP 80 Hz 24 dB Linkwitz") << HighPass << 80 << 4 << double(familyCode(2)) << 25;
    QTest::newRow("HP code below Butterworth") << HighPass << 80 << 4 << 0.5 << 30;
    QTest::newRow("HP code zero") << HighPass << 80 << 4 << 0.0 << 30;
    QTest::newRow("HP code past Linkwitz") << HighPass << 80 << 4 << double(familyCode(7)) << 25;
    QTest::newRow("HP code not a number") << HighPass << 80 << 4 << qQNaN() << 30;
    QTest::newRow("HP 500 Hz 48 dB") << HighPass << 500 << 8 << double(familyCode(0)) << 30;
    QTest::newRow("LP 5 kHz 12 dB Butterworth") << LowPass << 5000 << 2 << double(familyCode(0)) << 30;
    QTest::newRow("LP 200 Hz 36 dB Bessel") << LowPass << 200 << 6 << double(familyCode(1)) << 38;
    QTest::newRow("LP 800 Hz 6 dB Linkwitz") << LowPass << 800 << 1 << double(familyCode(2)) << 25;
}

void TestClassicCurves::crossoverKnee()
{
    QFETCH(int, element);
    QFETCH(int, hz);
    QFETCH(int, order);
    QFETCH(double, code);
    QFETCH(int, divisor);

    for (double ratio : {1.0, 2.0, 1.37}) {
        const Geometry g = usual(ratio);
        Elements e = flatChannel();
        e[size_t(element)] = crossover(hz, order, code);
        std::vector<double> rows;
        combinedRows(g, e, &rows);

        // At the corner the curve reads the slope in dB: -24 for 24 dB/oct.
        const double corner = g.column(hz);
        QVERIFY2(std::fabs(g.gainAt(rowAt(rows, g, corner)) + 6.0 * order) < 0.05,
                 qPrintable(QString::number(g.gainAt(rowAt(rows, g, corner)))));

        // It regains 0 dB a fixed part of the shape's width away from the corner, and stays
        // there on the pass side; on the stop side it is below 0 dB.
        const double width = 2.26 * (g.column(20000) - g.column(20));
        const double knee = element == HighPass ? corner + width / divisor : corner - width / divisor;
        const int pass = element == HighPass ? int(std::ceil(knee + 1e-9)) : int(std::floor(knee - 1e-9));
        const int stop = element == HighPass ? pass - 1 : pass + 1;
        QCOMPARE(rows[size_t(pass - g.curveLeft)], g.zeroRow);
        QVERIFY(rows[size_t(stop - g.curveLeft)] > g.zeroRow);
        const int step = element == HighPass ? 1 : -1;
        for (int x = pass; x >= g.curveLeft && x <= g.curveRight; x += step)
            QCOMPARE(rows[size_t(x - g.curveLeft)], g.zeroRow);
        // The stop side keeps falling across the whole plot.
        for (int x = stop; x - step >= g.curveLeft && x - step <= g.curveRight; x -= step)
            QVERIFY(rows[size_t(x - step - g.curveLeft)] > rows[size_t(x - g.curveLeft)]);
    }
}

void TestClassicCurves::endPointsTakeNoBand()
{
    const Geometry g = usual();
    Elements e = flatChannel();
    e[0] = {12.0, 0.7, 20, 1.0};      // reaches past the first column
    e[30] = {-18.0, 0.7, 20000, 1.0};  // reaches past the last
    std::vector<double> rows;
    combinedRows(g, e, &rows);
    QCOMPARE(rows.front(), g.zeroRow);
    QCOMPARE(rows.back(), g.zeroRow);
    QVERIFY(rows[1] < g.zeroRow);      // the neighbours do move
    QVERIFY(rows[rows.size() - 2] > g.zeroRow);

    // The crossovers do move the end points.
    e[HighPass] = crossover(1000, 8);
    e[LowPass] = crossover(2000, 2);
    combinedRows(g, e, &rows);
    QVERIFY(rows.front() > g.zeroRow);
    QVERIFY(rows.back() > g.zeroRow);
    std::vector<double> filterOnly;
    filterRows(g, e[HighPass], HighPass, &filterOnly);
    std::vector<double> lowOnly;
    filterRows(g, e[LowPass], LowPass, &lowOnly);
    QVERIFY(std::fabs(rows.front() - (filterOnly.front() + lowOnly.front() - g.zeroRow)) < 1e-9);
    QVERIFY(std::fabs(rows.back() - (filterOnly.back() + lowOnly.back() - g.zeroRow)) < 1e-9);
}

void TestClassicCurves::curvesMatchTheColumnRule_data()
{
    QTest::addColumn<double>("ratio");
    QTest::addColumn<Elements>("elements");

    Elements tuned = flatChannel();
    for (int j = 0; j < EqBandCount; ++j) {
        const double q = 0.7 + 8.3 * ((j * 7) % 31) / 30.0;
        const double gain = ((j * 5) % 31) - 18.0;
        tuned[size_t(j)] = {gain, q, int(20 * std::pow(1000.0, j / 30.0)), 1.0};
    }
    tuned[HighPass] = crossover(60, 3, familyCode(1));
    tuned[LowPass] = crossover(8000, 5, familyCode(2));
    QTest::newRow("tuned, ratio 1") << 1.0 << tuned;
    QTest::newRow("tuned, ratio 2") << 2.0 << tuned;
    QTest::newRow("tuned, uneven") << 1.37 << tuned;

    Elements piled = flatChannel();
    for (int j = 0; j < EqBandCount; ++j)
        piled[size_t(j)] = {j % 2 ? 12.0 : -18.0, 0.7, 1000, 1.0};   // all on one spot
    piled[HighPass] = crossover(20, 8);
    piled[LowPass] = crossover(20000, 8);
    QTest::newRow("piled up") << 1.0 << piled;
}

void TestClassicCurves::curvesMatchTheColumnRule()
{
    QFETCH(double, ratio);
    QFETCH(Elements, elements);
    const Geometry g = usual(ratio);
    const std::vector<double> expected = columnRule(g, elements);
    std::vector<double> rows;
    combinedRows(g, elements, &rows);
    QCOMPARE(rows.size(), expected.size());
    for (size_t i = 0; i < rows.size(); ++i)
        QVERIFY2(std::fabs(rows[i] - expected[i]) < 1e-7,
                 qPrintable(QString("column %1: %2 vs %3").arg(g.curveLeft + int(i)).arg(rows[i]).arg(expected[i])));
}

void TestClassicCurves::selectedBandRows()
{
    // The band on its own: from its left end, one row per column while left of its right end,
    // the same rows as the channel's curve where nothing else moves it.
    const Geometry g = usual();
    const Element band{6.0, 2.0, 400, 1.0};
    BandSpan span;
    QVERIFY(bandSpan(g, band.frequency, band.q, &span));
    int first = 0;
    std::vector<double> rows;
    bandRows(g, band, &first, &rows);
    QVERIFY(!rows.empty());
    QCOMPARE(first, int(span.left));
    const int last = first + int(rows.size()) - 1;
    QVERIFY(last < span.right && last + 1 >= span.right);
    Elements e = flatChannel();
    e[4] = band;
    std::vector<double> combined;
    combinedRows(g, e, &combined);
    for (int i = 0; i < int(rows.size()); ++i)
        QCOMPARE(rows[size_t(i)], combined[size_t(first + i - g.curveLeft)]);
}

void TestClassicCurves::damagedBandsDrawNothing_data()
{
    QTest::addColumn<Element>("band");

    QTest::newRow("Q 0.5") << Element{6.0, 0.5, 1000, 1.0};
    QTest::newRow("Q negative") << Element{6.0, -2.0, 1000, 1.0};
    QTest::newRow("Q not a number") << Element{6.0, qQNaN(), 1000, 1.0};
    QTest::newRow("frequency 0") << Element{6.0, 2.0, 0, 1.0};
    QTest::newRow("gain not a number") << Element{qQNaN(), 2.0, 1000, 1.0};
    QTest::newRow("gain infinite") << Element{qInf(), 2.0, 1000, 1.0};
}

void TestClassicCurves::damagedBandsDrawNothing()
{
    QFETCH(Element, band);
    const Geometry g = usual();
    Elements e = flatChannel();
    e[3] = band;
    std::vector<double> rows;
    combinedRows(g, e, &rows);
    for (double r : rows)
        QCOMPARE(r, g.zeroRow);
    int first = -1;
    bandRows(g, band, &first, &rows);
    QVERIFY(rows.empty());
}

QTEST_APPLESS_MAIN(TestClassicCurves)
#include "tst_classiccurves.moc"
