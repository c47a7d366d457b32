#include "eq/ResponseMath.h"

#include <QtTest>

#include <cmath>

using namespace response;

// The response curves the EQ display draws: where frequencies and gains land, the shape of each
// element, and how a channel's elements add up. Checked against the drawing rules evaluated
// column by column with plain cosines.
class TestResponseMath : public QObject
{
    Q_OBJECT

private slots:
    void topFrequencyOnLastColumn_data();
    void topFrequencyOnLastColumn();
    void inverseMappings();
    void flatChannelIsAStraightLine_data();
    void flatChannelIsAStraightLine();
    void bandWidthFollowsQ_data();
    void bandWidthFollowsQ();
    void crossoverKnee_data();
    void crossoverKnee();
    void endPointsTakeNoBand();
    void curvesMatchTheColumnRule_data();
    void curvesMatchTheColumnRule();
    void selectedElementCurves();
    void damagedValuesDrawNothing_data();
    void damagedValuesDrawNothing();
};

Q_DECLARE_METATYPE(response::Elements)
Q_DECLARE_METATYPE(response::Element)

namespace {

const float ButterworthCode = 0.70710677f;
float familyCode(int t) { return float(t * 0.013 + 0.70710677); }

Elements flatChannel()
{
    Elements e;
    for (int j = 0; j < EqBandCount; ++j)
        e[size_t(j)] = {0.0, 5.8, 20 + 600 * j, 1.0};
    e[HighPass] = {0.0, ButterworthCode, 20, 0.0};
    e[LowPass] = {0.0, ButterworthCode, 20000, 0.0};
    return e;
}

Element crossover(int hz, int order, double code = ButterworthCode)
{
    return {-6.0 * order, code, hz, double(order)};
}

// The display's usual size at ratio 1, and the same scaled.
Geometry usual(double ratio = 1.0)
{
    return Geometry::forSize(int(1120 * ratio), int(260 * ratio), ratio, ratio);
}

// The row a curve passes through at a fractional column, between its two neighbours.
double rowAt(const std::vector<double>& rows, const Geometry& g, double column)
{
    const int i = int(std::floor(column)) - g.curveLeft;
    const double t = column - std::floor(column);
    return rows[size_t(i)] * (1.0 - t) + rows[size_t(i + 1)] * t;
}

// The drawing rules, one column at a time with plain cosines.
std::vector<double> columnRule(const Geometry& g, const Elements& elements)
{
    const int n = g.pointCount();
    const double y0 = g.zeroRow;
    std::vector<double> rows(size_t(n), y0);
    const double w = 2.26 * (g.column(20000) - g.column(20));
    for (int j : {HighPass, LowPass}) {
        const Element& e = elements[size_t(j)];
        if (e.order == 0.0)
            continue;
        const double d = kneeDivisor(e.q);
        const double xf = g.column(e.frequency);
        const double a = (g.row(-e.gain) - y0) / (1.0 - std::cos(TwoPi / d));
        for (int i = 0; i < n; ++i) {
            const int x = g.curveLeft + i;
            if (j == HighPass) {
                const double phi = (x - (xf + w / d - w)) * (TwoPi / w);
                if (phi >= TwoPi / 2 && phi <= TwoPi)
                    rows[size_t(i)] += a * (std::cos(phi) - 1.0);
            } else {
                const double phi = (x - (xf - w / d)) * (TwoPi / w);
                if (phi >= 0 && phi <= TwoPi)
                    rows[size_t(i)] += a * (std::cos(phi) - 1.0);
            }
        }
    }
    for (int b = 0; b < EqBandCount; ++b) {
        const Element& e = elements[size_t(b)];
        const double h = (y0 - g.row(e.gain)) / 2.0;
        const double f = e.frequency;
        const double xl = g.column(f - 0.5 * f / e.q);
        const double xr = 2 * g.column(f) - xl;
        const double k = TwoPi / (xr - xl);
        for (int x = int(xl); x < xr; ++x) {
            const int i = x - g.curveLeft;
            const double phi = (x - xl) * k;
            if (i > 0 && i < n - 1 && phi >= 0 && phi <= TwoPi)
                rows[size_t(i)] += h * (std::cos(phi) - 1.0);
        }
    }
    return rows;
}

} // namespace

void TestResponseMath::topFrequencyOnLastColumn_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<double>("rx");
    QTest::addColumn<double>("ry");

    QTest::newRow("design size") << 1120 << 260 << 1.0 << 1.0;
    QTest::newRow("double") << 2240 << 520 << 2.0 << 2.0;
    QTest::newRow("uneven ratios") << 1534 << 290 << 1.37 << 1.12;
    QTest::newRow("narrow") << 500 << 226 << 1.0 << 1.0;
    QTest::newRow("small ratio") << 800 << 180 << 0.68 << 0.74;
}

void TestResponseMath::topFrequencyOnLastColumn()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(double, rx);
    QFETCH(double, ry);
    const Geometry g = Geometry::forSize(width, height, rx, ry);

    QVERIFY(std::fabs(g.column(20000) - g.curveRight) < 1e-9);
    QCOMPARE(g.x20, g.column(20));
    QCOMPARE(g.pointCount(), g.curveRight - g.curveLeft + 1);
    // One octave is a fixed number of columns everywhere on the axis.
    QVERIFY(std::fabs((g.column(2000) - g.column(1000)) - g.pxPerOctave) < 1e-9);
    // 0 dB sits 18 dB above the nominal bottom; the plot shows 15 dB above it.
    QVERIFY(std::fabs(g.row(-18) - g.plotBottom) < 1e-9);
    QVERIFY(std::fabs(g.row(0) - g.zeroRow) < 1e-9);
    QVERIFY(g.row(15) < g.row(0) && g.row(0) < g.row(-20));
}

void TestResponseMath::inverseMappings()
{
    for (double ratio : {1.0, 2.0, 1.37}) {
        const Geometry g = usual(ratio);
        for (int f : {20, 21, 63, 1000, 4321, 19999, 20000})
            QCOMPARE(g.frequencyAt(g.column(f) + 1e-6), f);
        for (double dB : {-20.0, -18.0, -3.5, 0.0, 7.25, 12.0, 15.0})
            QVERIFY(std::fabs(g.gainAt(g.row(dB)) - dB) < 1e-9);
        // Columns left of the axis give whole hertz toward zero, never a negative frequency.
        QCOMPARE(g.frequencyAt(-5000), 0);
        QVERIFY(g.frequencyAt(1e9) > 20000);
    }
}

void TestResponseMath::flatChannelIsAStraightLine_data()
{
    QTest::addColumn<double>("ratio");
    QTest::addColumn<Elements>("elements");

    QTest::newRow("defaults") << 1.0 << flatChannel();
    QTest::newRow("defaults, ratio 2") << 2.0 << flatChannel();
    Elements wide = flatChannel();
    for (int j = 0; j < EqBandCount; ++j)
        wide[size_t(j)].q = 0.7;
    QTest::newRow("wide bands at 0 dB") << 1.37 << wide;
    Elements off = flatChannel();
    off[HighPass] = {-24.0, ButterworthCode, 2000, 0.0};   // a slope stored, but switched off
    off[LowPass] = {-48.0, ButterworthCode, 100, 0.0};
    QTest::newRow("filters off") << 1.0 << off;
}

void TestResponseMath::flatChannelIsAStraightLine()
{
    QFETCH(double, ratio);
    QFETCH(Elements, elements);
    const Geometry g = usual(ratio);
    const QPolygonF curve = combinedCurve(g, elements);

    QCOMPARE(curve.size(), g.pointCount());
    for (int i = 0; i < curve.size(); ++i) {
        QCOMPARE(curve[i].x(), double(g.curveLeft + i));
        QCOMPARE(curve[i].y(), g.zeroRow);
    }
}

void TestResponseMath::bandWidthFollowsQ_data()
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

void TestResponseMath::bandWidthFollowsQ()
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

void TestResponseMath::crossoverKnee_data()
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

void TestResponseMath::crossoverKnee()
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

void TestResponseMath::endPointsTakeNoBand()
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

void TestResponseMath::curvesMatchTheColumnRule_data()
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

void TestResponseMath::curvesMatchTheColumnRule()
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

void TestResponseMath::selectedElementCurves()
{
    const Geometry g = usual();
    const Element band{6.0, 2.0, 400, 1.0};
    BandSpan span;
    QVERIFY(bandSpan(g, band.frequency, band.q, &span));

    // The band on its own: from its left end on the zero row, one point per column.
    const QPolygonF shape = bandCurve(g, band);
    QVERIFY(!shape.isEmpty());
    QCOMPARE(shape.first(), QPointF(int(span.left), int(g.zeroRow)));
    QCOMPARE(shape[1].x(), double(int(span.left)));
    QVERIFY(shape.last().x() < span.right && shape.last().x() + 1 >= span.right);
    Elements e = flatChannel();
    e[4] = band;
    const QPolygonF combined = combinedCurve(g, e);
    for (int i = 1; i < shape.size(); ++i) {
        const int x = int(shape[i].x());
        QCOMPARE(shape[i].y(), combined[x - g.curveLeft].y());
    }

    // A crossover on its own covers every column, whether on or not.
    for (int element : {HighPass, LowPass}) {
        const Element filter = crossover(element == HighPass ? 120 : 3000, 3, familyCode(2));
        Elements only = flatChannel();
        only[size_t(element)] = filter;
        const QPolygonF alone = filterCurve(g, filter, element);
        QCOMPARE(alone, combinedCurve(g, only));
    }
}

void TestResponseMath::damagedValuesDrawNothing_data()
{
    QTest::addColumn<Element>("band");

    QTest::newRow("Q 0.5") << Element{6.0, 0.5, 1000, 1.0};
    QTest::newRow("Q 0.3") << Element{6.0, 0.3, 1000, 1.0};
    QTest::newRow("Q negative") << Element{6.0, -2.0, 1000, 1.0};
    QTest::newRow("Q not a number") << Element{6.0, qQNaN(), 1000, 1.0};
    QTest::newRow("frequency 0") << Element{6.0, 2.0, 0, 1.0};
    QTest::newRow("frequency negative") << Element{6.0, 2.0, -300, 1.0};
    QTest::newRow("gain not a number") << Element{qQNaN(), 2.0, 1000, 1.0};
    QTest::newRow("gain infinite") << Element{qInf(), 2.0, 1000, 1.0};
}

void TestResponseMath::damagedValuesDrawNothing()
{
    QFETCH(Element, band);
    const Geometry g = usual();
    Elements e = flatChannel();
    e[3] = band;
    QCOMPARE(combinedCurve(g, e), combinedCurve(g, flatChannel()));
    QVERIFY(bandCurve(g, band).isEmpty());

    // A crossover with such a corner or slope stays flat as well.
    Element filter = crossover(1000, 4);
    filter.frequency = band.frequency;
    if (!std::isfinite(band.gain))
        filter.gain = band.gain;
    if (filter.frequency <= 0 || !std::isfinite(filter.gain)) {
        for (int element : {HighPass, LowPass}) {
            e = flatChannel();
            e[size_t(element)] = filter;
            QCOMPARE(combinedCurve(g, e), combinedCurve(g, flatChannel()));
        }
    }
}

QTEST_APPLESS_MAIN(TestResponseMath)
#include "tst_responsemath.moc"
