#include "eq/CurveFill.h"

#include <QPainter>
#include <QtTest>

#include <cmath>
#include <vector>

// The fill under the EQ display's curves, built as one picture, against what the user would see
// from filling each curve's polygon in turn over the same background.
class TestCurveFill : public QObject
{
    Q_OBJECT

private slots:
    void matchesPolygonsFilledInTurn_data();
    void matchesPolygonsFilledInTurn();
    void nothingToFillIsTransparent();
};

namespace {

constexpr int First = 30;    // the curves' first column
constexpr int Count = 241;   // columns 30 .. 270
const QRect Area(40, 20, 220, 100);   // rows 20 .. 119, the bottom row of every fill

struct Wave {
    QColor color;
    double mid, depth, period;
};

std::vector<double> rowsOf(const Wave& w)
{
    std::vector<double> rows(Count);
    for (int i = 0; i < Count; ++i)
        rows[size_t(i)] = w.mid + w.depth * std::sin(i / w.period);
    return rows;
}

QImage background(const QSize& size, double dpr)
{
    QImage img(int(size.width() * dpr), int(size.height() * dpr), QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(dpr);
    img.fill(QColor(206, 206, 210));
    QPainter p(&img);
    p.setPen(QColor(255, 255, 255, 100));
    for (int y = 0; y < size.height(); y += 13)
        p.drawLine(0, y, size.width(), y);
    return img;
}

} // namespace

void TestCurveFill::matchesPolygonsFilledInTurn_data()
{
    QTest::addColumn<double>("dpr");
    QTest::addColumn<int>("curves");

    QTest::newRow("one curve") << 1.0 << 1;
    QTest::newRow("three crossing curves") << 1.0 << 3;
    QTest::newRow("twelve curves") << 1.0 << 12;
    QTest::newRow("three curves, pixel ratio 2") << 2.0 << 3;
}

void TestCurveFill::matchesPolygonsFilledInTurn()
{
    QFETCH(double, dpr);
    QFETCH(int, curves);

    const QColor palette[] = {QColor(66, 117, 191), QColor(0, 155, 76), QColor(240, 133, 25),
                              QColor(228, 0, 130)};
    std::vector<std::vector<double>> rows;
    std::vector<curvefill::Curve> fills;
    for (int c = 0; c < curves; ++c) {
        // Waves that cross each other, leave the area at the top and sink below its bottom.
        const Wave w{palette[c % 4], 40.0 + 9 * c, 45.0 + 7 * (c % 3), 9.0 + 5 * c};
        rows.push_back(rowsOf(w));
    }
    for (int c = 0; c < curves; ++c) {
        QColor color = palette[c % 4];
        color.setAlpha(30);
        fills.push_back({color, rows[size_t(c)].data(), First, Count});
    }

    const QSize size(300, 140);
    QImage expected = background(size, dpr);
    {
        QPainter p(&expected);
        p.setClipRect(Area);
        p.setPen(Qt::NoPen);
        const int bottom = Area.bottom();
        for (int c = 0; c < curves; ++c) {
            QPolygonF poly;
            poly << QPointF(First, bottom + 1);
            for (int i = 0; i < Count; ++i)
                poly << QPointF(First + i, rows[size_t(c)][size_t(i)]);
            poly << QPointF(First + Count - 1, bottom + 1);
            p.setBrush(fills[size_t(c)].color);
            p.drawPolygon(poly);
        }
    }

    QImage layer;
    curvefill::build(&layer, Area, dpr, fills);
    QCOMPARE(layer.size(), QSize(int(Area.width() * dpr), int(Area.height() * dpr)));
    QImage actual = background(size, dpr);
    {
        QPainter p(&actual);
        p.drawImage(Area.topLeft(), layer);
    }

    // Inside the fills the colours agree to a step; only pixels on a curve's edge may differ.
    int edge = 0;
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            const QRgb e = expected.pixel(x, y);
            const QRgb a = actual.pixel(x, y);
            const int diff = std::max({std::abs(qRed(e) - qRed(a)), std::abs(qGreen(e) - qGreen(a)),
                                       std::abs(qBlue(e) - qBlue(a))});
            if (diff > 2)
                ++edge;
        }
    }
    const int columns = int(Area.width() * dpr);
    QVERIFY2(edge <= curves * columns / 4,
             qPrintable(QString("%1 pixels differ, allowed %2").arg(edge).arg(curves * columns / 4)));

    // The fill is there: well inside the area, below every curve, the colours of all curves.
    const QPoint deep(int((Area.left() + 10) * dpr), int((Area.bottom() - 1) * dpr));
    const QRgb a = actual.pixel(deep);
    const QRgb e = expected.pixel(deep);
    QVERIFY(std::abs(qRed(a) - qRed(e)) <= 2 && std::abs(qGreen(a) - qGreen(e)) <= 2 && std::abs(qBlue(a) - qBlue(e)) <= 2);
    const QRgb bare = background(size, dpr).pixel(deep);
    QVERIFY(std::abs(qRed(a) - qRed(bare)) + std::abs(qGreen(a) - qGreen(bare)) + std::abs(qBlue(a) - qBlue(bare)) > 10);
}

void TestCurveFill::nothingToFillIsTransparent()
{
    QImage layer(5, 5, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::red);
    curvefill::build(&layer, Area, 1.0, {});
    QCOMPARE(layer.size(), Area.size());
    for (int y = 0; y < layer.height(); ++y)
        for (int x = 0; x < layer.width(); ++x)
            QCOMPARE(qAlpha(layer.pixel(x, y)), 0);

    // A curve that lies below the area leaves it transparent too.
    const std::vector<double> low(Count, 500.0);
    curvefill::build(&layer, Area, 1.0, {{QColor(0, 0, 255, 30), low.data(), First, Count}});
    for (int y = 0; y < layer.height(); ++y)
        for (int x = 0; x < layer.width(); ++x)
            QCOMPARE(qAlpha(layer.pixel(x, y)), 0);
}

QTEST_MAIN(TestCurveFill)
#include "tst_curvefill.moc"
