/*
 * Checks the speaker roles from the single table entry up to the reports sent for them. The first
 * tests compare the table with expected values and then test its overall consistency, without any
 * processor. The next one applies each role to the last output of each known processor model and
 * reads the crossover back from the recorded high-pass and low-pass reports. The final test writes
 * settings straight into the rig's image and reads them through an OutputChannel, which shows how
 * bypass changes the values a reader gets.
 */
#include "common/ModelRig.h"
#include "device/ProcessorModels.h"
#include "model/OutputChannel.h"
#include "model/SpeakerRoles.h"

#include <QtTest>

#include <algorithm>
#include <numeric>

// The speaker-role table and the output channel objects that read through the facade.
class TestSpeakerRoles : public QObject
{
    Q_OBJECT

private slots:
    void roleTable_data();
    void roleTable();
    void menuOrder();
    void tableCodesAreUniqueAndInRange();
    void roleCrossoversSuitEveryModel_data();
    void roleCrossoversSuitEveryModel();
    void channelsReadThroughTheFacade();
};

using Crossover = SpeakerRoles::Crossover;
// Needed for the crossover column of the test data. The macro specialises a Qt template, so it
// stands at global scope and ahead of the first use of the type in addColumn().
Q_DECLARE_METATYPE(SpeakerRoles::Crossover)

void TestSpeakerRoles::roleTable_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("highPassHz");
    QTest::addColumn<int>("lowPassHz");
    QTest::addColumn<Crossover>("crossover");
    QTest::addColumn<bool>("highPassOn");
    QTest::addColumn<bool>("lowPassOn");

    // Roles without a crossover carry the limits 20 and 20000 Hz as corners, with both filters
    // off.
    QTest::newRow("0") << 0 << "NOTUSED" << 20 << 20000 << Crossover::None << false << false;
    QTest::newRow("1") << 1 << "FL FULL" << 20 << 20000 << Crossover::None << false << false;
    QTest::newRow("2") << 2 << "FR FULL" << 20 << 20000 << Crossover::None << false << false;
    QTest::newRow("3") << 3 << "FL TW" << 5000 << 20000 << Crossover::HighPass << true << false;
    QTest::newRow("4") << 4 << "FR TW" << 5000 << 20000 << Crossover::HighPass << true << false;
    // The midrange roles have a low-pass corner of 6000 Hz although their low-pass is off. The
    // corner and the switch are separate values, so a corner inside the range does not mean that
    // the filter runs.
    QTest::newRow("5") << 5 << "FL MR" << 500 << 6000 << Crossover::HighPass << true << false;
    QTest::newRow("6") << 6 << "FR MR" << 500 << 6000 << Crossover::HighPass << true << false;
    QTest::newRow("7") << 7 << "FL WF" << 60 << 800 << Crossover::BandPass << true << true;
    QTest::newRow("8") << 8 << "FR WF" << 60 << 800 << Crossover::BandPass << true << true;
    // CENTER2 has the lower code, 9, and CENTER1 has 10. The menu lists them the other way round,
    // so codes must not be used as menu positions.
    QTest::newRow("9") << 9 << "CENTER2" << 200 << 20000 << Crossover::HighPass << true << false;
    QTest::newRow("10") << 10 << "CENTER1" << 200 << 20000 << Crossover::HighPass << true << false;
    QTest::newRow("11") << 11 << "RL TW" << 5000 << 20000 << Crossover::HighPass << true << false;
    QTest::newRow("12") << 12 << "RR TW" << 5000 << 20000 << Crossover::HighPass << true << false;
    QTest::newRow("13") << 13 << "RL MR" << 500 << 6000 << Crossover::HighPass << true << false;
    QTest::newRow("14") << 14 << "RR MR" << 500 << 6000 << Crossover::HighPass << true << false;
    QTest::newRow("15") << 15 << "RL WF" << 60 << 800 << Crossover::BandPass << true << true;
    QTest::newRow("16") << 16 << "RR WF" << 60 << 800 << Crossover::BandPass << true << true;
    // The subwoofers are the mirror image of the tweeters: just the low-pass is on, and the
    // high-pass corner rests at the lower limit.
    QTest::newRow("17") << 17 << "SUB1" << 20 << 200 << Crossover::LowPass << false << true;
    QTest::newRow("18") << 18 << "SUB2" << 20 << 200 << Crossover::LowPass << false << true;
    QTest::newRow("19") << 19 << "RL FULL" << 20 << 20000 << Crossover::None << false << false;
    QTest::newRow("20") << 20 << "RR FULL" << 20 << 20000 << Crossover::None << false << false;
    // Codes the processor may report but the table lacks.
    QTest::newRow("21") << 21 << "NOTUSED" << 20 << 20000 << Crossover::None << false << false;
    // One value past each end of the table. Both answer as code 0 does, so an unknown code reads
    // as an unused output with no filters.
    QTest::newRow("-1") << -1 << "NOTUSED" << 20 << 20000 << Crossover::None << false << false;
}

void TestSpeakerRoles::roleTable()
{
    QFETCH(int, code);
    QFETCH(QString, label);
    QFETCH(int, highPassHz);
    QFETCH(int, lowPassHz);
    QFETCH(Crossover, crossover);
    QFETCH(bool, highPassOn);
    QFETCH(bool, lowPassOn);

    QCOMPARE(SpeakerRoles::label(code), label);
    QCOMPARE(SpeakerRoles::highPassFrequency(code), highPassHz);
    QCOMPARE(SpeakerRoles::lowPassFrequency(code), lowPassHz);
    QCOMPARE(SpeakerRoles::crossover(code), crossover);
    QCOMPARE(SpeakerRoles::highPassOn(code), highPassOn);
    QCOMPARE(SpeakerRoles::lowPassOn(code), lowPassOn);
    // The expected value is worked out from the code and not from the row, so the fallback codes
    // 21 and -1 are also checked to be no subwoofers.
    QCOMPARE(SpeakerRoles::isSubwoofer(code), code == 17 || code == 18);
}

// Compares labels because they show the order directly. It departs from the codes in two places:
// CENTER1 (10) precedes CENTER2 (9), and the rear full-range roles (19 and 20) stand before the
// rear woofers (15 and 16).
void TestSpeakerRoles::menuOrder()
{
    QStringList labels;
    for (int code : SpeakerRoles::menuOrder())
        labels << SpeakerRoles::label(code);
    QCOMPARE(labels, (QStringList{"NOTUSED", "FL FULL", "FR FULL", "FL TW", "FR TW", "FL MR", "FR MR",
                                  "FL WF", "FR WF", "CENTER1", "CENTER2", "RL TW", "RR TW", "RL MR",
                                  "RR MR", "RL FULL", "RR FULL", "RL WF", "RR WF", "SUB1", "SUB2"}));
}

void TestSpeakerRoles::tableCodesAreUniqueAndInRange()
{
    // Each entry sits at its own code, so the codes are unique and run 0 .. Count - 1.
    QSet<QString> labels;
    for (int code = 0; code < SpeakerRoles::Count; ++code) {
        const SpeakerRoles::Role& role = SpeakerRoles::role(code);
        QCOMPARE(role.code, code);
        // The label is a plain C string, so the pointer is tested before its first character is
        // read.
        QVERIFY2(role.label && role.label[0], qPrintable(QString::number(code)));
        labels.insert(SpeakerRoles::label(code));
        // Crossover corners inside the processor's range, the high-pass below the low-pass.
        QVERIFY(role.highPassHz >= 20 && role.highPassHz <= 20000);
        QVERIFY(role.lowPassHz >= 20 && role.lowPassHz <= 20000);
        QVERIFY2(role.highPassHz < role.lowPassHz, role.label);
    }
    // A set drops duplicates, so its size equals Count only if no two roles share a label.
    QCOMPARE(labels.size(), SpeakerRoles::Count);
    for (int code : {SpeakerRoles::NotUsed, SpeakerRoles::Sub1, SpeakerRoles::Sub2})
        QVERIFY(SpeakerRoles::isRole(code));
    QVERIFY(!SpeakerRoles::isRole(SpeakerRoles::Count));

    // The menu offers every role once.
    QVector<int> menu = SpeakerRoles::menuOrder();
    // Sorted, the menu must equal 0 .. Count - 1. This one comparison finds a missing role, a
    // repeated one and a code outside the table.
    std::sort(menu.begin(), menu.end());
    QVector<int> all(SpeakerRoles::Count);
    std::iota(all.begin(), all.end(), 0);
    QCOMPARE(menu, all);
}

void TestSpeakerRoles::roleCrossoversSuitEveryModel_data()
{
    QTest::addColumn<int>("type");
    // The loop ends at the first type without a model, so models need consecutive types from 0,
    // and a new one gets its row without a change here.
    for (int type = 0; processorModel(type); ++type)
        QTest::newRow(qPrintable(QStringLiteral("type %1").arg(type))) << type;
}

// A role brings its crossover to any model: every filter it switches on goes out with a slope
// and a family the model offers, at the role's corner frequency.
void TestSpeakerRoles::roleCrossoversSuitEveryModel()
{
    QFETCH(int, type);
    const ProcessorModel* model = processorModel(type);
    QVERIFY(model && model->outputs > 0);
    ModelRig rig(model->inputs, model->outputs, true);
    QVERIFY(rig.waitLoaded());
    QVERIFY(rig.reset());

    // The highest output of the model is used, so the channel number checked in the reports
    // differs between models with different output counts.
    const int last = model->outputs - 1;
    for (int code = 0; code < SpeakerRoles::Count; ++code) {
        rig.data->applySpeakerType(last, code, 0);
        const QList<RecordedReport> highPass = rig.sent(CmdSetHighPass);
        const QList<RecordedReport> lowPass = rig.sent(CmdSetLowPass);
        // Both filters are sent for each role, including those that are off. A role must overwrite
        // what the previous one left in the channel, so an omitted report would be a failure.
        QCOMPARE(highPass.size(), 1);
        QCOMPARE(lowPass.size(), 1);
        // Pairs each sent record with what the table promises for it, so that one loop can check
        // both filters.
        const struct {
            wire::BandRecord record;
            bool on;
            int hz;
        } filters[] = {
            {highPass.first().as<wire::BandRecord>(), SpeakerRoles::highPassOn(code), SpeakerRoles::highPassFrequency(code)},
            {lowPass.first().as<wire::BandRecord>(), SpeakerRoles::lowPassOn(code), SpeakerRoles::lowPassFrequency(code)},
        };
        for (const auto& filter : filters) {
            const QString what = QStringLiteral("%1 on %2: band %3").arg(SpeakerRoles::label(code), QLatin1String(model->name))
                                     .arg(filter.record.band);
            QCOMPARE(filter.record.channel, quint32(last));
            QCOMPARE(int(filter.record.frequency), filter.hz);
            const int order = int(filter.record.order);
            // The order field doubles as the switch: 0 is off, anything above it is a slope.
            QCOMPARE(order > 0, filter.on);
            // A filter that is off has no slope for the model to offer, so slope and family are
            // checked only for running filters. Channel and corner frequency are checked in both
            // cases.
            if (filter.on) {
                QVERIFY2(model->offersSlope(order), qPrintable(what));
                // In a crossover band the Q field holds the filter family, which has to be
                // translated back before the model can be asked about it.
                QVERIFY2(model->offersFamily(DspConfig::crossoverTypeFromQ(filter.record.q)), qPrintable(what));
            }
        }
        // Cleared after each role, because the size checks above expect exactly one report of each
        // kind per pass.
        rig.backend.recorder().clear();
    }
}

void TestSpeakerRoles::channelsReadThroughTheFacade()
{
    ModelRig rig(6, 8, false);
    DataManager* dm = rig.data.get();
    QCOMPARE(dm->outputChannels().size(), 8);
    // Eight outputs have the indexes 0 to 7, and the first index past them yields a null pointer.
    QCOMPARE(dm->outputChannel(8), nullptr);
    for (int i = 0; i < 8; ++i) {
        QCOMPARE(dm->outputChannel(i)->index(), i);
        // As QObject children the channels are deleted together with the manager, so callers must
        // not delete them.
        QCOMPARE(dm->outputChannel(i)->parent(), dm);
    }

    // A reference to the rig's image: the values set here are what the channel object reads, with
    // nothing sent in between.
    DspConfig& img = rig.image();
    img.setOutputGain(3, -7.5);
    img.setOutputDelay(3, 2.5);
    img.setOutputPhase(3, 180.0);
    img.setOutputOn(3, false);
    img.setBand(3, 9, 1.0f, 170.0f, -4.0f, 3.5f);
    // Band 32 is a crossover band. The gain of -3.0 written here is not what the channel reports;
    // it reads -12.0, with and without bypass.
    img.setBand(3, 32, 2.0f, 900.0f, -3.0f, DspConfig::crossoverQFromType(1));
    img.setSpeakerRole(3, 8, 0);

    const OutputChannel* ch = dm->outputChannel(3);
    QCOMPARE(ch->gain(), -7.5);
    QCOMPARE(ch->delay(), 2.5);
    QCOMPARE(ch->phase(), 180.0);
    QVERIFY(!ch->isOn());
    QVERIFY(!ch->isEqBypassed());
    QCOMPARE(ch->bandFrequency(9), 170);
    QCOMPARE(ch->bandGain(9), -4.0);
    QCOMPARE(ch->bandQ(9), 3.5);
    QCOMPARE(ch->bandOrder(9), 1.0);
    QCOMPARE(ch->bandGain(32), -12.0);
    QCOMPARE(ch->bandOrder(32), 2.0);
    QCOMPARE(ch->speakerType(), 8);

    // Bypassed: the EQ bands read flat, the crossover stays live.
    img.setEqBypass(3, true);
    QVERIFY(ch->isEqBypassed());
    // The bypassed band reads 160 Hz in place of the 170 Hz set above, so the frequency goes flat
    // along with the gain. The channel object was fetched before the bypass and still sees it, as
    // it keeps no copy.
    QCOMPARE(ch->bandFrequency(9), 160);
    QCOMPARE(ch->bandGain(9), 0.0);
    QCOMPARE(ch->bandGain(32), -12.0);
}

QTEST_GUILESS_MAIN(TestSpeakerRoles)
#include "tst_speakerroles.moc"
