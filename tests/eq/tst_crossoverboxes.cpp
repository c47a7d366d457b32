/*
 * Presses buttons, turns knobs and types in the crossover box and the two frequency boxes, then
 * compares the records that reached the virtual processor with what the widgets show. One rig
 * serves the whole run, and init() puts it back to both filters off on six channels. A test first
 * writes its stored filters with setFilter(), then calls build(), which picks the model and
 * channels, creates the boxes and clears the recorder, so that counts start at the test's own
 * action. Element 31 is the high-pass and 32 the low-pass, and an order counts steps of 6 dB/oct.
 */
#include "common/ModelRig.h"
#include "common/PointerEvents.h"
#include "common/RecordingDeviceUi.h"
#include "eq/CrossOverBox.h"
#include "eq/FrequencyConfigBox.h"
#include "model/Memento.h"
#include "model/OutputChannel.h"
#include "widgets/ComboBox.h"
#include "widgets/DoubleSpinBox.h"
#include "widgets/Knob.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <memory>

// The crossover box and the two frequency boxes driven as the user drives them: which filter
// records reach the processor (bytes on the wire through the virtual processor) and what the
// boxes then show.
class TestCrossOverBoxes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void modeButtonsSendBothOrders_data();
    void modeButtonsSendBothOrders();
    void offThenHighPassStartsAt6dB();
    void tweeterLeftWithoutHighPassAsksFirst_data();
    void tweeterLeftWithoutHighPassAsksFirst();
    void switchedOffFilterKeepsItsFrequencyOnShow();
    void knobEndsSendTheBandLimits_data();
    void knobEndsSendTheBandLimits();
    void fieldSendsOnEveryEndOfEditing();
    void knobShowsTheFieldFrequency();
    void slopeButtonSendsItsSlope_data();
    void slopeButtonSendsItsSlope();
    void familyChoiceSendsItsCode_data();
    void familyChoiceSendsItsCode();
    void codeBelowButterworthShowsButterworth();
    void modelOffersItsSlopesAndFamilies_data();
    void modelOffersItsSlopesAndFamilies();
    void mementoKeepsFrequenciesAndMode_data();
    void mementoKeepsFrequenciesAndMode();
    void editsReachEveryEditedChannel();

private:
    // Channel chn's filter: order 0 = off; type code Butterworth unless given.
    void setFilter(int chn, int element, int freq, int order, float q = float(DataManager::ButterworthQ));
    // Selects channel 0, edits the listed channels and builds the three boxes for a model type.
    void build(int devType, const QList<int>& edited = {0});
    // Decodes the reports of one command in the order they were sent. The command has to be one
    // that carries a band record, here CmdSetHighPass or CmdSetLowPass.
    QList<wire::BandRecord> sentBands(quint32 command)
    {
        QList<wire::BandRecord> out;
        for (const RecordedReport& r : m_rig->sent(command))
            out << r.as<wire::BandRecord>();
        return out;
    }
    // Gives null when the box has no button of that name, so a wrong name in a data row reaches
    // click() as a null pointer.
    QPushButton* button(QWidget* box, const char* name) const { return box->findChild<QPushButton*>(name); }
    // The slope buttons on show, in pad order, by their text.
    static QStringList visibleSlopes(FrequencyConfigBox* box);
    static QStringList checkedSlopes(FrequencyConfigBox* box);
    void click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

    // Declared before m_window so that it is destroyed after it: the boxes in the window hold
    // references to the rig's data and mementos.
    std::unique_ptr<ModelRig> m_rig;
    std::unique_ptr<QWidget> m_window;
    // The window owns the three boxes. These pointers are valid from build() until cleanup()
    // deletes the window.
    CrossOverBox* m_cross = nullptr;
    FrequencyConfigBox* m_hp = nullptr;
    FrequencyConfigBox* m_lp = nullptr;
};

void TestCrossOverBoxes::initTestCase()
{
    m_rig = std::make_unique<ModelRig>(4, 6, true);
    QVERIFY(m_rig->waitLoaded());
}

// Gives each test the same start: the high-pass off at 20 Hz and the low-pass off at 20000 Hz. A
// test that sets one filter can therefore rely on the other being off, as
// offThenHighPassStartsAt6dB does when it expects the low-pass box disabled.
void TestCrossOverBoxes::init()
{
    QVERIFY(m_rig->reset());
    for (int c = 0; c < 6; ++c) {
        setFilter(c, 31, 20, 0);
        setFilter(c, 32, 20000, 0);
    }
}

// The window goes first, taking the boxes with it, so no widget is left to react while the queue
// empties. Draining keeps commands still waiting from being recorded in the next test.
void TestCrossOverBoxes::cleanup()
{
    m_window.reset();
    QVERIFY(m_rig->drain());
}

void TestCrossOverBoxes::setFilter(int chn, int element, int freq, int order, float q)
{
    // Writes to the processor image directly instead of through a box, so this is stored state and
    // not an edit under test. Order and frequency become floats because the band record carries
    // them that way.
    m_rig->image().setBand(chn, element, float(order), float(freq), DspConfig::CrossoverGainField, q);
}

// Prepares the model and the edited channels before the boxes exist, so that they are built for
// the right slopes and families. The first entry of edited becomes the selected channel; the list
// must not be empty, because first() needs an element.
void TestCrossOverBoxes::build(int devType, const QList<int>& edited)
{
    // As the shell does once the model is chosen.
    m_rig->data->setModel(processorModel(devType));
    QList<OutputChannel*> set;
    for (int c : edited)
        set << m_rig->ch(c);
    m_rig->data->setSelectedChannel(m_rig->ch(edited.first()));
    m_rig->data->setEqChannels(set);

    m_window = std::make_unique<QWidget>();
    auto* row = new QHBoxLayout(m_window.get());
    m_cross = new CrossOverBox(*m_rig->data, *m_rig->mementos, m_window.get());
    m_hp = new FrequencyConfigBox(*m_rig->data, m_window.get());
    m_lp = new FrequencyConfigBox(*m_rig->data, m_window.get());
    // Both boxes are the same class; the mode decides which of the two filters a box shows and
    // sends.
    m_hp->setMode(FrequencyConfigBox::HighPass);
    m_lp->setMode(FrequencyConfigBox::LowPass);
    row->addWidget(m_hp);
    row->addWidget(m_lp);
    row->addWidget(m_cross);
    m_window->resize(900, 200);
    // The window has to be on screen: visibleSlopes() and checkedSlopes() use isVisible(), which
    // is false for a child of a window that was not shown.
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // Cleared last, so that whatever choosing the model or building the boxes may have sent does
    // not count. The tests that expect a sentCount() of 0 depend on this.
    m_rig->backend.recorder().clear();
}

// Looks the buttons up by name, m_pSlp6 to m_pSlp48, and skips those that are missing or hidden.
// For model type 0 that leaves 12, 24, 36 and 48.
QStringList TestCrossOverBoxes::visibleSlopes(FrequencyConfigBox* box)
{
    QStringList out;
    for (int s = 6; s <= 48; s += 6) {
        auto* b = box->findChild<QPushButton*>(QStringLiteral("m_pSlp%1").arg(s));
        if (b && b->isVisible())
            out << b->text();
    }
    return out;
}

// Counts a checked button only while it is visible. The result is a list, so two buttons checked
// at once would show up as a failure, and an empty list means that no slope is marked.
QStringList TestCrossOverBoxes::checkedSlopes(FrequencyConfigBox* box)
{
    QStringList out;
    for (int s = 6; s <= 48; s += 6) {
        auto* b = box->findChild<QPushButton*>(QStringLiteral("m_pSlp%1").arg(s));
        if (b && b->isVisible() && b->isChecked())
            out << b->text();
    }
    return out;
}

// ---- mode buttons ----

void TestCrossOverBoxes::modeButtonsSendBothOrders_data()
{
    // Orders are slopes in steps of 6 dB/oct: 4 stands for 24 dB/oct, 8 for 48 and 0 for off.
    QTest::addColumn<int>("hpOrder");   // stored before the press
    QTest::addColumn<int>("lpOrder");
    QTest::addColumn<QString>("press");
    QTest::addColumn<float>("hpSent");
    QTest::addColumn<float>("lpSent");
    QTest::addColumn<int>("devType");

    // The high-pass is already on at order 4, yet pressing BP sends order 1 for it too: a mode
    // button starts each filter it switches on afresh instead of keeping the slope.
    QTest::newRow("BP while HP is on") << 4 << 0 << "m_pBpBtn" << 1.0f << 1.0f << 1;
    QTest::newRow("HP while LP is on") << 0 << 3 << "m_pHpBtn" << 1.0f << 0.0f << 1;
    QTest::newRow("LP while BP is on") << 2 << 2 << "m_pLpBtn" << 0.0f << 1.0f << 1;
    QTest::newRow("OFF while BP is on") << 5 << 8 << "m_pOffBtn" << 0.0f << 0.0f << 1;
    // A model without 6 dB/oct starts a filter at its shallowest slope, 12 dB/oct.
    QTest::newRow("type 0: HP while off") << 0 << 0 << "m_pHpBtn" << 2.0f << 0.0f << 0;
    // Both filters restart at order 2 here, so the low-pass drops from 24 to 12 dB/oct.
    QTest::newRow("type 0: BP while LP is on") << 0 << 4 << "m_pBpBtn" << 2.0f << 2.0f << 0;
}

void TestCrossOverBoxes::modeButtonsSendBothOrders()
{
    QFETCH(int, hpOrder);
    QFETCH(int, lpOrder);
    QFETCH(QString, press);
    QFETCH(float, hpSent);
    QFETCH(float, lpSent);
    QFETCH(int, devType);
    setFilter(0, 31, 80, hpOrder);
    setFilter(0, 32, 500, lpOrder);
    build(devType);

    click(button(m_cross, press.toLatin1().constData()));

    const QList<wire::BandRecord> hp = sentBands(CmdSetHighPass);
    const QList<wire::BandRecord> lp = sentBands(CmdSetLowPass);
    // A press sends one record for each filter, including one that was off and stays off, as the
    // low-pass does in "type 0: HP while off".
    QCOMPARE(hp.size(), 1);
    QCOMPARE(lp.size(), 1);
    QCOMPARE(hp[0].channel, 0u);
    QCOMPARE(hp[0].band, 31u);
    QCOMPARE(hp[0].order, hpSent);
    // Only the order changes. The stored 80 Hz and 500 Hz go out again, even for a filter being
    // switched off.
    QCOMPARE(hp[0].frequency, 80.0f);
    QCOMPARE(lp[0].band, 32u);
    QCOMPARE(lp[0].order, lpSent);
    QCOMPARE(lp[0].frequency, 500.0f);
    // High-pass first, then low-pass, and nothing else.
    const QList<RecordedReport> all = m_rig->backend.recorder().reports();
    // Two reports in all, the first a high-pass: with the single low-pass record found above, the
    // second can only be that one.
    QCOMPARE(all.size(), 2);
    QCOMPARE(all[0].command, quint32(CmdSetHighPass));

    // The frequency boxes follow: a filter switched on shows its starting slope and can be tuned.
    QCOMPARE(m_hp->isEnabled(), hpSent != 0.0f);
    QCOMPARE(m_lp->isEnabled(), lpSent != 0.0f);
    // The expected button text is six times the order sent: order 1 gives "6" and order 2 gives
    // "12". A filter that is off has no slope checked.
    QCOMPARE(checkedSlopes(m_hp), hpSent != 0.0f ? QStringList{QString::number(6 * int(hpSent))} : QStringList{});
    QCOMPARE(checkedSlopes(m_lp), lpSent != 0.0f ? QStringList{QString::number(6 * int(lpSent))} : QStringList{});
    QVERIFY(button(m_cross, press.toLatin1().constData())->isChecked());
}

// Switching off drops the slope. The stored order 4 goes to 0 and then to 1, so coming back from
// OFF gives 6 dB/oct and not the earlier 24.
void TestCrossOverBoxes::offThenHighPassStartsAt6dB()
{
    setFilter(0, 31, 100, 4);   // 24 dB/oct
    build(1);
    QCOMPARE(checkedSlopes(m_hp), QStringList{"24"});

    click(button(m_cross, "m_pOffBtn"));
    click(button(m_cross, "m_pHpBtn"));

    const QList<wire::BandRecord> hp = sentBands(CmdSetHighPass);
    QCOMPARE(hp.size(), 2);
    QCOMPARE(hp[0].order, 0.0f);
    QCOMPARE(hp[1].order, 1.0f);
    QCOMPARE(m_rig->image().bandGain(0, 31, m_rig->device->flatDefaults()), -6.0);
    QCOMPARE(checkedSlopes(m_hp), QStringList{"6"});
    QVERIFY(m_hp->isEnabled());
    QVERIFY(!m_lp->isEnabled());
}

void TestCrossOverBoxes::tweeterLeftWithoutHighPassAsksFirst_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("declined") << false;
    QTest::newRow("agreed") << true;
}

// Switching off a tweeter's high-pass needs the user's consent, and the answer covers the whole
// press: agreed, both records go out; declined, neither does, although the low-pass alone would
// have stayed on.
void TestCrossOverBoxes::tweeterLeftWithoutHighPassAsksFirst()
{
    QFETCH(bool, yes);
    // CH1 is a front tweeter (a new image's role) with both filters on.
    setFilter(0, 31, 3000, 4);
    setFilter(0, 32, 18000, 2);
    build(1);
    RecordingDeviceUi ui;
    // The reply is set before the click, because the question is asked and answered while the
    // click is being handled.
    ui.confirmReply = yes;
    // The floor in hertz; 1000 appears in the question as "1 kHz".
    m_rig->data->setTweeterFloor(1000);

    // LP alone: the high-pass goes off and the low-pass stays on, as one action.
    click(button(m_cross, "m_pLpBtn"));
    // Put back before the first check: a failing check leaves the function at once, and the rig is
    // shared with the tests that follow.
    m_rig->data->setTweeterFloor(0);
    QCOMPARE(ui.count(RecordingDeviceUi::Call::Confirm), 1);
    QCOMPARE(ui.calls.first().text, QStringLiteral("This leaves CH1 (FL TW) with its high-pass off: tweeters can be "
                                                   "damaged below 1 kHz. Continue?"));
    QCOMPARE(sentBands(CmdSetHighPass).size(), yes ? 1 : 0);
    QCOMPARE(sentBands(CmdSetLowPass).size(), yes ? 1 : 0);
    // Declined, the buttons show what the processor holds again.
    QVERIFY(button(m_cross, yes ? "m_pLpBtn" : "m_pBpBtn")->isChecked());
    // Declined, the high-pass is still on and its box can still be tuned.
    QCOMPARE(m_hp->isEnabled(), !yes);
}

// A disabled box still shows the stored frequency, here 80, while its slope buttons show nothing
// checked. The field writes plain hertz, "3150", with no decimals.
void TestCrossOverBoxes::switchedOffFilterKeepsItsFrequencyOnShow()
{
    setFilter(0, 31, 80, 0);
    setFilter(0, 32, 3150, 2);
    build(1);

    QVERIFY(!m_hp->isEnabled());
    QCOMPARE(m_hp->findChild<DoubleSpinBox*>("m_pFreqEdit")->text(), QStringLiteral("80"));
    QVERIFY(button(m_cross, "m_pLpBtn")->isChecked());
    QVERIFY(m_lp->isEnabled());
    QCOMPARE(m_lp->findChild<DoubleSpinBox*>("m_pFreqEdit")->text(), QStringLiteral("3150"));
    QCOMPARE(checkedSlopes(m_hp), QStringList{});
    QCOMPARE(checkedSlopes(m_lp), QStringList{"12"});
}

// ---- frequency ----

void TestCrossOverBoxes::knobEndsSendTheBandLimits_data()
{
    QTest::addColumn<bool>("highPass");
    QTest::addColumn<double>("angle");   // degrees, 0 right, counter-clockwise
    QTest::addColumn<float>("frequency");

    // The knob's travel runs clockwise from 225 degrees at the lower left, over the top at 90, to
    // 315 at the lower right: 270 degrees in all.
    QTest::newRow("HP fully anticlockwise") << true << 225.0 << 20.0f;
    QTest::newRow("HP fully clockwise") << true << 315.0 << 20000.0f;
    QTest::newRow("LP fully anticlockwise") << false << 225.0 << 20.0f;
    QTest::newRow("LP fully clockwise") << false << 315.0 << 20000.0f;
    QTest::newRow("LP at the top") << false << 90.0 << 632.0f;   // half way: sqrt(20 * 20000)
}

// Presses the knob's arc at a given angle and expects the frequency for that place. Both filters
// start at 1000 Hz, so each row is a real change.
void TestCrossOverBoxes::knobEndsSendTheBandLimits()
{
    QFETCH(bool, highPass);
    QFETCH(double, angle);
    QFETCH(float, frequency);
    setFilter(0, 31, 1000, 2);
    setFilter(0, 32, 1000, 2);
    build(1);

    FrequencyConfigBox* box = highPass ? m_hp : m_lp;
    Knob* knob = box->findChild<Knob*>("m_pSlopeKnob");
    const double a = angle * M_PI / 180.0;
    // Two pixels inside the arc's radius, so that rounding to whole pixels keeps the point close
    // to the arc.
    const int r = knob->arcRadius() - 2;
    // The sine is negated because widget rows grow downwards. At 225 degrees cosine and sine are
    // both about -0.71, which puts the point to the left of the centre and below it.
    const QPoint at = knob->centre() + QPoint(int(std::lround(r * std::cos(a))), -int(std::lround(r * std::sin(a))));
    pointer::press(knob, at);
    pointer::release(knob, at);

    const QList<wire::BandRecord> sent = sentBands(highPass ? CmdSetHighPass : CmdSetLowPass);
    // Press and release at the same point make a single record; the release adds none.
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent[0].band, highPass ? 31u : 32u);
    // One percent allows for the whole-pixel position: around 632 Hz that is about 6 Hz either
    // way.
    QVERIFY2(std::fabs(sent[0].frequency - frequency) <= frequency * 0.01f,
             qPrintable(QString::number(sent[0].frequency)));
    // At the two ends the knob must give the limit exactly, not merely a value near it.
    if (frequency == 20.0f || frequency == 20000.0f)
        QCOMPARE(sent[0].frequency, frequency);
    QCOMPARE(sent[0].order, 2.0f);
    QCOMPARE(sentBands(highPass ? CmdSetLowPass : CmdSetHighPass).size(), 0);
}

void TestCrossOverBoxes::fieldSendsOnEveryEndOfEditing()
{
    setFilter(0, 32, 500, 2);
    build(1);
    auto* field = m_lp->findChild<DoubleSpinBox*>("m_pFreqEdit");
    field->setFocus();
    // Selected so that the typed digits replace the 500 instead of being added to it.
    field->selectAll();
    QTest::keyClicks(field, "2500");
    QTest::keyClick(field, Qt::Key_Return);
    QTest::keyClick(field, Qt::Key_Return);   // unchanged, still sent

    const QList<wire::BandRecord> sent = sentBands(CmdSetLowPass);
    // Two records for two presses of Return: the four digits typed before them send nothing by
    // themselves.
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent[0].frequency, 2500.0f);
    QCOMPARE(sent[1].frequency, 2500.0f);
    QCOMPARE(m_rig->ch(0)->bandFrequency(32), 2500);
}

// The knob works in octaves, the base 2 logarithm of the frequency, so equal turns are equal
// musical steps. Its range is about 4.32 to 14.29, and 1000 Hz lies at 9.9658.
void TestCrossOverBoxes::knobShowsTheFieldFrequency()
{
    setFilter(0, 31, 1000, 3);
    build(1);
    Knob* knob = m_hp->findChild<Knob*>("m_pSlopeKnob");
    QCOMPARE(knob->minimum(), std::log(20.0) / std::log(2.0));
    QCOMPARE(knob->maximum(), std::log(20000.0) / std::log(2.0));
    QVERIFY(std::fabs(knob->value() - 9.9658) < 0.001);
    // Showing a value sends nothing.
    QCOMPARE(m_rig->sentCount(), 0);
}

// ---- slope and family ----

void TestCrossOverBoxes::slopeButtonSendsItsSlope_data()
{
    QTest::addColumn<bool>("highPass");
    QTest::addColumn<QString>("slope");
    QTest::addColumn<float>("order");

    QTest::newRow("HP 24") << true << "24" << 4.0f;
    QTest::newRow("HP 48") << true << "48" << 8.0f;
    QTest::newRow("LP 6") << false << "6" << 1.0f;
    QTest::newRow("LP 18") << false << "18" << 3.0f;
}

// Both filters start at order 2, 12 dB/oct, so each row asks for a different slope. The order sent
// is the slope divided by 6, for example 48 / 6 = 8, and the frequency stays as stored.
void TestCrossOverBoxes::slopeButtonSendsItsSlope()
{
    QFETCH(bool, highPass);
    QFETCH(QString, slope);
    QFETCH(float, order);
    setFilter(0, 31, 60, 2);
    setFilter(0, 32, 4000, 2);
    build(1);
    FrequencyConfigBox* box = highPass ? m_hp : m_lp;

    click(box->findChild<QPushButton*>("m_pSlp" + slope));

    const QList<wire::BandRecord> sent = sentBands(highPass ? CmdSetHighPass : CmdSetLowPass);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent[0].order, order);
    QCOMPARE(sent[0].frequency, highPass ? 60.0f : 4000.0f);
    QCOMPARE(checkedSlopes(box), QStringList{slope});
}

void TestCrossOverBoxes::familyChoiceSendsItsCode_data()
{
    QTest::addColumn<bool>("highPass");
    QTest::addColumn<int>("index");
    QTest::addColumn<float>("code");

    // The index is the place in the list BUTTERWOTH, BESSEL, LINKWITZ. The code travels in the
    // record's q field.
    QTest::newRow("HP Bessel") << true << 1 << 0.72010678f;
    QTest::newRow("HP Linkwitz") << true << 2 << 0.73310679f;
    QTest::newRow("LP Linkwitz") << false << 2 << 0.73310679f;
}

void TestCrossOverBoxes::familyChoiceSendsItsCode()
{
    QFETCH(bool, highPass);
    QFETCH(int, index);
    QFETCH(float, code);
    setFilter(0, 31, 80, 4);
    setFilter(0, 32, 500, 4);
    build(1);
    auto* combo = m_cross->findChild<ComboBox*>(QStringLiteral("TypeSelCom"));
    // Both family lists carry the same object name, so a search by name cannot tell them apart.
    // The test relies on the order of the children: the high-pass list first, the low-pass list
    // second.
    QList<ComboBox*> combos = m_cross->findChildren<ComboBox*>();
    QCOMPARE(combos.size(), 2);
    QVERIFY(combo);
    combos[highPass ? 0 : 1]->setCurrentIndex(index);

    const QList<wire::BandRecord> sent = sentBands(highPass ? CmdSetHighPass : CmdSetLowPass);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent[0].q, code);
    QCOMPARE(sent[0].order, 4.0f);   // the slope stays
    QCOMPARE(sentBands(highPass ? CmdSetLowPass : CmdSetHighPass).size(), 0);
}

// A stored code under Butterworth's own still selects the first family instead of leaving the list
// blank. Showing it must not write it back, hence no command sent.
void TestCrossOverBoxes::codeBelowButterworthShowsButterworth()
{
    setFilter(0, 31, 80, 4, 0.5f);
    setFilter(0, 32, 500, 4, 0.73310679f);
    build(1);
    const QList<ComboBox*> combos = m_cross->findChildren<ComboBox*>();
    QCOMPARE(combos[0]->currentText(), QStringLiteral("BUTTERWOTH"));
    QCOMPARE(combos[1]->currentText(), QStringLiteral("LINKWITZ"));
    QCOMPARE(m_rig->sentCount(), 0);
}

void TestCrossOverBoxes::modelOffersItsSlopesAndFamilies_data()
{
    QTest::addColumn<int>("devType");
    QTest::addColumn<int>("storedOrder");
    QTest::addColumn<QStringList>("families");
    QTest::addColumn<QString>("comboName");
    QTest::addColumn<QStringList>("slopes");
    QTest::addColumn<QStringList>("checked");

    const QStringList all{"BUTTERWOTH", "BESSEL", "LINKWITZ"};
    // Type 0 offers only even orders: 2, 4, 6 and 8 give 12, 24, 36 and 48 dB/oct.
    const QStringList even{"12", "24", "36", "48"};
    const QStringList every{"6", "12", "18", "24", "30", "36", "42", "48"};
    QTest::newRow("type 0, 24 dB/oct") << 0 << 4 << QStringList{"BUTTERWOTH"} << "TypeNonSelCom" << even
                                       << QStringList{"24"};
    // Order 1 has no button on this model, so none is checked, and the stored slope is left as it
    // is.
    QTest::newRow("type 0, stored 6 dB/oct") << 0 << 1 << QStringList{"BUTTERWOTH"} << "TypeNonSelCom" << even
                                             << QStringList{};
    QTest::newRow("type 3, 6 dB/oct") << 3 << 1 << all << "TypeSelCom" << every << QStringList{"6"};
}

// Checks what each model lets the user choose, also when the stored filter is something it does
// not offer. For type 0 the high-pass holds a Bessel code while the list has Butterworth alone.
void TestCrossOverBoxes::modelOffersItsSlopesAndFamilies()
{
    QFETCH(int, devType);
    QFETCH(int, storedOrder);
    QFETCH(QStringList, families);
    QFETCH(QString, comboName);
    QFETCH(QStringList, slopes);
    QFETCH(QStringList, checked);
    setFilter(0, 31, 80, storedOrder, 0.72010678f);   // Bessel stored
    setFilter(0, 32, 500, storedOrder);
    build(devType);

    for (ComboBox* combo : m_cross->findChildren<ComboBox*>()) {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        QCOMPARE(items, families);
        QCOMPARE(combo->objectName(), comboName);
        // A stored family that the list lacks must still leave an entry selected, not an empty
        // list box.
        QVERIFY(combo->currentIndex() >= 0);
    }
    for (FrequencyConfigBox* box : {m_hp, m_lp}) {
        QCOMPARE(visibleSlopes(box), slopes);
        QCOMPARE(checkedSlopes(box), checked);
    }
    // Building the boxes for a model corrects nothing on the processor, even where the stored
    // slope or family is not on offer.
    QCOMPARE(m_rig->sentCount(), 0);
}

// ---- mementos ----

void TestCrossOverBoxes::mementoKeepsFrequenciesAndMode_data()
{
    QTest::addColumn<int>("hpOrder");
    QTest::addColumn<int>("lpOrder");
    QTest::addColumn<int>("mode");

    // The mode numbers are 0 for HP, 1 for LP, 2 for BP and 3 for OFF.
    QTest::newRow("BP") << 2 << 3 << 2;
    QTest::newRow("HP") << 2 << 0 << 0;
    QTest::newRow("LP") << 0 << 3 << 1;
    QTest::newRow("OFF") << 0 << 0 << 3;
}

// Keeps the crossover as a normal and as a sub snapshot in two different mementos and expects the
// same content in both, without a command to the processor.
void TestCrossOverBoxes::mementoKeepsFrequenciesAndMode()
{
    QFETCH(int, hpOrder);
    QFETCH(int, lpOrder);
    QFETCH(int, mode);
    setFilter(0, 31, 80, hpOrder);
    setFilter(0, 32, 500, lpOrder);
    build(1);

    m_rig->mementos->keepNormalCrossover(3);
    // Each frequency stands in the snapshot twice, and it is kept even for a filter that is off:
    // the OFF row expects 80, 80, 500, 500 and mode 3.
    const Memento::CrossoverSnapshot expected{80, 80, 500, 500, mode};
    QCOMPARE(m_rig->mementos->memento(3)->normalSnapshot(), expected);
    m_rig->mementos->keepSubCrossover(2);
    QCOMPARE(m_rig->mementos->memento(2)->subSnapshot(), expected);
    QCOMPARE(m_rig->sentCount(), 0);
}

// Channel 0 is selected and channel 2 is edited with it. Going from order 2 to 6 is a step of 4,
// and the same step takes channel 2 from 3 to 7, which is 42 dB/oct, not the 36 of the button
// pressed.
void TestCrossOverBoxes::editsReachEveryEditedChannel()
{
    setFilter(0, 31, 80, 2);
    setFilter(2, 31, 120, 3);
    build(1, {0, 2});

    click(m_hp->findChild<QPushButton*>("m_pSlp36"));

    QList<wire::BandRecord> sent = sentBands(CmdSetHighPass);
    QCOMPARE(sent.size(), 2);
    // Sorted by channel, so the test does not depend on which channel is sent first.
    std::sort(sent.begin(), sent.end(), [](const auto& a, const auto& b) { return a.channel < b.channel; });
    QCOMPARE(sent[0].channel, 0u);
    QCOMPARE(sent[0].order, 6.0f);
    QCOMPARE(sent[1].channel, 2u);
    QCOMPARE(sent[1].order, 7.0f);   // moved by the same step as the selected channel
}

QTEST_MAIN(TestCrossOverBoxes)
#include "tst_crossoverboxes.moc"
