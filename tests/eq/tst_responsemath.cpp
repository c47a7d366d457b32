/*
 * Checks the curve polygons without painting them: combinedCurve for a whole channel, bandCurve
 * for one band and filterCurve for one crossover. The flat channel gives the baseline, a line on
 * the zero row with one point per column. The single-element curves are then compared with the
 * combined curve of a channel where only that element is set, and unusable values must leave the
 * baseline unchanged.
 */
#include "common/ClassicReference.h"
#include "eq/ResponseMath.h"

#include <QtTest>

#include <cmath>

using namespace response;
using namespace classicref;

// The response curves as the EQ display's painter takes them: polygons over the curve columns of
// the signal-processing library, for a whole channel and for the selected element on its own.
class TestResponseMath : public QObject
{
    Q_OBJECT

private slots:
    void flatChannelIsAStraightLine_data();
    void flatChannelIsAStraightLine();
    void selectedElementCurves();
    void damagedValuesDrawNothing_data();
    void damagedValuesDrawNothing();
};

Q_DECLARE_METATYPE(response::Elements)
Q_DECLARE_METATYPE(response::Element)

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

    // The size comes first because an empty curve would pass the loop below without a single
    // comparison.
    QCOMPARE(curve.size(), g.pointCount());
    for (int i = 0; i < curve.size(); ++i) {
        QCOMPARE(curve[i].x(), double(g.curveLeft + i));
        QCOMPARE(curve[i].y(), g.zeroRow);
    }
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
    // The last point sits on the last whole column left of span.right: with a right end of 300.4
    // it is column 300, with exactly 300 it is 299.
    QVERIFY(shape.last().x() < span.right && shape.last().x() + 1 >= span.right);
    Elements e = flatChannel();
    e[4] = band;
    const QPolygonF combined = combinedCurve(g, e);
    // Point 0 is only the foot on the zero row and shares its column with point 1, so the
    // comparison starts at 1. Point i of the combined curve lies at curveLeft + i, hence the index
    // x - curveLeft.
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

    // The limit itself counts as damaged: Q 0.5 must draw nothing, just like the values below it.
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
    // Rows that damage only Q leave the crossover at 1000 Hz with its own slope, so they skip this
    // part. The two frequency rows and the two gain rows go through it.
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
