/*
 * Runs a Knob through QtTest with synthetic pointer events and setter calls, then checks its
 * value, its valueChanged signals, its swept angle and its painted pixels. QtTest calls init() and
 * cleanup() around every test function and every data row, so no case inherits a value or step
 * from another. The pointer tests turn angles into pixels through at(), which reads the live
 * knob's centre and so needs init() to have run.
 */
#include "common/PointerEvents.h"
#include "widgets/Knob.h"

#include <QSignalSpy>
#include <QtTest>

#include <cmath>

// The rotary control: where a press or drag puts the value, its range rules, and the arc it
// paints.
class TestKnob : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void geometry();
    void pressSetsTheValue_data();
    void pressSetsTheValue();
    void dragIgnoresJumpsOf75Degrees_data();
    void dragIgnoresJumpsOf75Degrees();
    void setValue();
    void setRange_data();
    void setRange();
    void arcShowsTheValue();

private:
    // A point on a circle of radius 30 about the centre at the given angle (0 right, CCW).
    QPoint at(double degrees) const;

    std::unique_ptr<Knob> m_knob;
};

QPoint TestKnob::at(double degrees) const
{
    const double a = degrees / 57.29577950560105;
    const QPoint c = m_knob->centre();
    // The y term is subtracted because widget rows grow downward. Rounding to whole pixels bends
    // the angle slightly: 16 degrees gives offsets 29 and 8, really about 15.4 degrees.
    return QPoint(c.x() + int(std::lround(30 * std::cos(a))), c.y() - int(std::lround(30 * std::sin(a))));
}

void TestKnob::init()
{
    m_knob = std::make_unique<Knob>();
    // A span of 270 over a 270-degree arc makes value and swept angle the same number, which
    // pressSetsTheValue() relies on.
    m_knob->setRange(0, 270);
    m_knob->resize(100, 100);
    m_knob->show();
}

void TestKnob::cleanup()
{
    m_knob.reset();
}

void TestKnob::geometry()
{
    QCOMPARE(m_knob->centre(), QPoint(49, 49));
    QCOMPARE(m_knob->arcRadius(), 44);   // half of 99, less 5 at ratio 1
}

void TestKnob::pressSetsTheValue_data()
{
    QTest::addColumn<double>("angle");
    QTest::addColumn<double>("step");
    QTest::addColumn<double>("expected");
    // Range 0..270: one unit per degree of arc, from lower left (225) clockwise.
    QTest::newRow("lower-left end") << 225.0 << 1.0 << 0.0;
    QTest::newRow("left") << 180.0 << 1.0 << 45.0;
    QTest::newRow("top") << 90.0 << 1.0 << 135.0;
    QTest::newRow("right") << 0.0 << 1.0 << 225.0;
    QTest::newRow("lower-right end") << 315.0 << 1.0 << 270.0;
    // The gap at the bottom runs from 225 to 315 degrees; a press there goes to the end on its own
    // side, and 270 itself counts as the minimum.
    QTest::newRow("dead zone, left half") << 250.0 << 1.0 << 0.0;
    QTest::newRow("straight down") << 270.0 << 1.0 << 0.0;
    QTest::newRow("dead zone, right half") << 290.0 << 1.0 << 270.0;
    // 180 degrees is 45 units, or 4.5 steps of 10, which rounds up to 5 steps.
    QTest::newRow("a half step goes up") << 180.0 << 10.0 << 50.0;
    QTest::newRow("below a half step goes down") << 180.0 << 100.0 << 0.0;
    QTest::newRow("nearest step") << 0.0 << 100.0 << 200.0;
}

void TestKnob::pressSetsTheValue()
{
    QFETCH(double, angle);
    QFETCH(double, step);
    QFETCH(double, expected);
    m_knob->setStep(step);
    // Set before the spy exists, so it isn't counted; no row expects 100, so each press must
    // announce one change.
    m_knob->setValue(100);
    QSignalSpy spy(m_knob.get(), &Knob::valueChanged);

    pointer::press(m_knob.get(), at(angle));
    QCOMPARE(m_knob->value(), expected);
    QCOMPARE(spy.count(), expected == 100.0 ? 0 : 1);
    QCOMPARE(m_knob->sweptAngle(), expected);
}

void TestKnob::dragIgnoresJumpsOf75Degrees_data()
{
    QTest::addColumn<double>("from");      // pressed here
    QTest::addColumn<double>("to");        // then dragged here
    QTest::addColumn<double>("expected");
    QTest::newRow("top to the lower-right end: ignored") << 90.0 << 315.0 << 135.0;
    QTest::newRow("top to 60 degrees on: followed") << 90.0 << 30.0 << 195.0;
    // Whole pixels: 16 degrees lands 74.6 degrees on, 14 degrees 76.4.
    QTest::newRow("just under 75 degrees: followed") << 90.0 << 16.0 << 210.0;
    QTest::newRow("just over 75 degrees: ignored") << 90.0 << 14.0 << 135.0;
    // The press at 330 gives 255; the pointer then turns only 30 degrees, so the move is followed
    // and ends at the maximum.
    QTest::newRow("into the dead zone from near the end") << 330.0 << 300.0 << 270.0;
}

void TestKnob::dragIgnoresJumpsOf75Degrees()
{
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(double, expected);
    pointer::press(m_knob.get(), at(from));
    pointer::move(m_knob.get(), at(to));
    pointer::release(m_knob.get(), at(to));
    QCOMPARE(m_knob->value(), expected);
}

void TestKnob::setValue()
{
    m_knob->setValue(50);
    QSignalSpy spy(m_knob.get(), &Knob::valueChanged);
    m_knob->setValue(50);
    QCOMPARE(spy.count(), 0);
    m_knob->setValue(400);
    QCOMPARE(spy.count(), 1);
    // The signal carries the clamped value, not the 400 asked for.
    QCOMPARE(spy.at(0).at(0).toDouble(), 270.0);
    QCOMPARE(m_knob->sweptAngle(), 270.0);
}

void TestKnob::setRange_data()
{
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("newMaximum");
    QTest::addColumn<int>("signals");
    QTest::newRow("value inside: silent") << -10.0 << 100.0 << 50.0 << 100.0 << 0;
    QTest::newRow("value above: moved") << 0.0 << 20.0 << 20.0 << 20.0 << 1;
    QTest::newRow("value below: moved") << 60.0 << 100.0 << 60.0 << 100.0 << 1;
    // The value ends at 50, where it started, yet one signal is still expected.
    QTest::newRow("maximum below minimum: raised") << 50.0 << 10.0 << 50.0 << 50.0 << 1;
}

void TestKnob::setRange()
{
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    m_knob->setValue(50);
    QSignalSpy spy(m_knob.get(), &Knob::valueChanged);
    m_knob->setRange(minimum, maximum);
    QTEST(m_knob->value(), "value");
    QTEST(m_knob->maximum(), "newMaximum");
    QTEST(int(spy.count()), "signals");
}

void TestKnob::arcShowsTheValue()
{
    // The top of the arc is purple once the value passes half the range, grey before.
    const QPoint top = m_knob->centre() - QPoint(0, m_knob->arcRadius());
    // Each call renders the knob afresh, so the colour reflects the value set just before.
    auto topColour = [&] { return m_knob->grab().toImage().pixelColor(top); };
    // The top of the arc stands for 135: 100 falls short of it, 170 passes it.
    m_knob->setValue(100);
    QCOMPARE(topColour(), QColor(133, 133, 133));
    m_knob->setValue(170);
    QCOMPARE(topColour(), QColor(148, 42, 240));
    m_knob->setValue(270);
    QCOMPARE(topColour(), QColor(148, 42, 240));
}

QTEST_MAIN(TestKnob)
#include "tst_knob.moc"
