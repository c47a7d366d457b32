#include "common/PointerEvents.h"
#include "widgets/Slider.h"

#include <QSignalSpy>
#include <QtTest>

// The picture slider as its user sees it: the values it announces for keys, drags and
// setters, and the ticks and shade it paints.
class TestSlider : public QObject
{
    Q_OBJECT

private slots:
    void upAtTheMaximumEmitsAgain();
    void keys_data();
    void keys();
    void rangeChangeMovesTheValueSilently_data();
    void rangeChangeMovesTheValueSilently();
    void geometry_data();
    void geometry();
    void minorTicksNeedMoreThanTwoPixels_data();
    void minorTicksNeedMoreThanTwoPixels();
    void dragFollowsThePointer_data();
    void dragFollowsThePointer();
    void dragAndKeysLandOnTheValueStep_data();
    void dragAndKeysLandOnTheValueStep();
    void pressOffTheHandleChangesNothing();
    void disabledShadeDarkensTheControl();
};

namespace {

const QRgb kTick = qRgb(200, 200, 200);

// A vertical slider of the given height whose track has exactly one pixel per `pixelsPerUnit`
// of value: at window ratio 1 the handle is 14 wide, so the track loses 3 rows at each end.
std::unique_ptr<Slider> verticalSlider(double maximum, int pixelsPerUnit)
{
    auto slider = std::make_unique<Slider>();
    slider->setRange(0, maximum);
    slider->resize(40, int(maximum) * pixelsPerUnit + 6);
    slider->show();
    return slider;
}

// Rows of one image column that carry the tick colour.
int tickRowsInColumn(const QImage& image, int x)
{
    int rows = 0;
    for (int y = 0; y < image.height(); ++y)
        rows += image.pixel(x, y) == kTick;
    return rows;
}

} // namespace

void TestSlider::upAtTheMaximumEmitsAgain()
{
    Slider slider;
    slider.setRange(0, 100);
    slider.setValue(100);
    QSignalSpy spy(&slider, &Slider::valueChanged);

    QTest::keyClick(&slider, Qt::Key_Up);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toDouble(), 100.0);

    slider.setValue(100);
    QCOMPARE(spy.count(), 1);
}

void TestSlider::keys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<double>("expected");
    QTest::newRow("Up") << int(Qt::Key_Up) << 52.5;
    QTest::newRow("Page Up") << int(Qt::Key_PageUp) << 52.5;
    QTest::newRow("+") << int(Qt::Key_Plus) << 52.5;
    QTest::newRow("=") << int(Qt::Key_Equal) << 52.5;
    QTest::newRow("Down") << int(Qt::Key_Down) << 47.5;
    QTest::newRow("Page Down") << int(Qt::Key_PageDown) << 47.5;
    QTest::newRow("-") << int(Qt::Key_Minus) << 47.5;
    QTest::newRow("Left is not a step") << int(Qt::Key_Left) << 50.0;
}

void TestSlider::keys()
{
    QFETCH(int, key);
    QFETCH(double, expected);
    Slider slider;
    slider.setValue(50);
    slider.setSingleStep(2.5);
    QSignalSpy spy(&slider, &Slider::valueChanged);

    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&slider, &press);
    QVERIFY(press.isAccepted());   // used or not, the key stops here
    QCOMPARE(slider.value(), expected);
    QCOMPARE(spy.count(), expected == 50.0 ? 0 : 1);
}

void TestSlider::rangeChangeMovesTheValueSilently_data()
{
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<double>("expected");
    QTest::newRow("above the new maximum") << 0.0 << 40.0 << 40.0;
    QTest::newRow("below the new minimum") << 60.0 << 100.0 << 60.0;
    QTest::newRow("inside") << -18.0 << 80.0 << 50.0;
}

void TestSlider::rangeChangeMovesTheValueSilently()
{
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(double, expected);
    auto slider = verticalSlider(100, 2);
    slider->setValue(50);
    const int before = slider->handleRect().center().y();
    QSignalSpy spy(slider.get(), &Slider::valueChanged);

    slider->setRange(minimum, maximum);
    QCOMPARE(slider->value(), expected);
    QCOMPARE(spy.count(), 0);
    if (expected != 50.0)   // the handle follows the value at once
        QVERIFY(slider->handleRect().center().y() != before);
}

void TestSlider::geometry_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<double>("value");
    QTest::addColumn<QRect>("track");
    QTest::addColumn<QRect>("handle");
    QTest::addColumn<QRect>("groove");
    QTest::addColumn<QRect>("ticks");
    QTest::addColumn<QRect>("before");
    // Ratio 1. Vertical: handle 14 x 18, ticks 6 wide, gap 2, groove 9 wide; the block of
    // ticks, gap and handle is centred. 0..100 over 200 rows: value 50 sits on row 103.
    QTest::newRow("vertical") << int(Slider::Vertical) << QSize(40, 206) << 50.0
                              << QRect(0, 3, 40, 200) << QRect(17, 94, 14, 18)
                              << QRect(19, 3, 9, 200) << QRect(9, 3, 6, 200)
                              << QRect(19, 3, 9, 100);
    // At the ends the handle stays whole inside the control.
    QTest::newRow("vertical at the maximum") << int(Slider::Vertical) << QSize(40, 206) << 100.0
                                             << QRect(0, 3, 40, 200) << QRect(17, 0, 14, 18)
                                             << QRect(19, 3, 9, 200) << QRect(9, 3, 6, 200)
                                             << QRect(19, 3, 9, 0);
    QTest::newRow("vertical at the minimum") << int(Slider::Vertical) << QSize(40, 206) << 0.0
                                             << QRect(0, 3, 40, 200) << QRect(17, 188, 14, 18)
                                             << QRect(19, 3, 9, 200) << QRect(9, 3, 6, 200)
                                             << QRect(19, 3, 9, 199);
    // Horizontal: handle 13 x 10 one row down, ticks 6 high under it, groove 8 high.
    QTest::newRow("horizontal") << int(Slider::Horizontal) << QSize(204, 30) << 25.0
                                << QRect(2, 0, 200, 30) << QRect(47, 1, 13, 10)
                                << QRect(2, 2, 200, 8) << QRect(2, 11, 200, 6)
                                << QRect(2, 2, 51, 8);
}

void TestSlider::geometry()
{
    QFETCH(int, orientation);
    QFETCH(QSize, size);
    QFETCH(double, value);
    Slider slider;
    slider.setOrientation(orientation);
    slider.setValue(value);
    slider.resize(size);
    slider.show();

    QTEST(slider.trackRect(), "track");
    QTEST(slider.handleRect(), "handle");
    QTEST(slider.grooveRect(), "groove");
    QTEST(slider.tickRect(), "ticks");
    QTEST(slider.pageBeforeRect(), "before");
}

void TestSlider::minorTicksNeedMoreThanTwoPixels_data()
{
    QTest::addColumn<double>("maximum");
    QTest::addColumn<int>("pixelsPerUnit");
    QTest::addColumn<int>("majors");
    QTest::addColumn<int>("minors");
    // Interval 5 with 4 minor ticks: minor spacing is one unit.
    QTest::newRow("1 px per unit: none") << 60.0 << 1 << 13 << 0;
    QTest::newRow("2 px per unit: none") << 40.0 << 2 << 9 << 0;
    QTest::newRow("3 px per unit: drawn") << 30.0 << 3 << 7 << 24;
}

void TestSlider::minorTicksNeedMoreThanTwoPixels()
{
    QFETCH(double, maximum);
    QFETCH(int, pixelsPerUnit);
    QFETCH(int, majors);
    QFETCH(int, minors);
    auto slider = verticalSlider(maximum, pixelsPerUnit);
    const QImage image = slider->grab().toImage();
    const QRect ticks = slider->tickRect();

    // Majors cross the whole tick area; minors only its half next to the handle.
    const int outer = tickRowsInColumn(image, ticks.left());
    const int inner = tickRowsInColumn(image, ticks.right());
    QCOMPARE(outer, majors);
    QCOMPARE(inner - outer, minors);
}

void TestSlider::dragFollowsThePointer_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QList<int>>("moves");     // pointer offsets along the track, in pixels
    QTest::addColumn<QList<double>>("values");  // announced values, in order
    // One unit per pixel, value 30. Vertical values grow upward, horizontal to the right.
    // Offsets are from the grip point; a move to where the handle already is says nothing.
    QTest::newRow("vertical up and down") << int(Slider::Vertical) << QList<int>{-1, -10, -10, 5}
                                          << QList<double>{31, 40, 25};
    QTest::newRow("vertical past the ends") << int(Slider::Vertical) << QList<int>{-100, 100}
                                            << QList<double>{60, 0};
    QTest::newRow("horizontal") << int(Slider::Horizontal) << QList<int>{0, 12, -40}
                                << QList<double>{42, 0};
}

void TestSlider::dragFollowsThePointer()
{
    QFETCH(int, orientation);
    QFETCH(QList<int>, moves);
    QFETCH(QList<double>, values);
    Slider slider;
    slider.setOrientation(orientation);
    slider.setRange(0, 60);
    slider.resize(orientation == Slider::Vertical ? QSize(40, 66) : QSize(64, 30));
    slider.setValue(30);
    slider.show();
    QSignalSpy spy(&slider, &Slider::valueChanged);

    // Grab the handle a little off its middle: the offset is kept through the drag.
    const QPoint grip = slider.handleRect().center() + QPoint(1, 1);
    pointer::press(&slider, grip);
    QCOMPARE(spy.count(), 0);
    for (int offset : moves) {
        const QPoint to = orientation == Slider::Vertical ? grip + QPoint(0, offset)
                                                          : grip + QPoint(offset, 0);
        pointer::move(&slider, to);
    }
    pointer::release(&slider, grip);

    QList<double> announced;
    for (const auto& args : spy)
        announced << args.at(0).toDouble();
    QCOMPARE(announced, values);
    QCOMPARE(slider.value(), values.last());

    // Released: moves no longer drag.
    pointer::move(&slider, grip + QPoint(-20, -20));
    QCOMPARE(spy.count(), values.size());
}

void TestSlider::dragAndKeysLandOnTheValueStep_data()
{
    QTest::addColumn<double>("maximum");   // over 60 pixels of track
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("step");
    QTest::addColumn<QList<int>>("moves");
    QTest::addColumn<QList<double>>("values");   // announced, exactly as the field would read them
    QTest::addColumn<double>("afterUp");          // one Up key (a single step) after the drag
    QTest::newRow("steps of five") << 60.0 << 30.0 << 5.0 << QList<int>{-1, -2, -3, -4, -7, -8}
                                   << QList<double>{35, 40} << 45.0;
    QTest::newRow("tenths") << 6.0 << 0.0 << 0.1 << QList<int>{-3, -4, -7}
                            << QList<double>{0.3, 0.4, 0.7} << 0.8;
}

void TestSlider::dragAndKeysLandOnTheValueStep()
{
    QFETCH(double, maximum);
    QFETCH(double, start);
    QFETCH(double, step);
    QFETCH(QList<int>, moves);
    QFETCH(QList<double>, values);
    QFETCH(double, afterUp);
    Slider slider;
    slider.setRange(0, maximum);
    slider.setValueStep(step);
    slider.setSingleStep(step);
    slider.resize(40, 66);
    slider.setValue(start);
    slider.show();
    QSignalSpy spy(&slider, &Slider::valueChanged);

    const QPoint grip = slider.handleRect().center();
    pointer::press(&slider, grip);
    for (int offset : moves)
        pointer::move(&slider, grip + QPoint(0, offset));
    pointer::release(&slider, grip);
    QStringList announced, wanted;
    for (const auto& args : spy)
        announced << QString::number(args.at(0).toDouble(), 'g', 17);
    for (double v : values)
        wanted << QString::number(v, 'g', 17);
    QCOMPARE(announced, wanted);

    QTest::keyClick(&slider, Qt::Key_Up);
    QCOMPARE(QString::number(slider.value(), 'g', 17), QString::number(afterUp, 'g', 17));
}

void TestSlider::pressOffTheHandleChangesNothing()
{
    auto slider = verticalSlider(60, 1);
    slider->setValue(30);
    QSignalSpy spy(slider.get(), &Slider::valueChanged);
    const QPoint below = slider->handleRect().center() + QPoint(0, 20);

    pointer::press(slider.get(), below);
    pointer::move(slider.get(), below + QPoint(0, -15));
    pointer::release(slider.get(), below);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(slider->value(), 30.0);
}

void TestSlider::disabledShadeDarkensTheControl()
{
    auto slider = verticalSlider(60, 1);
    const QColor enabled = slider->grab().toImage().pixelColor(0, 0);
    slider->setEnabled(false);
    const QColor shaded = slider->grab().toImage().pixelColor(0, 0);
    // Black at alpha 100 over the control.
    QVERIFY(qAbs(shaded.red() - enabled.red() * 155 / 255) <= 1);
    slider->setDisabledShade(false);
    QCOMPARE(slider->grab().toImage().pixelColor(0, 0), slider->palette().color(QPalette::Disabled, QPalette::Window));
}

QTEST_MAIN(TestSlider)
#include "tst_slider.moc"
