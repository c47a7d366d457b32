// Start-up up to the model choice: the selection panel, the model table, the system
// manager's ratios and what init() builds.

#include "app/DevManager.h"
#include "app/SelectDevPanel.h"
#include "app/SysManager.h"
#include "common/IsolatedAppMain.h"
#include "model/ConfigManger.h"
#include "ui/LinkSwitcher.h"
#include "ui/MainWindow.h"
#include "vproc/DemoMode.h"
#include "widgets/DoubleSpinBox.h"
#include "widgets/UiScale.h"
#include "vproc/VirtualHidBackend.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>

namespace {

// Hands the event straight to the widget with sendEvent, so its handler has finished when this
// returns. The global position is worked out from where the widget stands at the call: once a drag
// has moved the panel, the same local point means another point on the screen.
void sendMouse(QWidget* widget, QEvent::Type type, const QPoint& pos, Qt::MouseButtons buttons)
{
    // A move is caused by no button, so its button field is NoButton, while the buttons argument
    // holds what is down during the event. For a release the callers pass NoButton there, because
    // the button is already up.
    QMouseEvent event(type, QPointF(pos), QPointF(widget->mapToGlobal(pos)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

} // namespace

// The tests share the panel singleton, the application's style sheet and the HID backend pointer.
// Constructing a SysManager is what brings the panel up, and cleanup() takes the shared pieces
// away again, so that the next test starts from nothing.
class TestStartup : public QObject
{
    Q_OBJECT

    // The bus start-up looks at for a processor: empty, so start-up runs the demo, as on a
    // machine without one; never the real HID devices.
    VirtualHidBackend m_bus{4, 6};

private slots:
    void initTestCase() { setHidBackend(&m_bus); }
    void cleanupTestCase()
    {
        // The demo ends while its bus is still registered. The bus is a member of this object, so
        // the global pointer must be withdrawn before the object goes away.
        demo::stop();
        setHidBackend(nullptr);
    }
    void cleanup();

    void modelTable_data();
    void modelTable();
    void setDevTypeEmitsEveryTime();

    void panelLayout();
    void pressSelects_data();
    void pressSelects();
    void cursorFollowsPictures();
    void titleStripDrags();
    void closeButtonQuitsWithoutInit();

    void ratiosFromResize();
    void initAppliesLookOnce();
    void maximiseFillsTheScreenAndRestores();
};

// Runs after every test function and after each data row. A panel may remain where nothing was
// chosen; deleting a null instance does nothing.
void TestStartup::cleanup()
{
    delete SelectDevPanel::instance();
    // Objects released with deleteLater() wait for an event loop, which may not run again between
    // two tests; this delivers their deletion now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    qApp->setStyleSheet(QString());
}

// The last row has input and output counts but neither a name nor an identity code, so the counts
// and the name lookup are checked apart.
void TestStartup::modelTable_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("inputs");
    QTest::addColumn<int>("outputs");
    QTest::addColumn<QString>("name");
    QTest::addColumn<quint32>("identity");
    QTest::newRow("MTQ-7B") << 0 << 4 << 6 << "MTQ-7B" << 0x4600a101u;
    QTest::newRow("MTQ-9D") << 1 << 6 << 8 << "MTQ-9D" << 0x6800a102u;
    QTest::newRow("MTQ-8C") << 2 << 6 << 8 << "MTQ-8C" << 0x6800a103u;
    QTest::newRow("MTQ-9E") << 3 << 6 << 10 << "MTQ-9E" << 0x6a00a101u;
    QTest::newRow("12 outputs") << 4 << 8 << 12 << "" << 0u;
}

// A new DevManager already stands at type 0 with 4 inputs and 6 outputs. The name and the identity
// code are looked up by type alone and need no instance.
void TestStartup::modelTable()
{
    QFETCH(int, type);
    QFETCH(int, inputs);
    QFETCH(int, outputs);
    QFETCH(QString, name);
    QFETCH(quint32, identity);

    DevManager dev;
    QCOMPARE(dev.devType(), 0);
    QCOMPARE(dev.inputCount(), 4);
    QCOMPARE(dev.outputCount(), 6);
    dev.setDevType(type);
    QCOMPARE(dev.devType(), type);
    QCOMPARE(dev.inputCount(), inputs);
    QCOMPARE(dev.outputCount(), outputs);
    QCOMPARE(DevManager::modelName(type), name);
    QCOMPARE(DevManager::identityCode(type), identity);
}

// The signal reports the choice, not a change: setting type 3 twice gives two signals. Type 7 then
// gives a third, and the counts stay at the 6 and 10 that type 3 had set.
void TestStartup::setDevTypeEmitsEveryTime()
{
    DevManager dev;
    QSignalSpy spy(&dev, &DevManager::DspDevChanged);
    dev.setDevType(3);
    dev.setDevType(3);
    QCOMPARE(spy.count(), 2);

    // Outside the table: the type is stored, the counts stay.
    dev.setDevType(7);
    QCOMPARE(spy.count(), 3);
    QCOMPARE(dev.devType(), 7);
    QCOMPARE(dev.inputCount(), 6);
    QCOMPARE(dev.outputCount(), 10);
}

void TestStartup::panelLayout()
{
    SysManager sys;
    SelectDevPanel* panel = SelectDevPanel::instance();
    QVERIFY(panel);
    QVERIFY(panel->isVisible());
    QCOMPARE(panel->size(), QSize(1012, 760));
    QVERIFY(panel->windowFlags() & Qt::FramelessWindowHint);

    QList<QLabel*> labels = panel->findChildren<QLabel*>();
    // findChildren() returns the labels in child order, which need not be their order on screen;
    // sorted by x they match the tables below from left to right.
    std::sort(labels.begin(), labels.end(), [](QLabel* a, QLabel* b) { return a->x() < b->x(); });
    QCOMPARE(labels.size(), 4);
    // The order on screen differs from the type numbers: MTQ-9E, type 3, stands third and MTQ-8C,
    // type 2, fourth. Whoever turns a position into a type has to allow for this swap.
    const QStringList texts = {"MTQ-7B", "MTQ-9D", "MTQ-9E", "MTQ-8C"};
    const int lefts[] = {38, 282, 525, 770};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(labels[i]->text(), texts[i]);
        // A QRect built from two corners includes both: 38 to 247 is 210 pixels wide, and 490 to
        // 524 is 35 high.
        QCOMPARE(labels[i]->geometry(), QRect(QPoint(lefts[i], 490), QPoint(lefts[i] + 209, 524)));
        QCOMPARE(labels[i]->font().pixelSize(), 25);
        QCOMPARE(labels[i]->alignment(), Qt::AlignCenter);
    }
    auto* close = panel->findChild<QPushButton*>();
    QVERIFY(close);
    QCOMPARE(close->geometry(), QRect(1012 - 50, 2, 25, 25));

    // The backdrop is drawn at its own size and the title strip over it.
    const QImage shot = panel->grab().toImage();
    QCOMPARE(shot.pixelColor(10, 10), QColor(15, 15, 15));
    QVERIFY(shot.pixelColor(506, 200) != QColor(Qt::black)); // the picture, not an empty panel
}

void TestStartup::pressSelects_data()
{
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<int>("type"); // -1: nothing selected
    QTest::addColumn<int>("outputs");
    QTest::newRow("picture 1") << QPoint(140, 600) << 0 << 6;
    // Two rows press at the very edge: 282 is the left edge of the second column, and 979 is 770 +
    // 209, the right edge of the fourth. A press at y 675 still selects, one at 676 does not.
    QTest::newRow("picture 2") << QPoint(282, 554) << 1 << 8;
    QTest::newRow("picture 3 is MTQ-9E") << QPoint(630, 620) << 3 << 10;
    QTest::newRow("picture 4 is MTQ-8C") << QPoint(979, 675) << 2 << 8;
    QTest::newRow("label 3") << QPoint(630, 505) << -1 << 0;
    QTest::newRow("between label and picture") << QPoint(630, 540) << -1 << 0;
    QTest::newRow("below picture 1") << QPoint(140, 676) << -1 << 0;
    QTest::newRow("between pictures") << QPoint(260, 600) << -1 << 0;
    QTest::newRow("title strip") << QPoint(400, 10) << -1 << 0;
}

void TestStartup::pressSelects()
{
    QFETCH(QPoint, pos);
    QFETCH(int, type);
    QFETCH(int, outputs);

    SysManager sys;
    DevManager* dev = &sys.devices();
    QSignalSpy spy(dev, &DevManager::DspDevChanged);
    SelectDevPanel* panel = SelectDevPanel::instance();
    QVERIFY(panel);

    // A press on a label goes to the label first and reaches the panel unhandled.
    QWidget* target = panel->childAt(pos) ? panel->childAt(pos) : panel;
    // The position is given in panel coordinates, so it is converted for the child that receives
    // the press. Where childAt() finds none, the panel itself is the target.
    QTest::mousePress(target, Qt::LeftButton, Qt::NoModifier, target->mapFrom(panel, pos));

    if (type < 0) {
        QCOMPARE(spy.count(), 0);
        QVERIFY(SelectDevPanel::instance());
        QVERIFY(!sys.config());
        // The release completes the gesture; in the title strip row the press may have begun a
        // drag. A row that selects sends none, because the panel is hidden by then.
        QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, target->mapFrom(panel, pos));
        return;
    }
    QCOMPARE(spy.count(), 1);
    QCOMPARE(dev->devType(), type);
    QCOMPARE(dev->outputCount(), outputs);
    // init() ran inside the choice; the panel is gone once its handler has returned.
    QVERIFY(sys.config());
    // The pointer may still be used here: the panel is hidden at once but deleted later, and
    // QTRY_VERIFY runs the event loop until that has happened.
    QVERIFY(!panel->isVisible());
    QTRY_VERIFY(!SelectDevPanel::instance());
}

// The points alternate between a picture and bare panel, so the cursor has to change back as well
// as forth. At x 400, y 600 lies on the second picture and y 530 in the gap between its label and
// the picture.
void TestStartup::cursorFollowsPictures()
{
    SysManager sys;
    SelectDevPanel* panel = SelectDevPanel::instance();
    QVERIFY(panel);
    sendMouse(panel, QEvent::MouseMove, QPoint(400, 600), Qt::NoButton);
    QCOMPARE(panel->cursor().shape(), Qt::PointingHandCursor);
    sendMouse(panel, QEvent::MouseMove, QPoint(400, 530), Qt::NoButton);
    QCOMPARE(panel->cursor().shape(), Qt::ArrowCursor);
    sendMouse(panel, QEvent::MouseMove, QPoint(900, 660), Qt::NoButton);
    QCOMPARE(panel->cursor().shape(), Qt::PointingHandCursor);
    sendMouse(panel, QEvent::MouseMove, QPoint(20, 300), Qt::NoButton);
    QCOMPARE(panel->cursor().shape(), Qt::ArrowCursor);
}

void TestStartup::titleStripDrags()
{
    SysManager sys;
    SelectDevPanel* panel = SelectDevPanel::instance();
    QVERIFY(panel);
    panel->move(100, 50);
    // The position is read back and not taken to be (100, 50), since a window system may place the
    // window elsewhere.
    const QPoint start = panel->pos();

    // Outside the strip and the pictures a press and move leave the panel where it is.
    sendMouse(panel, QEvent::MouseButtonPress, QPoint(500, 300), Qt::LeftButton);
    sendMouse(panel, QEvent::MouseMove, QPoint(540, 330), Qt::LeftButton);
    sendMouse(panel, QEvent::MouseButtonRelease, QPoint(540, 330), Qt::NoButton);
    QCOMPARE(panel->pos(), start);

    // On the strip the panel follows the pointer, and stops at the release.
    sendMouse(panel, QEvent::MouseButtonPress, QPoint(300, 12), Qt::LeftButton);
    sendMouse(panel, QEvent::MouseMove, QPoint(340, 42), Qt::LeftButton);
    QCOMPARE(panel->pos(), start + QPoint(40, 30));
    // The panel has moved by (40, 30), so its local point (300, 12) is now the same screen point
    // as (340, 42) was before the drag. The release therefore adds no movement of its own.
    sendMouse(panel, QEvent::MouseButtonRelease, QPoint(300, 12), Qt::NoButton);
    const QPoint dropped = panel->pos();
    sendMouse(panel, QEvent::MouseMove, QPoint(200, 200), Qt::NoButton);
    QCOMPARE(panel->pos(), dropped);
}

void TestStartup::closeButtonQuitsWithoutInit()
{
    SysManager sys;
    SelectDevPanel* panel = SelectDevPanel::instance();
    QVERIFY(panel);
    auto* close = panel->findChild<QPushButton*>();
    QVERIFY(close);

    // Only the press: the program must end before any release.
    QTimer::singleShot(0, close, [close] { QTest::mousePress(close, Qt::LeftButton); });
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    guard.start(60000);
    // The guard leaves the loop with 99, so a button that does not quit fails this comparison and
    // does not hang the test.
    QCOMPARE(QApplication::exec(), 0);
    guard.stop();

    QTRY_VERIFY(!SelectDevPanel::instance());
    QVERIFY(!sys.config());
    for (QWidget* widget : QApplication::topLevelWidgets())
        QVERIFY2(!widget->isVisible(), qPrintable(widget->metaObject()->className()));
}

// The ratios are measured against 1169 x 750. Repeating the same size must not signal again, while
// 2338 x 750 gives 2.0 and 1.0, so the smaller ratio falls to 1.0.
void TestStartup::ratiosFromResize()
{
    SysManager sys;
    QCOMPARE(sys.widthRatio(), 1.0);
    QCOMPARE(sys.heightRatio(), 1.0);
    QCOMPARE(sys.minRatio(), 1.0);
    QSignalSpy spy(&sys, &SysManager::windowRatioChanged);

    // As the main window reports a resize to 2338 x 1500.
    const auto resizeTo = [&sys](int w, int h) {
        const double rw = w / 1169.0;
        const double rh = h / 750.0;
        sys.setWindowRatio(rw, rh, qMin(rw, rh));
    };
    resizeTo(2338, 1500);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(sys.widthRatio(), 2.0);
    QCOMPARE(sys.heightRatio(), 2.0);
    QCOMPARE(sys.minRatio(), 2.0);
    resizeTo(2338, 1500);
    QCOMPARE(spy.count(), 1);
    resizeTo(2338, 750);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(sys.minRatio(), 1.0);
}

void TestStartup::initAppliesLookOnce()
{
    SysManager sys;
    sys.init();
    ConfigManger* config = sys.config();
    QVERIFY(config);
    QCOMPARE(config->parent(), &sys);
    QCOMPARE(sys.baseFont().family(), QString::fromUtf8("微软雅黑"));
    QCOMPARE(sys.baseFont().pixelSize(), 14);
    QVERIFY(QMetaType::fromName("UCharBuffer").isValid());

    // Both style sheets, common first, joined into the application's sheet.
    const QString sheet = qApp->styleSheet();
    QVERIFY(sheet.contains("rgb(125, 54, 180)"));
    QVERIFY(sheet.contains("rgb(135, 4, 229)"));
    // indexOf() gives the first occurrence, so the check shows that the common sheet's QMenu rule
    // comes before the first mention of MainWindow. In a Qt style sheet the later of two equally
    // specific rules wins, so the order matters.
    QVERIFY(sheet.indexOf("QMenu") >= 0 && sheet.indexOf("MainWindow") > sheet.indexOf("QMenu"));

    // A second run builds nothing new.
    sys.init();
    QCOMPARE(sys.config(), config);
    QCOMPARE(sys.findChildren<ConfigManger*>().size(), 1);
}

void TestStartup::maximiseFillsTheScreenAndRestores()
{
    SysManager sys;
    sys.init();
    MainWindow* window = sys.window();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->size(), QSize(1198, 750));
    const QPoint normalPos = window->pos();
    // The spy starts only after the window is exposed, so the resize that showed it is not counted
    // and each click below must add exactly one signal.
    QSignalSpy spy(&sys, &SysManager::windowRatioChanged);
    auto* maximise = window->findChild<QPushButton*>(QStringLiteral("MaximizeButton"));
    QVERIFY(maximise);

    maximise->click();
    const QRect area = window->screen()->availableGeometry();
    QCOMPARE(window->size(), area.size());
    QVERIFY(maximise->isChecked());
    QCOMPARE(spy.count(), 1);
    QCOMPARE(sys.widthRatio(), area.width() / 1169.0);
    QCOMPARE(sys.heightRatio(), area.height() / 750.0);
    QCOMPARE(sys.minRatio(), qMin(area.width() / 1169.0, area.height() / 750.0));
    // Every text follows the ratios: the values shown in number fields and the channel numbers
    // of the link switches, also once the sheet is applied again after a click.
    const int valueSize = UiScale::font(11).pixelSize();
    const auto numberFields = window->findChildren<DoubleSpinBox*>(QStringLiteral("VolumeEdit"));
    QVERIFY(!numberFields.isEmpty());
    for (DoubleSpinBox* field : numberFields)
        QCOMPARE(field->findChild<QLineEdit*>()->font().pixelSize(), valueSize);
    auto* link = window->findChild<LinkSwitcher*>();
    QVERIFY(link);
    link->findChild<QPushButton*>(QStringLiteral("LinkButton"))->click();
    for (QLabel* number : link->findChildren<QLabel*>())
        QCOMPARE(number->font().pixelSize(), valueSize);

    maximise->click();
    QCOMPARE(window->size(), QSize(1198, 750));
    QCOMPARE(window->pos(), normalPos);
    QVERIFY(!maximise->isChecked());
    QCOMPARE(spy.count(), 2);
    // The normal window is wider than the 1169 the ratio is based on, so its width ratio is about
    // 1.025 and not 1.
    QCOMPARE(sys.widthRatio(), 1198 / 1169.0);
    QCOMPARE(sys.heightRatio(), 1.0);
}

TUVO_ISOLATED_TEST_MAIN(TestStartup)
#include "tst_startup.moc"
