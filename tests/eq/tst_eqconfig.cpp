/*
 * Clicks, drags and types in the band editor, the bypass buttons and the display switches, then
 * checks both the records on the wire and the state of the widgets. The ten-channel rig and the
 * settings object last for the whole run, while init() resets them, edits channel 0 alone and
 * builds new widgets for each test. It clears the recorder at the end, so bandsSent() and
 * bypassesSent() return what the test itself caused, added up since the last clear. The last test
 * replaces the rig with a six-channel one, so no test that needs ten channels can follow it.
 */
#include "common/IsolatedAppMain.h"
#include "common/ModelRig.h"
#include "common/PointerEvents.h"
#include "device/WireRecords.h"
#include "eq/ChannelColor.h"
#include "eq/EQConfigPanel.h"
#include "eq/EQSlider.h"
#include "eq/EQWaveControler.h"
#include "eq/WaveSwitchBox.h"
#include "eq/WaveSwitchButton.h"
#include "model/ConfigManger.h"
#include "model/OutputChannel.h"
#include "widgets/DoubleSpinBox.h"
#include "widgets/Slider.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTranslator>
#include <QtTest>

#include <cmath>

// The band editor, the bypass buttons and the display switches against the virtual processor:
// what the user's clicks, drags and typing put on the wire, and what the widgets show after.
class TestEqConfig : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void stripsStartOnThirdOctaves();
    void qTypedBelowTheLimitIsRaised();
    void sliderDragSendsWhatTheFieldShows();
    void gainTypedMovesLinkedChannels();
    void frequencyTyped();
    void refreshSendsNothing();
    void geqGreysFrequencyAndQ();
    void modeButtonsStoreTheSetting();
    void channelBypassButton();
    void masterBypass();
    void mixedBypassKeepsTheMasterState_data();
    void mixedBypassKeepsTheMasterState();
    void resetClearsTheEditedChannels();
    void switchesFollowTheEditedChannels();
    void checkedSwitchShowsTheChannelColour();
    void chineseTexts();
    void sixOutputModelShowsSixSwitches();   // rebuilds the rig: keep last

private:
    // Selects sel and edits sel plus others together.
    void edit(int sel, const QList<int>& others = {});
    // Types text into a field and commits it with Enter.
    static void type(DoubleSpinBox* field, const QString& text);
    // A negative band, the default, returns the records of all bands.
    QList<wire::BandRecord> bandsSent(int band = -1);
    QList<wire::ChannelValueRecord> bypassesSent();

    std::unique_ptr<ModelRig> m_rig;
    std::unique_ptr<ConfigManger> m_config;
    std::unique_ptr<QWidget> m_window;
    // Owned by m_window, like the two pointers below: valid from init() until the window is reset.
    EQConfigPanel* m_panel = nullptr;
    EQWaveControler* m_bypass = nullptr;
    WaveSwitchBox* m_switches = nullptr;
};

void TestEqConfig::initTestCase()
{
    // Fixes the decimal point before any field is created. The tests type "0.3" and expect texts
    // such as "-4.5", which would not hold on a system that writes a decimal comma.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    m_rig = std::make_unique<ModelRig>(4, 10, true);
    QVERIFY(m_rig->waitLoaded());
    m_config = std::make_unique<ConfigManger>();
    m_config->attach(m_rig->data.get());
}

void TestEqConfig::init()
{
    QVERIFY(m_rig->reset());
    // The bypass controller reads this setting when it is built, and modeButtonsStoreTheSetting
    // leaves GEQ stored, so it has to be put back before the widgets are created.
    m_config->setEqTypeSetting(DataManager::Peq);
    edit(0);
    m_window = std::make_unique<QWidget>();
    m_panel = new EQConfigPanel(*m_rig->data, m_window.get());
    m_bypass = new EQWaveControler(*m_rig->data, *m_config, m_window.get());
    m_switches = new WaveSwitchBox(*m_rig->data, m_window.get());
    // The window has no layout, so the three widgets are placed by hand, side by side without
    // overlapping, where each can take mouse events.
    m_panel->setGeometry(0, 0, 1100, 300);
    m_bypass->setGeometry(0, 310, 500, 70);
    m_switches->setGeometry(1110, 0, 60, 400);
    m_window->resize(1200, 420);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // Last step of the set-up: nothing sent while resetting or building counts in a test.
    m_rig->backend.recorder().clear();
}

void TestEqConfig::cleanup()
{
    m_window.reset();
}

void TestEqConfig::cleanupTestCase()
{
    // The settings object was attached to the rig's data, so it goes before the rig does.
    m_config.reset();
    m_rig.reset();
}

// The selected channel is itself part of the edited set and its first entry, so edit(0) means
// channel 0 alone and edit(0, {1}) means both.
void TestEqConfig::edit(int sel, const QList<int>& others)
{
    DataManager* dm = m_rig->data.get();
    dm->setSelectedChannel(m_rig->ch(sel));
    QList<OutputChannel*> set{m_rig->ch(sel)};
    for (int c : others)
        set << m_rig->ch(c);
    dm->setEqChannels(set);
}

void TestEqConfig::type(DoubleSpinBox* field, const QString& text)
{
    field->setFocus();
    // The old text is selected first, so that typing replaces it; the Return then commits the
    // value.
    field->findChild<QLineEdit*>()->selectAll();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

QList<wire::BandRecord> TestEqConfig::bandsSent(int band)
{
    QList<wire::BandRecord> records;
    for (const RecordedReport& r : m_rig->sent(CmdSetEqBand)) {
        const auto rec = r.as<wire::BandRecord>();
        // The band is unsigned in the record; it is converted so that it can be compared with the
        // signed argument.
        if (band < 0 || int(rec.band) == band)
            records << rec;
    }
    return records;
}

// The bypass flag travels in the channel-gain record, so every CmdSetChannelGain report counts
// here, whatever caused it.
QList<wire::ChannelValueRecord> TestEqConfig::bypassesSent()
{
    QList<wire::ChannelValueRecord> records;
    for (const RecordedReport& r : m_rig->sent(CmdSetChannelGain))
        records << r.as<wire::ChannelValueRecord>();
    return records;
}

// Strip n starts near 20 * 10^(n/10) Hz, rounded to the customary third-octave value: strip 17
// gives 1002, shown as 1000, and strip 22 gives 3170, listed as 3150. Strips 0 to 30 span 20 Hz to
// 20 kHz, which makes 31.
void TestEqConfig::stripsStartOnThirdOctaves()
{
    EQSlider strip(17);
    QCOMPARE(strip.frequencyField()->text(), QStringLiteral("1000"));   // kilo form off
    QCOMPARE(EQSlider::initialFrequency(0), 20);
    QCOMPARE(EQSlider::initialFrequency(22), 3150);
    QCOMPARE(EQSlider::initialFrequency(30), 20000);
    QCOMPARE(m_panel->strips().size(), 31);
}

// The limit is applied before anything is sent: a typed 0.3 makes one record with 0.7, and the
// field and the model show 0.7 as well.
void TestEqConfig::qTypedBelowTheLimitIsRaised()
{
    EQSlider* strip = m_panel->strips().at(5);
    type(strip->qField(), QStringLiteral("0.3"));

    const auto sent = bandsSent(5);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent[0].channel, 0u);
    QCOMPARE(sent[0].q, 0.7f);
    QCOMPARE(strip->qField()->text(), QStringLiteral("0.7"));
    QCOMPARE(float(m_rig->data->bandQ(0, 5)), 0.7f);
}

// Drags the handle up a pixel at a time and notes each new value in the gain field. The records
// must match that list one for one, so the slider may not send finer values than the field
// displays.
void TestEqConfig::sliderDragSendsWhatTheFieldShows()
{
    EQSlider* strip = m_panel->strips().at(10);
    Slider* slider = strip->slider();
    const QPoint grip = slider->handleRect().center();
    pointer::press(slider, grip);
    QList<double> shown;
    // Rows grow downwards, so a negative dy moves the handle up and raises the gain.
    for (int dy = -1; dy >= -12; --dy) {
        pointer::move(slider, grip + QPoint(0, dy));
        const double value = strip->gainField()->value();
        // A pixel that does not change the displayed value is not noted, and the processor must
        // not get a record for it either.
        if (shown.isEmpty() || shown.last() != value)
            shown << value;
        // Let each value out before the next: a newer value of the band takes the place of one
        // still waiting in the queue.
        QVERIFY(m_rig->drain());
    }
    // Released where the last move ended, so the release has no new value to send.
    pointer::release(slider, grip + QPoint(0, -12));

    // Every value sent is the one the field shows, on its 0.1 dB grid, and none twice.
    const auto sent = bandsSent(10);
    // Guards against an empty pass: with no records at all the loop below would check nothing.
    QVERIFY(sent.size() >= 4);
    QCOMPARE(sent.size(), shown.size());
    for (int i = 0; i < sent.size(); ++i) {
        QCOMPARE(sent[i].channel, 0u);
        QCOMPARE(sent[i].gain, float(shown[i]));
        // A tenth has no exact float form: 1.3f times 10 is about 12.9999995, hence the small
        // tolerance instead of an exact comparison.
        const double tenths = double(sent[i].gain) * 10;
        QVERIFY2(std::abs(tenths - std::round(tenths)) < 1e-4, qPrintable(QString::number(sent[i].gain)));
        // Strictly rising values also rule out the same value sent twice.
        if (i > 0)
            QVERIFY(sent[i].gain > sent[i - 1].gain);
    }
    QVERIFY(sent.last().gain > 0.5f);
    QCOMPARE(float(m_rig->data->bandGain(0, 10)), sent.last().gain);
}

// Typing a gain moves linked channels by the difference, not to the same value. Channel 0 goes
// from 3 to 6, a step of 3, so channel 1 goes from 1 to 4.
void TestEqConfig::gainTypedMovesLinkedChannels()
{
    m_rig->image().setBandGainField(1, 5, 1.0f);
    m_rig->image().setBandGainField(0, 5, 3.0f);
    edit(0, {1});
    m_rig->backend.recorder().clear();

    EQSlider* strip = m_panel->strips().at(5);
    QCOMPARE(strip->gainField()->value(), 3.0);   // the selected channel's band
    type(strip->gainField(), QStringLiteral("6"));

    QCOMPARE(m_rig->data->bandGain(0, 5), 6.0);
    QCOMPARE(m_rig->data->bandGain(1, 5), 4.0);
    const auto sent = bandsSent(5);
    QCOMPARE(sent.size(), 2);
    // The linked channel's record goes out before the selected channel's.
    QCOMPARE(sent[0].channel, 1u);
    QCOMPARE(sent[0].gain, 4.0f);
    QCOMPARE(sent[1].channel, 0u);
    QCOMPARE(sent[1].gain, 6.0f);
    QCOMPARE(strip->slider()->value(), 6.0);
}

// 137 Hz is not a third-octave value (strip 8 starts near 126), so this also shows that the typed
// frequency is kept and not snapped to the grid.
void TestEqConfig::frequencyTyped()
{
    EQSlider* strip = m_panel->strips().at(8);
    type(strip->frequencyField(), QStringLiteral("137"));
    const auto sent = bandsSent(8);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent[0].frequency, 137.0f);
    QCOMPARE(m_rig->data->bandFrequency(0, 8), 137);
}

void TestEqConfig::refreshSendsNothing()
{
    // The facade's own edit sends one command; the widgets refreshing from it send none.
    m_rig->data->moveBand(0, 12, 333, -4.5, 2.5);
    EQSlider* strip = m_panel->strips().at(12);
    // All four controls of the strip must have followed the edit, though none of them was touched.
    QCOMPARE(strip->frequencyField()->text(), QStringLiteral("333"));
    QCOMPARE(strip->gainField()->text(), QStringLiteral("-4.5"));
    QCOMPARE(strip->qField()->text(), QStringLiteral("2.5"));
    QCOMPARE(strip->slider()->value(), -4.5);
    // Raised by hand to make the widgets refresh without a change in the data.
    emit m_rig->data->dspParamLoaded();
    emit m_rig->data->eqChannelChanged();
    // The one command is from moveBand(). A widget that treated its own refresh as a user's edit
    // would raise the count.
    QCOMPARE(m_rig->sentCount(), 1);
}

// In GEQ the frequency and Q of all strips are locked while the gain stays open, in the field as
// well as on the slider. Going back to PEQ unlocks them.
void TestEqConfig::geqGreysFrequencyAndQ()
{
    m_rig->data->setEqType(DataManager::Geq);
    for (EQSlider* strip : m_panel->strips()) {
        QVERIFY(!strip->frequencyField()->isEnabled());
        QVERIFY(!strip->qField()->isEnabled());
        QVERIFY(strip->gainField()->isEnabled());
        QVERIFY(strip->slider()->isEnabled());
    }
    // The gain still edits.
    Slider* slider = m_panel->strips().at(3)->slider();
    slider->setFocus();
    // One press of the arrow key is one step of the slider, and so one record for that band.
    QTest::keyClick(slider, Qt::Key_Up);
    QCOMPARE(bandsSent(3).size(), 1);

    m_rig->data->setEqType(DataManager::Peq);
    QVERIFY(m_panel->strips().at(3)->frequencyField()->isEnabled());
    QVERIFY(m_panel->strips().at(3)->qField()->isEnabled());
}

// The choice has to reach two places, the data facade and the stored setting, where 0 is PEQ and 1
// is GEQ. The buttons are hidden, so the test uses click(), which needs no visible widget.
void TestEqConfig::modeButtonsStoreTheSetting()
{
    QVERIFY(m_bypass->peqButton()->isChecked());
    QVERIFY(!m_bypass->peqButton()->isVisibleTo(m_window.get()));
    QVERIFY(!m_bypass->geqButton()->isVisibleTo(m_window.get()));
    m_bypass->geqButton()->click();
    QCOMPARE(m_rig->data->eqType(), int(DataManager::Geq));
    QCOMPARE(m_config->eqTypeSetting(), 1);
    QVERIFY(!m_panel->strips().at(0)->qField()->isEnabled());
    m_bypass->peqButton()->click();
    QCOMPARE(m_config->eqTypeSetting(), 0);
    QCOMPARE(m_rig->data->eqType(), int(DataManager::Peq));

    // A controller built with GEQ stored starts with "GEQ" checked.
    m_config->setEqTypeSetting(DataManager::Geq);
    EQWaveControler fresh(*m_rig->data, *m_config);
    QVERIFY(fresh.geqButton()->isChecked());
}

void TestEqConfig::channelBypassButton()
{
    // The list counts from 0, so entry 2 is the button marked CH3 and channel 2 on the wire.
    QPushButton* ch3 = m_bypass->channelButtons().at(2);
    QCOMPARE(ch3->text(), QStringLiteral("CH3"));
    ch3->click();
    auto sent = bypassesSent();
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent[0].channel, 2u);
    QCOMPARE(sent[0].eqBypass, 1.0f);
    QVERIFY(m_rig->data->isEqBypassed(2));
    QVERIFY(!m_bypass->bypassButton()->isChecked());   // one of ten

    ch3->click();
    sent = bypassesSent();
    // The recorder was not cleared in between, so the second click's record is entry 1.
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent[1].eqBypass, 0.0f);
}

void TestEqConfig::masterBypass()
{
    m_bypass->bypassButton()->click();
    auto sent = bypassesSent();
    QCOMPARE(sent.size(), 10);   // the model's ten channels, in order
    for (int i = 0; i < 10; ++i) {
        QCOMPARE(sent[i].channel, quint32(i));
        QCOMPARE(sent[i].eqBypass, 1.0f);
        QVERIFY(m_bypass->channelButtons().at(i)->isChecked());
    }
    QVERIFY(m_bypass->bypassButton()->isChecked());

    m_bypass->bypassButton()->click();
    // Ten records from switching on and ten more from switching off.
    QCOMPARE(bypassesSent().size(), 20);
    for (int i = 0; i < 10; ++i)
        QVERIFY(!m_bypass->channelButtons().at(i)->isChecked());
}

void TestEqConfig::mixedBypassKeepsTheMasterState_data()
{
    QTest::addColumn<bool>("masterBefore");
    QTest::newRow("master on") << true;
    QTest::newRow("master off") << false;
}

// The master button follows the channels when they all agree and keeps its last state while they
// differ. With master on, channels 1, 4 and 7 go off and the button stays checked; with master off
// it is the other way round.
void TestEqConfig::mixedBypassKeepsTheMasterState()
{
    QFETCH(bool, masterBefore);
    for (int i = 0; i < 10; ++i)
        m_rig->data->setEqBypass(i, masterBefore);
    QCOMPARE(m_bypass->bypassButton()->isChecked(), masterBefore);
    // Three channels the other way: a mixture.
    for (int i : {1, 4, 7})
        m_rig->data->setEqBypass(i, !masterBefore);
    QCOMPARE(m_bypass->bypassButton()->isChecked(), masterBefore);
    QCOMPARE(m_bypass->channelButtons().at(4)->isChecked(), !masterBefore);
    QCOMPARE(m_bypass->channelButtons().at(5)->isChecked(), masterBefore);
    // Once the last channel is off they agree again, and the master must be unchecked even if it
    // was on before.
    for (int i = 0; i < 10; ++i)
        m_rig->data->setEqBypass(i, false);
    QVERIFY(!m_bypass->bypassButton()->isChecked());
}

void TestEqConfig::resetClearsTheEditedChannels()
{
    m_rig->data->moveBand(0, 4, 70, 5.0, 3.0);
    // Emptied before clearing: a record of moveBand() still in the queue would otherwise be
    // recorded later and counted as part of the reset.
    QVERIFY(m_rig->drain());
    m_rig->backend.recorder().clear();
    m_bypass->resetButton()->click();
    const auto sent = bandsSent();
    // The reset sends all 31 bands of the edited channel, not just band 4, the one that was
    // changed.
    QCOMPARE(sent.size(), 31);
    for (const auto& rec : sent) {
        QCOMPARE(rec.channel, 0u);
        QCOMPARE(rec.gain, 0.0f);
    }
    QCOMPARE(m_panel->strips().at(4)->gainField()->text(), QStringLiteral("0.0"));
}

// The switches decide which curves are displayed and the edited set decides what an edit changes.
// A new selection overwrites the switches, while a click on a switch leaves the edited set alone.
void TestEqConfig::switchesFollowTheEditedChannels()
{
    QSignalSpy spy(m_switches, &WaveSwitchBox::stateChanged);
    edit(0, {2});
    QVector<bool> expected(10, false);
    expected[0] = expected[2] = true;
    QCOMPARE(m_switches->states(), expected);
    // At least one, not an exact number: edit() makes two calls on the facade, and either may
    // change the switches.
    QVERIFY(spy.count() >= 1);

    // A click adds a channel to the display without changing what is edited.
    spy.clear();
    m_switches->buttons().at(4)->click();
    expected[4] = true;
    QCOMPARE(m_switches->states(), expected);
    QCOMPARE(spy.count(), 1);
    // Still channels 0 and 2, although three switches are now on.
    QCOMPARE(m_rig->data->eqChannels().size(), 2);

    // Another channel selected: the display shows exactly the edited channels again.
    edit(1);
    // Channel 4, added by hand, is dropped as well.
    expected.fill(false);
    expected[1] = true;
    QCOMPARE(m_switches->states(), expected);
}

void TestEqConfig::checkedSwitchShowsTheChannelColour()
{
    WaveSwitchButton* button = m_switches->buttons().at(0);
    QVERIFY(button->isChecked());
    QCOMPARE(button->color(), channelColor(0));
    // Half way down the last pixel column, away from the text in the middle, so that the pixel
    // shows the button's own colour.
    const QPoint edge(button->width() - 1, button->height() / 2);
    QCOMPARE(button->grab().toImage().pixelColor(edge), channelColor(0));
    WaveSwitchButton* off = m_switches->buttons().at(3);
    // The same spot on a switch that is off must not have its channel's colour, or the first
    // comparison would prove nothing.
    QVERIFY(off->grab().toImage().pixelColor(edge) != channelColor(3));
}

void TestEqConfig::sixOutputModelShowsSixSwitches()
{
    // The widgets are deleted before the rig whose data they refer to, and the settings object is
    // attached anew because its old data manager is gone.
    m_window.reset();
    m_rig.reset();
    m_rig = std::make_unique<ModelRig>(4, 6, true);
    m_config->attach(m_rig->data.get());
    QVERIFY(m_rig->waitLoaded());
    QVERIFY(m_rig->reset());
    edit(0);
    QWidget window;
    auto* bypass = new EQWaveControler(*m_rig->data, *m_config, &window);
    auto* switches = new WaveSwitchBox(*m_rig->data, &window);
    switches->move(0, 80);
    window.show();

    QCOMPARE(switches->buttons().size(), 6);
    QStringList shownSwitches, shownBypass;
    for (QPushButton* b : window.findChildren<QPushButton*>()) {
        // Buttons for channels the model lacks still exist but are hidden. isVisibleTo() asks
        // about the button's own state within the window, so the test need not wait for the window
        // to appear on screen.
        if (!b->isVisibleTo(&window))
            continue;
        // Both groups use texts such as CH1, so the parent tells them apart. The prefix then
        // leaves the master and reset buttons out of the bypass list.
        if (b->parent() == switches)
            shownSwitches << b->text();
        else if (b->text().startsWith(QLatin1String("CH")))
            shownBypass << b->text();
    }
    const QStringList six{"CH1", "CH2", "CH3", "CH4", "CH5", "CH6"};
    // Sorted because the order of the children is no part of the test; "MEAS" and "SUM" then come
    // after the channels.
    shownSwitches.sort();
    shownBypass.sort();
    // The display switches: the six channels, and the sum and the measurements under them.
    QCOMPARE(shownSwitches, six + QStringList({"MEAS", "SUM"}));
    QCOMPARE(shownBypass, six);

    // The master switch asks for all twelve; only six reach the processor.
    m_rig->backend.recorder().clear();
    bypass->bypassButton()->click();
    QCOMPARE(bypassesSent().size(), 6);
}

// Qt Test runs the slots in the order they are declared, so this one still has the ten-channel
// rig, although its body stands after the six-channel test.
void TestEqConfig::chineseTexts()
{
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral(":/language/lang_zh_cn.qm")));
    QCoreApplication::installTranslator(&translator);
    // The widgets change their texts when the language-change event reaches them, so the first
    // comparison retries; the ones after it can then compare at once.
    QTRY_COMPARE(m_bypass->bypassButton()->text(), QStringLiteral("直通"));
    QCOMPARE(m_bypass->resetButton()->text(), QStringLiteral("复位"));
    QCOMPARE(m_bypass->channelButtons().at(0)->text(), QStringLiteral("通道1"));
    const auto labels = m_switches->findChildren<QLabel*>();
    QStringList texts;
    for (QLabel* l : labels)
        texts << l->text();
    QVERIFY(texts.contains(QStringLiteral("显示")));
    QCoreApplication::removeTranslator(&translator);
    // Waits until the English texts are back, with the translator gone; the six-channel test looks
    // for texts that start with "CH".
    QTRY_COMPARE(m_bypass->bypassButton()->text(), QStringLiteral("Bypass"));
}

TUVO_ISOLATED_TEST_MAIN(TestEqConfig)
#include "tst_eqconfig.moc"
