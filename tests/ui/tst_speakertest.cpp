#include "common/IsolatedAppMain.h"
#include "common/ModelRig.h"
#include "common/ReactingDeviceUi.h"
#include "common/WhenDialogShown.h"
#include "model/history/EditHistory.h"
#include "model/DelayAlignment.h"
#include "model/OutputChannel.h"
#include "ui/measure/DelayProposalBox.h"
#include "ui/measure/SpeakerStateBox.h"
#include "ui/measure/SpeakerTestBox.h"
#include "ui/measure/SpeakerTestPanel.h"
#include "widgets/Dialog.h"
#include "widgets/Slider.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

#include <array>
#include <functional>
#include <memory>

namespace {

using Readings = std::array<float, MeasureScript::Speakers>;

const QString TestRunning = QStringLiteral("Delay and phase testing is in progress ...");
const QColor kBar(147, 21, 246);

// Runs `act` on the delay question as soon as it is on screen.
void whenProposalShown(std::function<void(Dialog*, DelayProposalBox*)> act)
{
    whenDialogShown<DelayProposalBox>(std::move(act));
}

bool near(const QColor& a, const QColor& b, int tolerance = 24)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
        && qAbs(a.blue() - b.blue()) <= tolerance;
}

} // namespace

// The speaker test panel on a model connected to the virtual processor: the test started from
// the panel (the level on the wire), the markers and state boxes it leaves on screen, and the
// delays proposed from the measured distances with the records sent when the user agrees.
class TestSpeakerTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void markerPlacement_data();
    void markerPlacement();
    void stateBoxTexts_data();
    void stateBoxTexts();
    void rightColumnMirrorsTheCells();
    void sixOutputModel();
    void sliderLevelAtStart();
    void startDuringATestDoesNothing();
    void applyNeedsASpeaker();
    void delayProposal_data();
    void delayProposal();
    void polarityGoesWithTheDelays_data();
    void polarityGoesWithTheDelays();
    void appliedDelaysAlignTheRoom();
    void declinedProposalSendsNothing_data();
    void declinedProposalSendsNothing();
    void textsInTheUserLanguage_data();
    void textsInTheUserLanguage();

private:
    // Every channel silent (no speaker) except those given: distance in metres, raw phase.
    void script(const QMap<int, QPair<float, float>>& speakers);
    // The panel on the shared rig's facade, or on the one given.
    void showPanel(DataManager* dm = nullptr);
    bool runTest();
    QList<wire::ChannelValueRecord> sentValues();

    std::unique_ptr<ReactingDeviceUi> m_ui;
    std::unique_ptr<ModelRig> m_rig;
    std::unique_ptr<SpeakerTestPanel> m_panel;
    DataManager* m_shown = nullptr;   // the facade the panel shows
    static constexpr int Outputs = 12;
};

void TestSpeakerTest::initTestCase()
{
    registerLinkMetaTypes();
    m_ui = std::make_unique<ReactingDeviceUi>();
    m_rig = std::make_unique<ModelRig>(8, Outputs, true);
    QVERIFY(m_rig->waitLoaded());
}

void TestSpeakerTest::init()
{
    if (!m_rig) {   // a failed six-output case left without the shared rig
        m_rig = std::make_unique<ModelRig>(8, Outputs, true);
        QVERIFY(m_rig->waitLoaded());
    }
    QVERIFY(m_rig->reset());
    m_rig->backend.withProcessor([](VirtualProcessor& p) { p.measureScript().clear(); });
    m_ui->calls.clear();
    m_ui->reactions.clear();
}

void TestSpeakerTest::cleanup()
{
    m_panel.reset();
    // No test results carried into the next case.
    script({});
    if (m_rig)
        QVERIFY(m_rig->data->startSpeakerTest(50.0));
}

void TestSpeakerTest::script(const QMap<int, QPair<float, float>>& speakers)
{
    Readings distances{};
    Readings phases{};
    for (auto it = speakers.begin(); it != speakers.end(); ++it) {
        distances[size_t(it.key())] = it.value().first;
        phases[size_t(it.key())] = it.value().second;
    }
    m_rig->backend.withProcessor([&](VirtualProcessor& p) { p.measureScript().setSpeakerReadings(distances, phases); });
}

void TestSpeakerTest::showPanel(DataManager* dm)
{
    m_shown = dm ? dm : m_rig->data.get();
    m_panel = std::make_unique<SpeakerTestPanel>(*m_shown);
    m_panel->resize(1065, 218);
    m_panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_panel.get()));
}

// Presses Start as the user does; true once the test has ended.
bool TestSpeakerTest::runTest()
{
    QSignalSpy done(m_shown, &DataManager::speakerStateChanged);
    QTest::mouseClick(m_panel->testBox()->startButton(), Qt::LeftButton);
    return done.count() == 1 || done.wait(ModelRig::WaitMs);
}

QList<wire::ChannelValueRecord> TestSpeakerTest::sentValues()
{
    QList<wire::ChannelValueRecord> out;
    for (const RecordedReport& r : m_rig->sent(CmdSetChannelGain))
        out << r.as<wire::ChannelValueRecord>();
    return out;
}

// ---- markers ----

void TestSpeakerTest::markerPlacement_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<float>("distance");

    QTest::newRow("CH1 at 0 m, against the pad") << 0 << 0.0f;
    QTest::newRow("CH2 at 0 m, against the pad") << 1 << 0.0f;
    QTest::newRow("CH3 at 10 m, the plot's left edge") << 2 << 10.0f;
    QTest::newRow("CH4 at 10 m, the plot's right edge") << 3 << 10.0f;
    QTest::newRow("CH11 at 5 m, half way") << 10 << 5.0f;
    QTest::newRow("CH12 at 5 m, half way") << 11 << 5.0f;
}

void TestSpeakerTest::markerPlacement()
{
    QFETCH(int, channel);
    QFETCH(float, distance);

    // A speaker at 0 m is found by its phase: the processor heard it, right at the microphone.
    script({{channel, {distance, -0.5f}}});
    showPanel();
    QVERIFY(runTest());

    SpeakerTestBox* box = m_panel->testBox();
    const QRect pad = box->pad()->geometry();
    const QRect m = box->markers().at(channel)->geometry();
    const bool left = channel % 2 == 0;
    // How far the marker's outer edge lies from the pad, against the room there is on its side.
    const int room = left ? pad.left() - box->plotLeft() : box->plotRight() - (pad.right() + 1);
    const int reach = left ? pad.left() - m.left() : m.right() + 1 - (pad.right() + 1);
    const int expected = distance == 0.0f ? m.width() : m.width() + int((room - m.width()) * distance / 10.0f);
    QVERIFY2(qAbs(reach - expected) <= 1, qPrintable(QStringLiteral("reach %1, expected %2").arg(reach).arg(expected)));
    // At 10 m the marker meets the plot's edge (a pixel either way where the width is odd).
    if (distance == 10.0f)
        QVERIFY(qAbs((left ? m.left() : m.right() + 1) - (left ? box->plotLeft() : box->plotRight())) <= 1);

    // Row by channel pair: the marker's middle in the middle of its sixth of the plot.
    const double rowHeight = (box->height() - 20 + 1) / 6.0;
    const double rowMiddle = 10 + rowHeight * (channel / 2 + 0.5);
    QVERIFY2(qAbs(m.center().y() - rowMiddle) <= 2, qPrintable(QString::number(m.center().y())));

    // The purple bar runs from the marker towards the listening position, and no further out.
    const QImage image = box->grab().toImage();
    const int y = m.center().y();
    if (distance >= 5.0f) {
        const int inside = left ? m.right() + 8 : m.left() - 8;
        QVERIFY2(near(image.pixelColor(inside, y), kBar), qPrintable(image.pixelColor(inside, y).name()));
        const int outside = left ? m.left() - 3 : m.right() + 3;
        if (outside > box->plotLeft() && outside < box->plotRight())
            QVERIFY(!near(image.pixelColor(outside, y), kBar));
    }
}

// ---- state boxes ----

void TestSpeakerTest::stateBoxTexts_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<float>("distance");
    QTest::addColumn<float>("rawPhase");
    QTest::addColumn<QStringList>("texts");   // number, delay, distance, phase
    QTest::addColumn<bool>("phaseChecked");

    QTest::newRow("CH3 in phase at 3.4 m") << 2 << 3.4f << -0.5f << QStringList{"03", "10.0", "3.4", "N"} << true;
    QTest::newRow("CH10 inverted shows R") << 9 << 1.7f << 0.5f << QStringList{"10", "5.0", "1.7", "R"} << false;
    QTest::newRow("no speaker found") << 4 << 3.4f << 0.01f << QStringList{"05", "0.0", "0.0", "N"} << true;
}

void TestSpeakerTest::stateBoxTexts()
{
    QFETCH(int, channel);
    QFETCH(float, distance);
    QFETCH(float, rawPhase);
    QFETCH(QStringList, texts);
    QFETCH(bool, phaseChecked);

    script({{channel, {distance, rawPhase}}});
    showPanel();
    QVERIFY(runTest());

    const SpeakerStateBox* box = m_panel->stateBoxes().at(channel);
    QCOMPARE(box->objectName(), QStringLiteral("m_pSpeaker%1").arg(channel + 1));
    QCOMPARE(QStringList({box->numberLabel()->text(), box->delayField()->text(), box->distanceField()->text(),
                          box->phaseButton()->text()}),
             texts);
    QCOMPARE(box->phaseButton()->isChecked(), phaseChecked);
    // Every other channel found nothing.
    const SpeakerStateBox* other = m_panel->stateBoxes().at(channel == 0 ? 1 : 0);
    QCOMPARE(QStringList({other->delayField()->text(), other->distanceField()->text(), other->phaseButton()->text()}),
             QStringList({"0.0", "0.0", "N"}));
}

void TestSpeakerTest::rightColumnMirrorsTheCells()
{
    showPanel();
    auto xs = [](const SpeakerStateBox* b) {
        return QList<int>{b->chButton()->x(), b->delayField()->x(), b->distanceField()->x(), b->phaseButton()->x()};
    };
    const QList<int> left = xs(m_panel->stateBoxes().at(0));
    const QList<int> right = xs(m_panel->stateBoxes().at(1));
    QVERIFY(std::is_sorted(left.begin(), left.end()));
    QVERIFY(std::is_sorted(right.rbegin(), right.rend()));
    // Both columns at the design width, the test box between them.
    QCOMPARE(m_panel->stateBoxes().at(0)->width(), 226);
    QVERIFY(m_panel->stateBoxes().at(0)->geometry().right() < m_panel->testBox()->x());
    QVERIFY(m_panel->testBox()->geometry().right() < m_panel->stateBoxes().at(1)->x());
}

void TestSpeakerTest::sixOutputModel()
{
    m_rig.reset();
    {
        ModelRig six(4, 6, true);
        QVERIFY(six.waitLoaded());
        Readings distances{};
        Readings phases{};
        for (int c = 0; c < 6; ++c) {
            distances[size_t(c)] = 1.0f + c;
            phases[size_t(c)] = -0.5f;
        }
        six.backend.withProcessor([&](VirtualProcessor& p) { p.measureScript().setSpeakerReadings(distances, phases); });
        showPanel(six.data.get());
        QVERIFY(runTest());

        for (int i = 0; i < SpeakerTestPanel::BoxCount; ++i) {
            const SpeakerStateBox* box = m_panel->stateBoxes().at(i);
            const bool used = i < 6;
            QCOMPARE(box->channel() != nullptr, used);
            QCOMPARE(box->numberLabel()->text().isEmpty(), !used);
            QCOMPARE(box->distanceField()->text().isEmpty(), !used);
            QCOMPARE(box->phaseButton()->text().isEmpty(), !used);
            // Nothing drawn in an empty box: no "CH", no units, no phase button.
            QCOMPARE(box->chButton()->isVisible(), used);
            QCOMPARE(box->phaseButton()->isVisible(), used);
            QCOMPARE(box->findChildren<QLabel*>(QStringLiteral("Unit")).first()->isVisible(), used);
        }
        const QList<QPushButton*>& markers = m_panel->testBox()->markers();
        QCOMPARE(markers.size(), 6);
        // Three rows, a pair in each, left and right of the pad.
        const int pad = m_panel->testBox()->pad()->x();
        for (int j = 0; j < 6; ++j) {
            QCOMPARE(markers.at(j)->y(), markers.at(j - j % 2)->y());
            QCOMPARE(markers.at(j)->x() < pad, j % 2 == 0);
        }
        QVERIFY(markers.at(0)->y() < markers.at(2)->y() && markers.at(2)->y() < markers.at(4)->y());
        QVERIFY(markers.at(4)->geometry().bottom() < m_panel->testBox()->height() / 2);
        m_panel.reset();
    }
    m_rig = std::make_unique<ModelRig>(8, Outputs, true);
    QVERIFY(m_rig->waitLoaded());
}

// ---- slider and Start ----

void TestSpeakerTest::sliderLevelAtStart()
{
    showPanel();
    SpeakerTestBox* box = m_panel->testBox();
    QCOMPARE(box->slider()->value(), 50.0);
    QCOMPARE(box->valueLabel()->text(), QStringLiteral("50"));

    // The label follows at once, in whole steps.
    box->slider()->setValue(73.0);
    QCOMPARE(box->valueLabel()->text(), QStringLiteral("73"));
    box->slider()->setValue(36.6);
    QCOMPARE(box->valueLabel()->text(), QStringLiteral("37"));
    QCOMPARE(box->slider()->value(), 37.0);
    box->slider()->setFocus();
    QTest::keyClick(box->slider(), Qt::Key_Up);
    QCOMPARE(box->valueLabel()->text(), QStringLiteral("38"));

    m_rig->backend.recorder().clear();
    QVERIFY(runTest());
    // The level moved after the start does not reach the processor.
    box->slider()->setValue(90.0);
    const QList<RecordedReport> starts = m_rig->sent(CmdStartSpeakerTest);
    QCOMPARE(starts.size(), 1);
    QCOMPARE(starts.first().as<wire::TestStartRecord>().level, 38.0f);
}

void TestSpeakerTest::startDuringATestDoesNothing()
{
    script({{0, {2.0f, -0.5f}}});
    showPanel();
    SpeakerTestBox* box = m_panel->testBox();
    bool enabledMeanwhile = true;
    bool applyMeanwhile = true;
    m_ui->reactions.insert(TestRunning, [&] {
        enabledMeanwhile = box->startButton()->isEnabled();
        applyMeanwhile = box->applyButton()->isEnabled();
        box->startTest();   // as a second press would call it
        box->startButton()->click();
    });
    m_rig->backend.recorder().clear();
    QVERIFY(runTest());
    QVERIFY(!enabledMeanwhile);
    QVERIFY(!applyMeanwhile);
    QCOMPARE(m_rig->sent(CmdStartSpeakerTest).size(), 1);
    QVERIFY(box->startButton()->isEnabled());
    QCOMPARE(m_panel->stateBoxes().at(0)->distanceField()->text(), QStringLiteral("2.0"));
}

// ---- delays from the distances ----

void TestSpeakerTest::applyNeedsASpeaker()
{
    showPanel();
    QPushButton* apply = m_panel->testBox()->applyButton();
    QVERIFY(!apply->isEnabled());   // no speaker found by the last test
    script({{7, {1.2f, 0.4f}}});
    QVERIFY(runTest());
    QVERIFY(apply->isEnabled());
    script({});
    QVERIFY(runTest());
    QVERIFY(!apply->isEnabled());
}

void TestSpeakerTest::delayProposal_data()
{
    QTest::addColumn<QList<int>>("channels");
    QTest::addColumn<QList<float>>("distances");
    QTest::addColumn<QList<double>>("current");
    QTest::addColumn<QStringList>("shown");       // the proposals as the question shows them
    QTest::addColumn<QList<double>>("proposed");

    // A measured distance includes the way sound travels during the channel's delay now (1 ms
    // is 0.34 m): CH1's path is 3.06 m, CH4's 1.15 m. 1.36 m nearer at 340 m/s is 4 ms;
    // 1.91 m is 5.618 ms, set in 0.01 ms steps.
    QTest::newRow("three speakers") << QList<int>{0, 1, 3} << QList<float>{3.4f, 1.7f, 2.0f}
                                    << QList<double>{1.0, 0.0, 2.5} << QStringList{"0.00 ms", "4.00 ms", "5.62 ms"}
                                    << QList<double>{0.0, 4.0, 5.62};
    // Tested again after the delays were applied: both arrive together, nothing changes.
    QTest::newRow("already aligned") << QList<int>{8, 9} << QList<float>{2.0f, 2.0f} << QList<double>{0.0, 2.0}
                                     << QStringList{"0.00 ms", "2.00 ms"} << QList<double>{0.0, 2.0};
    QTest::newRow("farthest already at 0") << QList<int>{2, 5} << QList<float>{0.5f, 1.5f} << QList<double>{0.0, 0.0}
                                           << QStringList{"2.94 ms", "0.00 ms"} << QList<double>{2.94, 0.0};
    // CH12's path is 4.98 m, 4.48 m farther than CH7's: 13.18 ms.
    QTest::newRow("beyond the longest delay") << QList<int>{6, 11} << QList<float>{0.5f, 6.0f}
                                              << QList<double>{0.0, 3.0} << QStringList{"10.00 ms *", "0.00 ms"}
                                              << QList<double>{10.0, 0.0};
    QTest::newRow("one speaker") << QList<int>{4} << QList<float>{2.2f} << QList<double>{7.25}
                                 << QStringList{"0.00 ms"} << QList<double>{0.0};
}

void TestSpeakerTest::delayProposal()
{
    QFETCH(QList<int>, channels);
    QFETCH(QList<float>, distances);
    QFETCH(QList<double>, current);
    QFETCH(QStringList, shown);
    QFETCH(QList<double>, proposed);

    // Every speaker heard the right way round: only delays to set.
    QMap<int, QPair<float, float>> speakers;
    for (int i = 0; i < channels.size(); ++i)
        speakers.insert(channels.at(i), {distances.at(i), -0.5f});
    script(speakers);
    // Every channel has a delay of its own; those without a speaker must keep it.
    for (int c = 0; c < Outputs; ++c)
        m_rig->image().setOutputDelay(c, 0.5 + c);
    for (int i = 0; i < channels.size(); ++i)
        m_rig->image().setOutputDelay(channels.at(i), current.at(i));
    // Channels edited together for the EQ: the delay of one must not carry to the others.
    m_rig->data->setEqChannels({m_rig->ch(channels.first()), m_rig->ch(channels.first() == 1 ? 0 : 1)});
    showPanel();
    QVERIFY(runTest());
    m_rig->backend.recorder().clear();

    QList<QStringList> rows;
    QString title;
    whenProposalShown([&](Dialog* dialog, DelayProposalBox* content) {
        rows = content->rows();
        title = dialog->title();
        QTest::mouseClick(content->okButton(), Qt::LeftButton);
    });
    QTest::mouseClick(m_panel->testBox()->applyButton(), Qt::LeftButton);

    QCOMPARE(title, QStringLiteral("Apply delays"));
    QCOMPARE(rows.size(), channels.size() + 1);
    for (int i = 0; i < channels.size(); ++i) {
        const QStringList& row = rows.at(i + 1);
        QCOMPARE(row.first(), QStringLiteral("CH%1").arg(channels.at(i) + 1));
        QCOMPARE(row.at(2), QStringLiteral("%1 ms").arg(current.at(i), 0, 'f', 2));
        QCOMPARE(row.at(3), shown.at(i));
    }

    // On the wire: one channel value record per channel whose delay changes, in channel
    // order, its other values as they were; nothing for channels without a speaker.
    QList<quint32> wantChannels;
    QList<float> wantDelays;
    for (int i = 0; i < channels.size(); ++i) {
        if (float(current.at(i)) != float(proposed.at(i))) {
            wantChannels << quint32(channels.at(i));
            wantDelays << float(proposed.at(i));
        }
    }
    QList<quint32> gotChannels;
    QList<float> gotDelays;
    for (const wire::ChannelValueRecord& r : sentValues()) {
        gotChannels << r.channel;
        gotDelays << r.delayMs;
        QCOMPARE(r.gainDb, float(m_rig->image().outputGain(int(r.channel))));
        QCOMPARE(r.phaseDeg, float(m_rig->image().outputPhase(int(r.channel))));
    }
    QCOMPARE(gotChannels, wantChannels);
    QCOMPARE(gotDelays, wantDelays);

    // The image holds the proposals; every other channel keeps its delay.
    for (int c = 0; c < Outputs; ++c) {
        const int i = int(channels.indexOf(c));
        const double want = i >= 0 ? proposed.at(i) : 0.5 + c;
        QVERIFY2(qAbs(m_rig->image().outputDelay(c) - want) < 1e-5, qPrintable(QStringLiteral("CH%1").arg(c + 1)));
    }
}

void TestSpeakerTest::polarityGoesWithTheDelays_data()
{
    QTest::addColumn<bool>("untickCh2");
    QTest::newRow("every row as proposed") << false;
    QTest::newRow("CH2's phase left out") << true;
}

void TestSpeakerTest::polarityGoesWithTheDelays()
{
    QFETCH(bool, untickCh2);
    // CH1 heard at 0° with its phase at 180°, CH2 heard at 180° with 0°, CH3 heard at 180°
    // with 180° already. CH1 is the farthest and keeps its delay (0 ms).
    script({{0, {3.4f, -0.5f}}, {1, {1.7f, 0.5f}}, {2, {2.4f, 0.5f}}});
    m_rig->image().setOutputPhase(0, 180.0);
    m_rig->image().setOutputPhase(2, 180.0);
    showPanel();
    QVERIFY(runTest());
    m_rig->backend.recorder().clear();
    EditHistory history(m_rig->data.get());

    QList<QStringList> rows;
    whenProposalShown([&](Dialog*, DelayProposalBox* content) {
        rows = content->rows();
        QVERIFY(!content->phaseBox(2));
        if (untickCh2)
            content->phaseBox(1)->setChecked(false);
        content->okButton()->click();
    });
    m_panel->testBox()->applyButton()->click();

    // Ticked by default, where the phase would change.
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows.at(0).at(4), QStringLiteral("Polarity"));
    QCOMPARE(rows.at(1).at(4), QStringLiteral("[x] 180° → 0°"));
    QCOMPARE(rows.at(2).at(4), QStringLiteral("[x] 0° → 180°"));
    QCOMPARE(rows.at(3).at(4), QString());

    // CH1: its phase only; CH2: its delay (5 ms) and its phase unless left out; CH3: its delay
    // (2.94 ms). A channel's second record may take the place of its first while that waits in
    // the queue: what counts is the last of each channel, in channel order.
    QStringList got;
    int lastChannel = -1;
    for (const wire::ChannelValueRecord& r : sentValues()) {
        const QString text = QStringLiteral("CH%1 %2 ms %3°").arg(r.channel + 1).arg(r.delayMs, 0, 'f', 3).arg(r.phaseDeg, 0, 'f', 0);
        if (int(r.channel) == lastChannel)
            got.last() = text;
        else
            got << text;
        lastChannel = int(r.channel);
    }
    const QStringList want{"CH1 0.000 ms 0°", untickCh2 ? "CH2 5.000 ms 0°" : "CH2 5.000 ms 180°", "CH3 2.940 ms 180°"};
    QCOMPARE(got, want);
    QCOMPARE(m_rig->image().outputPhase(1), untickCh2 ? 0.0 : 180.0);

    // One step takes delays and phases back.
    history.flush();
    QCOMPARE(history.count(), 1);
    QCOMPARE(history.undoText(), QStringLiteral("CH1+CH2+CH3 delays and phases from the speaker test"));
    history.undo();
    QVERIFY(m_rig->drain());
    QCOMPARE(m_rig->image().outputPhase(0), 180.0);
    QCOMPARE(m_rig->image().outputPhase(1), 0.0);
    QCOMPARE(m_rig->image().outputDelay(1), 0.0);
}

void TestSpeakerTest::appliedDelaysAlignTheRoom()
{
    // The virtual room answers by speaker role, each speaker heard through its channel's delay.
    const QList<int> roles = {1, 2, 3, 4, 5, 6};
    for (int c = 0; c < roles.size(); ++c) {
        m_rig->data->applySpeakerType(c, roles.at(c), 0);
        // Sent even where the image already holds it: earlier cases left delays in the processor.
        m_rig->image().setOutputDelay(c, 9.0);
        m_rig->data->setOutputDelay(c, c == 2 ? 1.5 : 0.0);
    }
    QVERIFY(m_rig->drain());
    showPanel();
    QVERIFY(runTest());
    auto foundDistances = [&] {
        QList<double> d;
        for (int c = 0; c < roles.size(); ++c)
            if (m_rig->ch(c)->testResults().distanceM > 0.0)
                d << m_rig->ch(c)->testResults().distanceM;
        return d;
    };
    const QList<double> before = foundDistances();
    QCOMPARE(before.size(), roles.size());
    QVERIFY(*std::max_element(before.begin(), before.end()) - *std::min_element(before.begin(), before.end()) > 0.3);

    whenProposalShown([](Dialog*, DelayProposalBox* content) { content->okButton()->click(); });
    m_panel->testBox()->applyButton()->click();
    QVERIFY(m_rig->drain());
    QVERIFY(runTest());

    // Every speaker now arrives as late as the farthest, and a second proposal keeps the delays.
    const QList<double> after = foundDistances();
    QCOMPARE(after.size(), roles.size());
    QVERIFY2(*std::max_element(after.begin(), after.end()) - *std::min_element(after.begin(), after.end()) < 0.03,
             qPrintable(QString::number(*std::max_element(after.begin(), after.end()))));
    for (const DelayAlignment::Proposal& p : DelayAlignment::propose(*m_rig->data))
        QVERIFY2(qAbs(p.proposedMs - p.currentMs) <= 0.05, qPrintable(QStringLiteral("CH%1").arg(p.channel + 1)));
    for (int c = 0; c < roles.size(); ++c)
        m_rig->data->applySpeakerType(c, 0, 0);
}

void TestSpeakerTest::declinedProposalSendsNothing_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Cancel") << QStringLiteral("cancel");
    QTest::newRow("close button") << QStringLiteral("close");
    QTest::newRow("Escape") << QStringLiteral("escape");
}

void TestSpeakerTest::declinedProposalSendsNothing()
{
    QFETCH(QString, how);
    script({{0, {3.0f, -0.5f}}, {1, {1.0f, -0.5f}}});
    showPanel();
    QVERIFY(runTest());
    m_rig->backend.recorder().clear();

    bool shown = false;
    whenProposalShown([&](Dialog* dialog, DelayProposalBox* content) {
        shown = true;
        if (how == QLatin1String("cancel"))
            QTest::mouseClick(content->cancelButton(), Qt::LeftButton);
        else if (how == QLatin1String("close"))
            dialog->findChild<QPushButton*>(QStringLiteral("DialogClose"))->click();
        else
            QTest::keyClick(dialog, Qt::Key_Escape);
    });
    m_panel->testBox()->applyButton()->click();
    QVERIFY(shown);
    QCOMPARE(m_rig->sentCount(), 0);
    QCOMPARE(m_rig->image().outputDelay(1), 0.0);
}

// ---- languages ----

void TestSpeakerTest::textsInTheUserLanguage_data()
{
    QTest::addColumn<QString>("catalogue");
    QTest::addColumn<QStringList>("texts");   // caption, Start, apply, ms unit

    QTest::newRow("Chinese") << "zh_cn" << QStringList{"增益", "开始", "应用延时", "毫秒"};
    QTest::newRow("English") << "en_us" << QStringList{"GAIN", "START", "Apply\ndelays", "ms"};
}

void TestSpeakerTest::textsInTheUserLanguage()
{
    QFETCH(QString, catalogue);
    QFETCH(QStringList, texts);

    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral(":/language/lang_%1.qm").arg(catalogue)));
    QCoreApplication::installTranslator(&translator);
    showPanel();
    const SpeakerTestBox* box = m_panel->testBox();
    const QStringList shown = {box->findChild<QLabel*>(QStringLiteral("GainLabel"))->text(), box->startButton()->text(),
                               box->applyButton()->text(),
                               m_panel->stateBoxes().at(0)->findChildren<QLabel*>(QStringLiteral("Unit")).first()->text()};
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(shown, texts);
    // "CH", "N" and the window title stay as they are.
    QCOMPARE(m_panel->stateBoxes().at(0)->chButton()->text(), QStringLiteral("CH"));
    QCOMPARE(m_panel->windowTitle(), QStringLiteral("Frame"));
}

TUVO_ISOLATED_TEST_MAIN(TestSpeakerTest)
#include "tst_speakertest.moc"
