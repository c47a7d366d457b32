#include "ui/DialogSceneUi.h"
#include "widgets/Dialog.h"
#include "widgets/DoubleSpinBox.h"
#include "widgets/KeyControler.h"
#include "widgets/OptionDialog.h"
#include "widgets/Slider.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

// The application-wide keyboard filter on a window of controls: which keys move the focus,
// where it goes, and which keys still reach the focused control.
class TestKeyControler : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void navigationKeysMoveTheFocus_data();
    void navigationKeysMoveTheFocus();
    void upAndDownReachTheControl();
    void numberFieldWithoutNegativesNeverSeesNavigationKeys();
    void minusTypesASignWhereTheFieldTakesNegatives();
    void textTypedIntoTheFolderDialogArrivesWhole();
    void keysInADialogStayInTheDialog();
    void choice_data();
    void choice();
    void onlyVisibleListedClassesAreCandidates();
    void withNothingInTheDirectionTheFocusStillMoves();

private:
    // A navigable control of the given class name whose centre sits at offset (dx, dy) from
    // the centre of the origin control.
    QWidget* place(const QString& kind, int dx, int dy);
    QWidget* origin() const { return m_origin; }

    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<KeyControler> m_filter;
    QWidget* m_origin = nullptr;
};

namespace {

constexpr int kSide = 21;                  // every control is 21 x 21, centre at +10
const QPoint kOriginCentre(400, 300);

} // namespace

QWidget* TestKeyControler::place(const QString& kind, int dx, int dy)
{
    QWidget* widget = nullptr;
    if (kind == QLatin1String("Slider"))
        widget = new Slider(m_window.get());
    else if (kind == QLatin1String("DoubleSpinBox"))
        widget = new DoubleSpinBox(m_window.get());
    else if (kind == QLatin1String("QLineEdit"))
        widget = new QLineEdit(m_window.get());
    else
        widget = new QPushButton(m_window.get());
    widget->setObjectName(QStringLiteral("%1,%2").arg(dx).arg(dy));
    widget->setGeometry(kOriginCentre.x() + dx - 10, kOriginCentre.y() + dy - 10, kSide, kSide);
    widget->show();
    return widget;
}

void TestKeyControler::init()
{
    m_window = std::make_unique<QWidget>();
    m_window->resize(800, 600);
    m_origin = place(QStringLiteral("Slider"), 0, 0);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_window->activateWindow();
    m_origin->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), m_origin);
    m_filter = std::make_unique<KeyControler>();
}

void TestKeyControler::cleanup()
{
    m_filter.reset();
    m_window.reset();
}

void TestKeyControler::navigationKeysMoveTheFocus_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("target");
    QTest::newRow("+ goes up") << int(Qt::Key_Plus) << "0,-50";
    QTest::newRow("= goes up") << int(Qt::Key_Equal) << "0,-50";
    QTest::newRow("Page Up goes up") << int(Qt::Key_PageUp) << "0,-50";
    QTest::newRow("- goes down") << int(Qt::Key_Minus) << "0,50";
    QTest::newRow("Page Down goes down") << int(Qt::Key_PageDown) << "0,50";
    QTest::newRow("Left") << int(Qt::Key_Left) << "-60,0";
    QTest::newRow("Right") << int(Qt::Key_Right) << "60,0";
}

void TestKeyControler::navigationKeysMoveTheFocus()
{
    QFETCH(int, key);
    QFETCH(QString, target);
    // A cross of sliders and fields about the origin, with farther ones behind them.
    for (const QPoint& p : {QPoint(0, -50), QPoint(0, -120), QPoint(0, 50), QPoint(0, 130),
                            QPoint(-60, 0), QPoint(-150, 0), QPoint(60, 0), QPoint(140, 0)})
        place(p.x() % 2 == 0 && p.y() > 0 ? QStringLiteral("DoubleSpinBox") : QStringLiteral("Slider"), p.x(), p.y());
    auto* slider = static_cast<Slider*>(origin());
    slider->setValue(50);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QCOMPARE(QApplication::focusWidget()->objectName(), target);
    QCOMPARE(slider->value(), 50.0);   // the key never reached the slider
}

void TestKeyControler::upAndDownReachTheControl()
{
    place(QStringLiteral("Slider"), 0, -50);
    place(QStringLiteral("Slider"), 0, 50);
    auto* slider = static_cast<Slider*>(origin());
    slider->setValue(50);
    QTest::keyClick(slider, Qt::Key_Up);
    QCOMPARE(slider->value(), 51.0);
    QTest::keyClick(slider, Qt::Key_Down);
    QTest::keyClick(slider, Qt::Key_Down);
    QCOMPARE(slider->value(), 49.0);
    QCOMPARE(QApplication::focusWidget(), origin());
}

void TestKeyControler::numberFieldWithoutNegativesNeverSeesNavigationKeys()
{
    auto* field = static_cast<DoubleSpinBox*>(place(QStringLiteral("DoubleSpinBox"), 0, -50));
    field->setRange(0, 100);
    field->setValue(5);
    field->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), field);

    // Minus: focus goes down to the slider, the field keeps its value and its text.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Minus);
    QCOMPARE(QApplication::focusWidget(), origin());
    QCOMPARE(field->value(), 5.0);
    QCOMPARE(field->text(), QStringLiteral("5.0"));
    // Down reaches the field and steps it.
    field->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), field);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(field->value(), 4.0);
}

void TestKeyControler::minusTypesASignWhereTheFieldTakesNegatives()
{
    auto* field = static_cast<DoubleSpinBox*>(place(QStringLiteral("DoubleSpinBox"), 0, -50));
    field->setRange(-40, 0);
    field->setValue(0);
    QSignalSpy committed(field, &QDoubleSpinBox::valueChanged);
    // Reached with "+" from the slider below, the field's text is selected: typing replaces it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Plus);
    QCOMPARE(QApplication::focusWidget(), field);
    QTest::keyClicks(field, "-3.5");
    QCOMPARE(QApplication::focusWidget(), field);
    QCOMPARE(field->text(), QStringLiteral("-3.5"));
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(field->value(), -3.5);
    QCOMPARE(committed.count(), 1);
    // Page Down still moves on.
    QTest::keyClick(field, Qt::Key_PageDown);
    QCOMPARE(QApplication::focusWidget(), origin());
    QCOMPARE(field->value(), -3.5);
}

void TestKeyControler::textTypedIntoTheFolderDialogArrivesWhole()
{
    // The navigator serves the main window; the folder dialog opened over it gets every key.
    m_filter->setMainWindow(m_window.get());
    QTemporaryDir base;
    QVERIFY(QDir(base.path()).mkpath(QStringLiteral("cars/a-b+c=d")));
    const QString wanted = QDir(base.path()).filePath(QStringLiteral("cars/a-b+c=d"));

    QString typed;
    QTimer::singleShot(0, this, [&] {
        QTRY_VERIFY(qobject_cast<QFileDialog*>(QApplication::activeModalWidget()));
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), name);
        name->clear();
        // Typed with "+" left out, then put in its place with the cursor keys.
        QTest::keyClicks(name, base.path() + QStringLiteral("/cars/a-bc=d"));
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(name, Qt::Key_Left);
        QTest::keyClick(name, Qt::Key_Right);
        QTest::keyClicks(name, QStringLiteral("+"));
        QTest::keyClick(name, Qt::Key_PageDown);
        typed = name->text();
        QTest::keyClick(name, Qt::Key_Return);
    });
    DialogSceneUi dialogs;
    const QString chosen = dialogs.askDirectory(QStringLiteral("Folder"));
    QCOMPARE(typed, wanted);
    QCOMPARE(QDir::cleanPath(chosen), wanted);
}

void TestKeyControler::keysInADialogStayInTheDialog()
{
    // Our own question dialog over the main window: the navigation keys pressed on its buttons
    // move nothing in the window behind it.
    m_filter->setMainWindow(m_window.get());
    place(QStringLiteral("Slider"), 0, 50);
    QWidget* before = QApplication::focusWidget();
    bool answered = false;
    QTimer::singleShot(0, this, [&] {
        QTRY_VERIFY(qobject_cast<Dialog*>(QApplication::activeModalWidget()));
        QWidget* modal = QApplication::activeModalWidget();
        for (int key : {Qt::Key_Minus, Qt::Key_PageDown, Qt::Key_Left, Qt::Key_Right, Qt::Key_Plus})
            QTest::keyClick(modal, Qt::Key(key));
        answered = true;
        qobject_cast<Dialog*>(modal)->closeDialog(1);
    });
    QVERIFY(!OptionDialog::confirm(QStringLiteral("Continue?")));
    QVERIFY(answered);
    QCOMPARE(m_window->focusWidget(), before);
}

void TestKeyControler::choice_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QList<QPoint>>("candidates");
    QTest::addColumn<QString>("target");
    // Sideways, a candidate more in line wins when it is less than three times as far.
    QTest::newRow("right: in line and not too far") << int(Qt::Key_Right)
        << QList<QPoint>{{10, 40}, {30, 0}} << "30,0";
    QTest::newRow("right: in line but three times as far") << int(Qt::Key_Right)
        << QList<QPoint>{{10, 5}, {50, 0}} << "10,5";
    QTest::newRow("right: nearest first") << int(Qt::Key_Right)
        << QList<QPoint>{{80, 0}, {40, 0}} << "40,0";
    QTest::newRow("right: equal step, smaller dy") << int(Qt::Key_Right)
        << QList<QPoint>{{40, 30}, {40, -30}} << "40,-30";
    QTest::newRow("left: closest to zero first") << int(Qt::Key_Left)
        << QList<QPoint>{{-80, 0}, {-40, 0}} << "-40,0";
    QTest::newRow("left: in line wins") << int(Qt::Key_Left)
        << QList<QPoint>{{-20, 30}, {-70, 0}} << "-70,0";
    // Up and down: the smallest |dx| + |dy| along the direction.
    QTest::newRow("down: shorter way wins") << int(Qt::Key_Minus)
        << QList<QPoint>{{100, 10}, {0, 40}} << "0,40";
    QTest::newRow("down: nearest row when shortest") << int(Qt::Key_Minus)
        << QList<QPoint>{{10, 20}, {0, 40}} << "10,20";
    QTest::newRow("up: equal distance keeps the first") << int(Qt::Key_Plus)
        << QList<QPoint>{{-20, -30}, {0, -50}} << "-20,-30";
    QTest::newRow("up: equal dy, smaller dx first") << int(Qt::Key_Plus)
        << QList<QPoint>{{30, -40}, {-30, -40}} << "-30,-40";
    QTest::newRow("up: below is no candidate") << int(Qt::Key_Plus)
        << QList<QPoint>{{0, 20}, {200, -10}} << "200,-10";
}

void TestKeyControler::choice()
{
    QFETCH(int, key);
    QFETCH(QList<QPoint>, candidates);
    for (const QPoint& p : candidates)
        place(QStringLiteral("Slider"), p.x(), p.y());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QTEST(QApplication::focusWidget()->objectName(), "target");
}

void TestKeyControler::onlyVisibleListedClassesAreCandidates()
{
    place(QStringLiteral("QLineEdit"), 0, -20);          // not a listed class
    place(QStringLiteral("Slider"), 0, -30)->hide();     // hidden
    place(QStringLiteral("QPushButton"), 0, -90);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("0,-90"));
}

void TestKeyControler::withNothingInTheDirectionTheFocusStillMoves()
{
    // Nothing to the right: the focus goes to the first of the ordered list. Two candidates
    // at the same dx are exchanged so that the smaller dy comes first.
    place(QStringLiteral("Slider"), -40, 50);
    place(QStringLiteral("Slider"), -40, -20);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("-40,-20"));
}

QTEST_MAIN(TestKeyControler)
#include "tst_keycontroler.moc"
