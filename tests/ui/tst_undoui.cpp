/*
 * Drives undo and redo as a user would, by button clicks, key presses and synthetic mouse drags,
 * and checks the outcome in the data model, in the button tips and, after the drags, in the
 * virtual processor's bytes. The model rig, the configuration and the history are made once and
 * shared by the tests, while init() resets the model, clears the history and builds a new window
 * for each run. Edits go through the data model or the display and become steps in the history,
 * which the key and drag tests close with flush() before counting them.
 */
#include "common/IsolatedAppMain.h"
#include "common/ModelRig.h"
#include "eq/EQDisplayPanel.h"
#include "eq/ResponseMath.h"
#include "model/ConfigManger.h"
#include "model/OutputChannel.h"
#include "model/history/EditHistory.h"
#include "ui/TitleBar.h"
#include "ui/UndoButtons.h"
#include "ui/UndoKeys.h"

#include <QBoxLayout>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QTranslator>
#include <QtTest>

// The page bar's undo and redo buttons, the window's keys and mouse presses, against the
// virtual processor: what the buttons say, and what a drag on the response display becomes.
class TestUndoUi : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void buttonsNameTheStep_data();
    void buttonsNameTheStep();
    void keysReachTheHistoryFromANumberField();
    void dragsOnTheDisplayAreStepsEach();

private:
    void drag(QWidget* w, QPointF from, QPointF to, int moves);
    QPointF markerAt(int chn, int band) const;

    // Declaration order matters: members are destroyed in reverse, so the window goes first, then
    // the history and the configuration, and last the rig whose data they were given.
    std::unique_ptr<ModelRig> m_rig;
    std::unique_ptr<ConfigManger> m_config;
    std::unique_ptr<EditHistory> m_history;
    // The window: the page bar above a number field and the response display.
    std::unique_ptr<QWidget> m_window;
    // These three belong to m_window as child widgets, so they dangle from cleanup() until the
    // next init() and must not be deleted here.
    TitleBar* m_bar = nullptr;
    QDoubleSpinBox* m_field = nullptr;
    EQDisplayPanel* m_display = nullptr;
};

void TestUndoUi::initTestCase()
{
    m_rig = std::make_unique<ModelRig>(4, 6, true);
    QVERIFY(m_rig->waitLoaded());
    m_config = std::make_unique<ConfigManger>();
    m_config->attach(m_rig->data.get());
    m_history = std::make_unique<EditHistory>(m_rig->data.get());
}

// Qt Test calls this before each test function and again before each data row, so the English and
// Chinese rows both start with an empty history.
void TestUndoUi::init()
{
    QVERIFY(m_rig->reset());
    const UCharBuffer image = m_rig->image().bytes();
    // The processor is given the model's own bytes, so both sides start equal. The drag test
    // relies on this when it compares the processor with the image taken from the model.
    m_rig->backend.withProcessor([&image](VirtualProcessor& p) { p.config().assign(image); });
    // Cleared after the reset, since the tests expect exact step counts from zero.
    m_history->clear();
    // setBandGain() takes no channel and acts on this selection, which the tests read back as
    // channel 2. Indices count from zero and the texts from one, so channel 2, band 11 reads "CH3
    // band 12".
    m_rig->data->setSelectedChannel(m_rig->ch(2));
    m_rig->data->setEqChannels({m_rig->ch(2)});

    m_window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(m_window.get());
    m_bar = new TitleBar(PageModel{*m_rig->data, *m_config, *m_rig->mementos}, *m_history, nullptr, m_window.get());
    m_field = new QDoubleSpinBox(m_window.get());
    m_display = new EQDisplayPanel(*m_rig->data, *m_config, m_window.get());
    m_display->setMinimumSize(900, 300);
    m_display->setSwitchesState({false, false, true, false, false, false});
    layout->addWidget(m_bar);
    layout->addWidget(m_field);
    layout->addWidget(m_display, 1);
    new UndoKeys(*m_history, m_window.get());
    m_window->resize(1000, 480);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_rig->backend.recorder().clear();
}

void TestUndoUi::cleanup()
{
    // The window goes while the model and history it refers to still exist; the rig is drained
    // afterwards, so pending traffic does not run into the next test.
    m_window.reset();
    QVERIFY(m_rig->drain());
}

void TestUndoUi::buttonsNameTheStep_data()
{
    QTest::addColumn<QString>("catalogue");
    // Four texts by index: 0 and 1 are the tips with nothing to undo or redo, 2 and 3 those that
    // name the step.
    QTest::addColumn<QStringList>("tips");   // none, undo, redo
    QTest::newRow("English") << QString()
                             << QStringList{"Nothing to undo", "Nothing to redo", "Undo: CH3 band 12 gain",
                                            "Redo: CH3 band 12 gain"};
    QTest::newRow("Chinese") << ":/language/lang_zh_cn.qm"
                             << QStringList{QString::fromUtf8("没有可撤销的操作"), QString::fromUtf8("没有可重做的操作"),
                                            QString::fromUtf8("撤销：CH3 频段12 增益"),
                                            QString::fromUtf8("重做：CH3 频段12 增益")};
}

void TestUndoUi::buttonsNameTheStep()
{
    QFETCH(QString, catalogue);
    QFETCH(QStringList, tips);
    QTranslator translator;
    // The English row has no catalogue, so nothing is installed and the source texts are expected.
    if (!catalogue.isEmpty()) {
        QVERIFY(translator.load(catalogue));
        QCoreApplication::installTranslator(&translator);
    }
    auto* undo = m_bar->findChild<QPushButton*>(QStringLiteral("Undo"));
    auto* redo = m_bar->findChild<QPushButton*>(QStringLiteral("Redo"));
    QVERIFY(undo && redo);
    QVERIFY(!undo->isEnabled() && !redo->isEnabled());
    // The language change reaches the widgets as a posted event.
    QTRY_COMPARE(undo->toolTip(), tips[0]);
    QCOMPARE(redo->toolTip(), tips[1]);

    m_rig->data->setBandGain(11, 4.5);
    // Polled, because the button may follow the edit only after a turn of the event loop. The
    // checks after the clicks do not poll: a click must have changed model and buttons by the time
    // it returns.
    QTRY_VERIFY(undo->isEnabled());
    QCOMPARE(undo->toolTip(), tips[2]);
    QVERIFY(!redo->isEnabled());

    QTest::mouseClick(undo, Qt::LeftButton);
    QCOMPARE(m_rig->data->bandGain(2, 11), 0.0);
    QVERIFY(!undo->isEnabled());
    QVERIFY(redo->isEnabled());
    QCOMPARE(redo->toolTip(), tips[3]);
    QCOMPARE(undo->toolTip(), tips[0]);

    QTest::mouseClick(redo, Qt::LeftButton);
    QCOMPARE(m_rig->data->bandGain(2, 11), 4.5);
    QCOMPARE(undo->toolTip(), tips[2]);
    QCOMPARE(redo->toolTip(), tips[1]);
    QCoreApplication::removeTranslator(&translator);
}

void TestUndoUi::keysReachTheHistoryFromANumberField()
{
    DataManager* dm = m_rig->data.get();
    const double gain = dm->outputGain(0);
    // The field has text of its own to take back; the keys go past it to the history.
    m_window->activateWindow();
    m_field->setFocus();
    QTRY_VERIFY(m_field->hasFocus());
    m_field->selectAll();
    // Typing over the selection gives the field an undo stack of its own, which would compete for
    // Ctrl+Z.
    QTest::keyClicks(m_field, "5");
    const QString typed = m_field->text();
    dm->setOutputGain(0, -6.0, true);
    m_history->flush();

    QTest::keyClick(m_field, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(dm->outputGain(0), gain);
    // Redo has two shortcuts, Ctrl+Shift+Z here and Ctrl+Y below, with an undo between them so
    // that both have something to redo.
    QTest::keyClick(m_field, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(dm->outputGain(0), -6.0);
    QTest::keyClick(m_field, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(dm->outputGain(0), gain);
    QTest::keyClick(m_field, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(dm->outputGain(0), -6.0);
    // The unchanged text shows that the field's own undo did not run as well. The count of 1 shows
    // that undoing and redoing add no steps.
    QCOMPARE(m_field->text(), typed);
    QCOMPARE(m_history->count(), 1);
}

// Works out where a band's marker sits from its current frequency and gain, so it must be asked
// again after a drag has moved the band.
QPointF TestUndoUi::markerAt(int chn, int band) const
{
    const response::Geometry& g = m_display->plotGeometry();
    const OutputChannel* c = m_rig->ch(chn);
    return QPointF(g.column(c->bandFrequency(band)), g.row(c->bandGain(band)));
}

void TestUndoUi::drag(QWidget* w, QPointF from, QPointF to, int moves)
{
    QMouseEvent press(QEvent::MouseButtonPress, from, w->mapToGlobal(from), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    for (int i = 1; i <= moves; ++i) {
        // Equal steps that end exactly on the target: for an offset of (60, -50) in 50 moves, the
        // first lands at (1.2, -1) and the last at (60, -50).
        const QPointF at = from + (to - from) * double(i) / moves;
        // A move names no button as its cause but reports the left one as held; the release below
        // does the opposite.
        QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &move);
        // Each move comes in its own turn of the event loop, as from a real mouse.
        QCoreApplication::processEvents();
    }
    QMouseEvent release(QEvent::MouseButtonRelease, to, w->mapToGlobal(to), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &release);
    QCoreApplication::processEvents();
}

void TestUndoUi::dragsOnTheDisplayAreStepsEach()
{
    const UCharBuffer start = m_rig->image().bytes();
    const QPointF from = markerAt(2, 11);
    // Screen y grows downwards, so -50 drags the marker up and raises the gain, while +60 raises
    // the frequency.
    drag(m_display, from, from + QPointF(60, -50), 50);
    const int firstFreq = m_rig->data->bandFrequency(2, 11);
    const double firstGain = m_rig->data->bandGain(2, 11);
    QVERIFY(firstGain > 0.0);
    m_history->flush();
    QCOMPARE(m_history->count(), 1);
    // The text names the band alone, without "gain", as the drag changed both frequency and gain.
    QCOMPARE(m_history->undoText(), QStringLiteral("CH3 band 12"));

    // The same band again: the press starts a step of its own.
    const QPointF second = markerAt(2, 11);
    drag(m_display, second, second + QPointF(40, 40), 50);
    m_history->flush();
    QCOMPARE(m_history->count(), 2);

    // The first undo must stop at the values between the two drags; only the second returns to the
    // starting bytes.
    m_history->undo();
    QCOMPARE(m_rig->data->bandFrequency(2, 11), firstFreq);
    QCOMPARE(m_rig->data->bandGain(2, 11), firstGain);
    m_history->undo();
    QVERIFY(m_rig->image().bytes() == start);
    // The processor's bytes are compared only after the drain, when the writes caused by the undo
    // have gone out.
    QVERIFY(m_rig->drain());
    QVERIFY(m_rig->backend.configBytes() == start);
}

TUVO_ISOLATED_TEST_MAIN(TestUndoUi)
#include "tst_undoui.moc"
