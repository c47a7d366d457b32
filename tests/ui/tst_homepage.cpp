/*
 * Drives the home page's controls with set values, typed keys, mouse and wheel, and compares the
 * records that reach the virtual processor with what the controls show afterwards. The rig and the
 * settings are shared between cases: init() resets the rig and seeds the channels and volumes, and
 * a case may then change the image before showPage() builds the page, loads the values and empties
 * the recorder. From there a case picks its widgets, mostly by pair index and object name, acts on
 * them and reads the records back in order. cleanup() removes the page before the next case
 * begins.
 */
#include "common/IsolatedAppMain.h"
#include "common/ModelRig.h"
#include "model/ConfigManger.h"
#include "common/PointerEvents.h"
#include "model/OutputChannel.h"
#include "ui/GainConfigBox.h"
#include "ui/GainConfigPanel.h"
#include "ui/HomePage.h"
#include "ui/InputCfgPage.h"
#include "ui/LinkSwitcher.h"
#include "ui/VolumeBox.h"
#include "widgets/DoubleSpinBox.h"
#include "widgets/KeyControler.h"
#include "widgets/Slider.h"

#include <QLabel>
#include <QPushButton>
#include <QWheelEvent>
#include <QtTest>

#include <cmath>
#include <memory>

// The home page's per-channel rows and volume boxes driven as the user drives them: the
// channel value and volume records that reach the processor (bytes on the wire through the
// virtual processor) and what the controls then show.
class TestHomePage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void gainSliderMovesThePair_data();
    void gainSliderMovesThePair();
    void onSwitchOfALinkedPair();
    void phaseOfALinkedPair_data();
    void phaseOfALinkedPair();
    void delayEditMovesTheLinkedPartner_data();
    void delayEditMovesTheLinkedPartner();
    void typedNegativeGainReachesTheWire();
    void sliderDragSendsWhatTheFieldShows_data();
    void sliderDragSendsWhatTheFieldShows();
    void delaysShownAsDistances();
    void delayRowHidesTheGainControls();
    void aBoxShowsItsControlsWhenFirstShown();
    void pairsFollowTheModel_data();
    void pairsFollowTheModel();
    void inVolumeBarAndWheel();
    void outVolumeMute();
    void overlayCoversThePageForTheInputPage();

private:
    // Channel values straight into the image; nothing is sent.
    void setChannel(int chn, double gain, double delay, bool on = true, double phase = 0.0);
    void showPage();
    GainConfigBox* box(GainConfigPanel* panel, int index) const { return panel->boxes().at(index); }
    // Searches at any depth below w, and returns an empty list when nothing carries the name;
    // callers that take first() rely on the widget being there.
    template <typename T>
    QList<T*> named(QWidget* w, const char* name) const
    {
        return w->findChildren<T*>(QLatin1String(name));
    }
    // Returns the channel value records in the order they were sent, counted from the last time
    // the recorder was cleared. A second call in the same case therefore also holds the records of
    // the first.
    QList<wire::ChannelValueRecord> sentValues()
    {
        QList<wire::ChannelValueRecord> out;
        for (const RecordedReport& r : m_rig->sent(CmdSetChannelGain))
            out << r.as<wire::ChannelValueRecord>();
        return out;
    }
    // Clicks the link button, which toggles: a second call on the same pair unlinks it.
    void link(GainConfigBox* b)
    {
        QTest::mouseClick(b->linkSwitcher()->findChild<QPushButton*>("LinkButton"), Qt::LeftButton);
    }

    // The order of these members matters: the page is built on the rig's model and the settings,
    // and being declared last it is destroyed first.
    std::unique_ptr<ModelRig> m_rig;
    std::unique_ptr<ConfigManger> m_config;
    std::unique_ptr<HomePage> m_page;
};

void TestHomePage::initTestCase()
{
    m_rig = std::make_unique<ModelRig>(4, 6, true);
    QVERIFY(m_rig->waitLoaded());
    m_config = std::make_unique<ConfigManger>();
}

void TestHomePage::init()
{
    if (!m_rig) {   // a failed layout row left without the shared rig
        m_rig = std::make_unique<ModelRig>(4, 6, true);
        QVERIFY(m_rig->waitLoaded());
    }
    QVERIFY(m_rig->reset());
    // Six outputs, matching the rig: 0 dB, 0 ms, on and at 0°, so a case names only the values it
    // needs to differ.
    for (int c = 0; c < 6; ++c)
        setChannel(c, 0.0, 0.0);
    // The volume cases count on these start values, 60 % in and 50 % out, both switched on.
    m_rig->image().setVolumes(DspConfig::percentToDb(60), DspConfig::percentToDb(50), true, true);
}

void TestHomePage::cleanup()
{
    m_page.reset();
    QVERIFY(m_rig->drain());
}

void TestHomePage::setChannel(int chn, double gain, double delay, bool on, double phase)
{
    m_rig->image().setOutputGain(chn, gain);
    m_rig->image().setOutputDelay(chn, delay);
    m_rig->image().setOutputOn(chn, on);
    m_rig->image().setOutputPhase(chn, phase);
}

// Builds the page on the current image. The size is fixed, as the pointer cases depend on the
// geometry; the recorder is emptied last, so nothing sent while the page came up is counted as the
// user's doing.
void TestHomePage::showPage()
{
    m_page = std::make_unique<HomePage>(PageModel{*m_rig->data, *m_config, *m_rig->mementos});
    m_page->resize(969, 453);
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    m_page->gainMutePanel()->syncDisplay();
    m_page->delayPhasePanel()->syncDisplay();
    m_rig->backend.recorder().clear();
}

// ---- gain and mute row ----

void TestHomePage::gainSliderMovesThePair_data()
{
    QTest::addColumn<bool>("linked");
    QTest::addColumn<double>("gainB");
    QTest::addColumn<double>("moveTo");     // slider A, from -10
    QTest::addColumn<QList<float>>("sentA");
    QTest::addColumn<QList<float>>("sentB");
    QTest::addColumn<double>("shownB");

    // A moves from -10 to -5, a step of +5, and the partner follows by the same step: -20 becomes
    // -15.
    QTest::newRow("linked") << true << -20.0 << -5.0 << QList<float>{-5.0f} << QList<float>{-15.0f} << -15.0;
    // The step is -5 here; -38 would become -43 and is held at the lower limit of -40, so the
    // distance within the pair shrinks from 28 to 25 dB.
    QTest::newRow("linked, partner clamps") << true << -38.0 << -15.0 << QList<float>{-15.0f}
                                            << QList<float>{-40.0f} << -40.0;
    QTest::newRow("unlinked") << false << -20.0 << -5.0 << QList<float>{-5.0f} << QList<float>{} << -20.0;
}

void TestHomePage::gainSliderMovesThePair()
{
    QFETCH(bool, linked);
    QFETCH(double, gainB);
    QFETCH(double, moveTo);
    QFETCH(QList<float>, sentA);
    QFETCH(QList<float>, sentB);
    QFETCH(double, shownB);
    // Different delays on the two channels show that a gain change sends each channel's own delay
    // along unchanged.
    setChannel(0, -10.0, 1.0);
    setChannel(1, gainB, 2.0);
    showPage();
    GainConfigBox* pair = box(m_page->gainMutePanel(), 0);
    if (linked)
        link(pair);
    QCOMPARE(pair->linkSwitcher()->isLinked(), linked);

    named<Slider>(pair, "SliderA").first()->setValue(moveTo);

    QList<float> a, b;
    for (const wire::ChannelValueRecord& r : sentValues()) {
        QVERIFY(r.channel <= 1);
        (r.channel == 0 ? a : b) << r.gainDb;
        QCOMPARE(r.outputOn, 1.0f);
        QCOMPARE(r.delayMs, r.channel == 0 ? 1.0f : 2.0f);
    }
    QCOMPARE(a, sentA);
    QCOMPARE(b, sentB);
    QCOMPARE(named<DoubleSpinBox>(pair, "GainEditA").first()->value(), moveTo);
    QCOMPARE(named<DoubleSpinBox>(pair, "GainEditB").first()->value(), shownB);
    QCOMPARE(named<Slider>(pair, "SliderB").first()->value(), shownB);
    // Other pairs stay as they are.
    QCOMPARE(m_rig->ch(2)->gain(), 0.0);
}

// Uses the second pair, channels 2 and 3, with unequal gains: switching one off must switch both
// off, and each record has to keep its own channel's gain.
void TestHomePage::onSwitchOfALinkedPair()
{
    setChannel(2, -6.0, 0.0, true);
    setChannel(3, -12.0, 0.0, true);
    showPage();
    GainConfigBox* pair = box(m_page->gainMutePanel(), 1);
    link(pair);
    QList<QPushButton*> switches = named<QPushButton>(pair, "Switch");
    QCOMPARE(switches.size(), 2);
    QVERIFY(switches[0]->isChecked() && switches[1]->isChecked());

    QTest::mouseClick(switches[0], Qt::LeftButton);

    const QList<wire::ChannelValueRecord> sent = sentValues();
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent[0].channel, 2u);
    QCOMPARE(sent[0].gainDb, -6.0f);
    QCOMPARE(sent[0].outputOn, 0.0f);
    QCOMPARE(sent[1].channel, 3u);
    QCOMPARE(sent[1].gainDb, -12.0f);
    QCOMPARE(sent[1].outputOn, 0.0f);
    QVERIFY(!switches[1]->isChecked());
    QVERIFY(!m_rig->ch(3)->isOn());

    // Unlinked, the partner keeps its state.
    link(pair);
    // The pair is unlinked now, so this click turns channel 3 back on by itself; its record is the
    // third because the first two are still in the recorder.
    QTest::mouseClick(switches[1], Qt::LeftButton);
    const QList<wire::ChannelValueRecord> after = sentValues();
    QCOMPARE(after.size(), 3);
    QCOMPARE(after[2].channel, 3u);
    QCOMPARE(after[2].outputOn, 1.0f);
    QVERIFY(!switches[0]->isChecked());
}

// ---- delay and phase row ----

void TestHomePage::phaseOfALinkedPair_data()
{
    QTest::addColumn<bool>("linked");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("records");

    QTest::newRow("linked") << true << QStringList{"180°", "180°"} << 2;
    QTest::newRow("unlinked") << false << QStringList{"180°", "0°"} << 1;
}

// Looks at the third pair, channels 4 and 5. One click turns 0° into 180°, and it sends one record
// alone or two when the pair is linked, the lower channel first.
void TestHomePage::phaseOfALinkedPair()
{
    QFETCH(bool, linked);
    QFETCH(QStringList, texts);
    QFETCH(int, records);
    showPage();
    GainConfigBox* pair = box(m_page->delayPhasePanel(), 2);
    if (linked)
        link(pair);
    const QList<QPushButton*> phases = named<QPushButton>(pair, "Phase");
    QCOMPARE(phases[0]->text(), QStringLiteral("0°"));

    QTest::mouseClick(phases[0], Qt::LeftButton);

    const QList<wire::ChannelValueRecord> sent = sentValues();
    QCOMPARE(sent.size(), records);
    for (int i = 0; i < records; ++i) {
        QCOMPARE(sent[i].channel, quint32(4 + i));
        QCOMPARE(sent[i].phaseDeg, 180.0f);
    }
    QCOMPARE((QStringList{phases[0]->text(), phases[1]->text()}), texts);
}

void TestHomePage::delayEditMovesTheLinkedPartner_data()
{
    QTest::addColumn<bool>("linked");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<float>>("sent");   // channel 0, then channel 1 when sent

    // Typing 3.5 over 1.0 is a step of +2.5, so the partner goes from 2.0 to 4.5.
    QTest::newRow("linked") << true << "3.5" << QList<float>{3.5f, 4.5f};
    // A step of +8.5 would put the partner at 10.5; it stops at the limit of 10.
    QTest::newRow("linked, partner clamps") << true << "9.5" << QList<float>{9.5f, 10.0f};
    QTest::newRow("unlinked") << false << "3.5" << QList<float>{3.5f};
}

void TestHomePage::delayEditMovesTheLinkedPartner()
{
    QFETCH(bool, linked);
    QFETCH(QString, typed);
    QFETCH(QList<float>, sent);
    setChannel(0, -3.0, 1.0);
    setChannel(1, -4.0, 2.0);
    showPage();
    GainConfigBox* pair = box(m_page->delayPhasePanel(), 0);
    if (linked)
        link(pair);
    DoubleSpinBox* edit = named<DoubleSpinBox>(pair, "DelayEditA").first();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, typed);
    QTest::keyClick(edit, Qt::Key_Return);

    QList<float> delays;
    for (const wire::ChannelValueRecord& r : sentValues()) {
        // The list's length doubles as the expected channel number: 0 for the first record, 1 for
        // the second, so the order is checked along with the values.
        QCOMPARE(r.channel, quint32(delays.size()));
        QCOMPARE(r.gainDb, r.channel == 0 ? -3.0f : -4.0f);
        delays << r.delayMs;
    }
    QCOMPARE(delays, sent);
    QCOMPARE(float(named<Slider>(pair, "SliderB").first()->value()), sent.size() > 1 ? sent[1] : 2.0f);
}

// With a KeyControler attached to the page, keys typed into a field must still end up in that
// field, the minus sign included. The focus is checked again after typing, since a key handled
// elsewhere could have moved it.
void TestHomePage::typedNegativeGainReachesTheWire()
{
    showPage();
    KeyControler keys;
    keys.setMainWindow(m_page.get());
    DoubleSpinBox* field = named<DoubleSpinBox>(box(m_page->gainMutePanel(), 1), "GainEditA").first();
    field->setFocus();
    // Focus may arrive only with later events, so this waits for it before typing.
    QTRY_COMPARE(QApplication::focusWidget(), field);
    field->selectAll();
    QTest::keyClicks(field, "-3.5");
    QCOMPARE(QApplication::focusWidget(), field);
    QTest::keyClick(field, Qt::Key_Return);

    const QList<wire::ChannelValueRecord> sent = sentValues();
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent[0].channel, 2u);
    QCOMPARE(sent[0].gainDb, -3.5f);
    QCOMPARE(m_rig->image().outputGain(2), -3.5);
}

void TestHomePage::sliderDragSendsWhatTheFieldShows_data()
{
    QTest::addColumn<bool>("delays");
    QTest::addColumn<double>("step");
    QTest::newRow("gain, 0.1 dB") << false << 0.1;
    QTest::newRow("delay, 0.01 ms") << true << 0.01;
}

// Drags the handle upwards one pixel at a time and notes each new value of the field. The records
// sent must match these values one for one, and each must be a whole number of steps.
void TestHomePage::sliderDragSendsWhatTheFieldShows()
{
    QFETCH(bool, delays);
    QFETCH(double, step);
    setChannel(0, -23.0, 4.0);
    showPage();
    GainConfigBox* pair = box(delays ? m_page->delayPhasePanel() : m_page->gainMutePanel(), 0);
    Slider* slider = named<Slider>(pair, "SliderA").first();
    DoubleSpinBox* field = named<DoubleSpinBox>(pair, delays ? "DelayEditA" : "GainEditA").first();
    const QPoint grip = slider->handleRect().center();
    pointer::press(slider, grip);
    QList<double> shown;
    for (int dy = 1; dy <= 15; ++dy) {
        pointer::move(slider, grip - QPoint(0, dy));
        if (shown.isEmpty() || shown.last() != field->value())
            shown << field->value();
        // Lets the value go out before the next move; otherwise a later value could take its place
        // and the two lists would differ in length.
        QVERIFY(m_rig->drain());
    }
    pointer::release(slider, grip - QPoint(0, 15));

    const QList<wire::ChannelValueRecord> sent = sentValues();
    QVERIFY(sent.size() >= 4);
    QCOMPARE(sent.size(), shown.size());
    for (int i = 0; i < sent.size(); ++i) {
        const float value = delays ? sent[i].delayMs : sent[i].gainDb;
        QCOMPARE(value, float(shown[i]));
        // With a step of 0.1, -22.7 gives -227 and passes, while -22.75 gives -227.5 and is half a
        // step off. The tolerance covers the rounding of a float.
        const double steps = double(value) / step;
        QVERIFY2(std::abs(steps - std::round(steps)) < 1e-3, qPrintable(QString::number(value)));
    }
}

void TestHomePage::delaysShownAsDistances()
{
    const ConfigManger& config = *m_config;
    setChannel(0, 0.0, 2.0);
    setChannel(1, 0.0, 1.0);
    showPage();
    GainConfigPanel* panel = m_page->delayPhasePanel();
    QPushButton* unit = panel->unitSwitch();
    QVERIFY(unit->isVisible());
    QVERIFY(!m_page->gainMutePanel()->unitSwitch()->isVisible());
    QCOMPARE(unit->text(), QStringLiteral("ms"));
    DoubleSpinBox* a = named<DoubleSpinBox>(box(panel, 0), "DelayEditA").first();
    DoubleSpinBox* b = named<DoubleSpinBox>(box(panel, 0), "DelayEditB").first();
    QCOMPARE(a->value(), 2.0);

    // Shown as distances at 340 m/s; switching sends nothing.
    QTest::mouseClick(unit, Qt::LeftButton);
    QCOMPARE(unit->text(), QStringLiteral("cm"));
    // At 340 m/s one millisecond is 34 cm, so 2 ms reads 68 and 1 ms reads 34.
    QCOMPARE(a->value(), 68.0);
    QCOMPARE(b->value(), 34.0);
    QCOMPARE(m_rig->sentCount(), 0);
    QVERIFY(config.delayAsDistance(QStringLiteral("DelayPhase")));

    // A typed distance goes out as the nearest delay the processor takes: 1 m is 2.94 ms,
    // shown back as the 99.96 cm it is.
    a->setFocus();
    a->selectAll();
    QTest::keyClicks(a, "100");
    QTest::keyClick(a, Qt::Key_Return);
    QList<wire::ChannelValueRecord> sent = sentValues();
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent[0].channel, 0u);
    // 100 / 34 is 2.941, which becomes 2.94 in steps of 0.01 ms. The field's value then comes out
    // as 100.0, coarser than the delay behind it.
    QCOMPARE(sent[0].delayMs, 2.94f);
    QCOMPARE(a->value(), 100.0);

    // The next page starts in centimetres, and back in milliseconds the delay is as sent.
    m_page.reset();
    // The unit lives in the settings object, which outlives the page, so a new page takes it over.
    // The pointers into the old page are dead from here on; panel and a are fetched again before
    // use.
    showPage();
    panel = m_page->delayPhasePanel();
    a = named<DoubleSpinBox>(box(panel, 0), "DelayEditA").first();
    QCOMPARE(panel->unitSwitch()->text(), QStringLiteral("cm"));
    QCOMPARE(a->value(), 100.0);
    // Switching back also returns the shared settings to milliseconds for the cases that follow.
    QTest::mouseClick(panel->unitSwitch(), Qt::LeftButton);
    QCOMPARE(a->value(), 2.94);
    QVERIFY(!config.delayAsDistance(QStringLiteral("DelayPhase")));
    QCOMPARE(m_rig->sentCount(), 0);
}

void TestHomePage::delayRowHidesTheGainControls()
{
    showPage();
    GainConfigBox* delays = box(m_page->delayPhasePanel(), 0);
    GainConfigBox* gains = box(m_page->gainMutePanel(), 0);
    for (const char* name : {"GainEditA", "GainEditB", "Switch"}) {
        for (QWidget* w : named<QWidget>(delays, name))
            QVERIFY2(!w->isVisible(), name);
    }
    for (const char* name : {"DelayEditA", "DelayEditB", "Phase"}) {
        for (QWidget* w : named<QWidget>(delays, name))
            QVERIFY2(w->isVisible(), name);
        for (QWidget* w : named<QWidget>(gains, name))
            QVERIFY2(!w->isVisible(), name);
    }
    // SliderA exists in both rows under one name, but its range follows the row: delays end at 10
    // and gains begin at -40, the limits at which the linked partners stop in the cases above.
    QCOMPARE(named<Slider>(delays, "SliderA").first()->maximum(), 10.0);
    QCOMPARE(named<Slider>(gains, "SliderA").first()->minimum(), -40.0);
    QVERIFY(m_page->delayPhasePanel()->findChild<QLabel*>("m_pPhaseLabel")->isVisible());
    QVERIFY(!m_page->delayPhasePanel()->findChild<QLabel*>("m_pMuteLabel")->isVisible());
    QVERIFY(m_page->gainMutePanel()->findChild<QLabel*>("m_pMuteLabel")->isVisible());
}

// A box the model leaves hidden gets its controls when it is first shown, in its panel's mode;
// a box no panel gave a mode shows every control.
void TestHomePage::aBoxShowsItsControlsWhenFirstShown()
{
    showPage();
    GainConfigBox* spare = box(m_page->delayPhasePanel(), 4); // six outputs: three pairs
    QVERIFY(!spare->isVisible());
    spare->show();
    for (const char* name : {"DelayEditA", "DelayEditB", "Phase", "SliderA", "SliderB"}) {
        const QList<QWidget*> found = named<QWidget>(spare, name);
        // The list is checked first, because the loop below would pass unnoticed if no widget had
        // the name.
        QVERIFY2(!found.isEmpty(), name);
        for (QWidget* w : found)
            QVERIFY2(w->isVisible(), name);
    }
    for (const char* name : {"GainEditA", "GainEditB", "Switch"}) {
        for (QWidget* w : named<QWidget>(spare, name))
            QVERIFY2(!w->isVisible(), name);
    }

    GainConfigBox all(*m_rig->data);
    all.show();
    QVERIFY(QTest::qWaitForWindowExposed(&all));
    QCOMPARE(all.mode(), int(GainConfigBox::AllControls));
    for (const char* name : {"GainEditA", "GainEditB", "DelayEditA", "DelayEditB", "Switch", "Phase"}) {
        const QList<QWidget*> found = named<QWidget>(&all, name);
        QVERIFY2(!found.isEmpty(), name);
        for (QWidget* w : found)
            QVERIFY2(w->isVisible(), name);
    }
}

// ---- layouts ----

void TestHomePage::pairsFollowTheModel_data()
{
    QTest::addColumn<int>("inputs");
    QTest::addColumn<int>("outputs");
    QTest::addColumn<QStringList>("pairs");

    QTest::newRow("6 outputs") << 4 << 6 << QStringList{"1/2", "3/4", "5/6"};
    QTest::newRow("8 outputs") << 6 << 8 << QStringList{"1/2", "3/4", "5/6", "7/8"};
    QTest::newRow("10 outputs") << 6 << 10 << QStringList{"1/2", "3/4", "5/6", "7/8", "9/10"};
    QTest::newRow("12 outputs") << 8 << 12 << QStringList{"1/2", "3/4", "5/6", "7/8", "9/10", "11/12"};
}

// Other output counts need another model, so the case runs on a rig of its own. The inner block
// ends that rig and its page before the shared one is built again; page is declared after rig and
// so goes first.
void TestHomePage::pairsFollowTheModel()
{
    QFETCH(int, inputs);
    QFETCH(int, outputs);
    QFETCH(QStringList, pairs);
    // A model of its own, without a processor; the shared rig comes back afterwards.
    m_rig.reset();
    {
        ModelRig rig(inputs, outputs, false);
        HomePage page(PageModel{*rig.data, *m_config, *rig.mementos});
        page.resize(969, 453);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        for (GainConfigPanel* panel : {page.gainMutePanel(), page.delayPhasePanel()}) {
            QStringList shown;
            for (GainConfigBox* b : panel->boxes()) {
                // Boxes beyond the model's outputs exist but stay hidden, as with the fifth box of
                // a six-output model.
                if (!b->isVisible())
                    continue;
                const QList<QLabel*> labels = b->linkSwitcher()->findChildren<QLabel*>();
                shown << labels[0]->text() + "/" + labels[1]->text();
                QVERIFY(b->width() > 0);
            }
            QCOMPARE(shown, pairs);
        }
    }
    m_rig = std::make_unique<ModelRig>(4, 6, true);
    QVERIFY(m_rig->waitLoaded());
}

// ---- volumes ----

void TestHomePage::inVolumeBarAndWheel()
{
    showPage();
    VolumeBox* in = m_page->inVolumeBox();
    auto* edit = in->findChild<DoubleSpinBox*>();
    QCOMPARE(edit->value(), 60.0);
    QCOMPARE(in->findChild<QLabel*>()->text(), QStringLiteral("IN VOL"));
    const QRect bar = in->barRect();
    const int y = bar.center().y();
    // Pressed in the middle, then dragged 40 pixels past the left end: the value stops at 0 and
    // does not go below.
    pointer::press(in, QPoint(bar.left() + bar.width() / 2, y));
    pointer::move(in, QPoint(bar.left() - 40, y));
    pointer::release(in, QPoint(bar.left() - 40, y));
    QCOMPARE(edit->value(), 0.0);
    // The drag's last value goes out before the wheel's, which would otherwise take its place.
    QVERIFY(m_rig->drain());

    const QPointF at(bar.center());
    QWheelEvent wheel(at, in->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(in, &wheel);
    QCOMPARE(edit->value(), 1.0);

    const QList<RecordedReport> sent = m_rig->sent(CmdSetInputVolume);
    // The drag may send values in between, so just a minimum is required and the last two records
    // are looked at.
    QVERIFY(sent.size() >= 2);
    // The drag ends at 0 %, the notch raises it to 1 %; the output volume rides along unchanged.
    const auto beforeWheel = sent[sent.size() - 2].as<wire::VolumeRecord>();
    const auto last = sent.last().as<wire::VolumeRecord>();
    QCOMPARE(beforeWheel.inputDb, float(DspConfig::percentToDb(0)));
    QCOMPARE(last.inputDb, float(DspConfig::percentToDb(1)));
    QCOMPARE(last.outputDb, float(DspConfig::percentToDb(50)));
    QCOMPARE(last.inputOn, 1.0f);
    QCOMPARE(m_rig->sent(CmdSetOutputVolume).size(), 0);
    QCOMPARE(m_rig->data->inVolume(), 1);
}

// Checking the button mutes: the record has outputOn at 0, while the level stays at the seeded 50
// % and the input side stays on.
void TestHomePage::outVolumeMute()
{
    showPage();
    VolumeBox* out = m_page->outVolumeBox();
    auto* mute = out->findChild<QPushButton*>();
    QVERIFY(!mute->isChecked());
    QTest::mouseClick(mute, Qt::LeftButton);

    const QList<RecordedReport> sent = m_rig->sent(CmdSetOutputVolume);
    QCOMPARE(sent.size(), 1);
    const auto rec = sent[0].as<wire::VolumeRecord>();
    QCOMPARE(rec.outputOn, 0.0f);
    QCOMPARE(rec.outputDb, float(DspConfig::percentToDb(50)));
    QCOMPARE(rec.inputOn, 1.0f);
    QCOMPARE(out->findChild<QLabel*>()->text(), QStringLiteral("OUT VOL"));
}

// Page type 3 brings the overlay up and type 2 takes it away. While up it has to start at the top
// edge and reach at least the page's right edge.
void TestHomePage::overlayCoversThePageForTheInputPage()
{
    showPage();
    QFrame* overlay = m_page->inputOverlay();
    QCOMPARE(overlay->objectName(), QStringLiteral("InputCfgPage"));
    QVERIFY(!overlay->isVisible());
    m_page->setPageType(3);
    QVERIFY(overlay->isVisible());
    QCOMPARE(overlay->geometry().top(), 0);
    QVERIFY(overlay->geometry().right() >= m_page->rect().right());
    m_page->setPageType(2);
    QVERIFY(!overlay->isVisible());
}

TUVO_ISOLATED_TEST_MAIN(TestHomePage)
#include "tst_homepage.moc"
