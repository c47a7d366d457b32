#include "common/ClassicReference.h"
#include "dsp/PlotGeometry.h"

#include <QtTest>

#include <cmath>

using namespace response;
using classicref::usual;

// Where frequencies and gains land on the EQ display, and the inverse mappings that mouse
// editing uses.
class TestPlotGeometry : public QObject
{
    Q_OBJECT

private slots:
    void topFrequencyOnLastColumn_data();
    void topFrequencyOnLastColumn();
    void inverseMappings();
};

void TestPlotGeometry::topFrequencyOnLastColumn_data()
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

void TestPlotGeometry::topFrequencyOnLastColumn()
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

void TestPlotGeometry::inverseMappings()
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

QTEST_APPLESS_MAIN(TestPlotGeometry)
#include "tst_plotgeometry.moc"
