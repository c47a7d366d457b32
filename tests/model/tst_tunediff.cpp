// The fingerprint of a tuning and the comparison of two, as an installer reads them: stable
// short names that change with any byte, and one line per setting that differs.

#include "device/DspConfig.h"
#include "model/TuneDiff.h"
#include "model/TuneFingerprint.h"

#include <QTest>

#include <functional>

namespace {

constexpr int Inputs = 6;
// The row for a channel beyond the model edits channel index 9, which must stay outside this
// count.
constexpr int Outputs = 8;

using Edit = std::function<void(DspConfig&)>;

// The scene bytes i % 256: a pattern no default image has, for a reference value.
UCharBuffer countingScene()
{
    UCharBuffer scene(layout::SceneSize);
    for (int i = 0; i < scene.size(); ++i)
        scene[i] = static_cast<unsigned char>(i % 256);
    return scene;
}

// compare() gets no more than this: the raw scene bytes, and the counts that tell which channels
// belong to the model.
tune::Tune tuneOf(const DspConfig& cfg)
{
    return {cfg.sceneBytes(), cfg.inputCount(), cfg.outputCount()};
}

// Keeps the order of the differences, so comparing the result with a list also checks the order in
// which they are reported.
QStringList linesOf(const QList<tune::Difference>& differences)
{
    QStringList lines;
    for (const tune::Difference& d : differences)
        lines << d.line;
    return lines;
}

// The tuning both sides start from: the defaults, with a Linkwitz high-pass on CH1, a cut on
// CH3 and a delay on CH5.
DspConfig baseTune()
{
    DspConfig cfg = DspConfig::makeDefault(Inputs, Outputs);
    // Channels and bands count from 0 here and from 1 in the report: channel 0 is CH1, and band 11
    // below is band 12. Order 4.0 reads as 24 dB/oct, 6 dB for each step, and type 2 as Linkwitz.
    cfg.setBand(0, layout::HighPassBand, 4.0f, 80.0f, DspConfig::CrossoverGainField, DspConfig::crossoverQFromType(2));
    cfg.setBand(2, 11, 1.0f, 1250.0f, -3.0f, 5.8f);
    cfg.setOutputDelay(4, 1.25);
    return cfg;
}

} // namespace

// Lets a std::function be a column of test data. It stands outside the unnamed namespace because
// the macro has to be used at global scope.
Q_DECLARE_METATYPE(Edit)

class TestTuneDiff : public QObject
{
    Q_OBJECT

private slots:
    void fingerprintIsTheStartOfTheSceneHash()
    {
        // Reference digests from Python's hashlib over the same bytes.
        QCOMPARE(tune::fingerprint(UCharBuffer(layout::SceneSize, 0)), QStringLiteral("b58e77ec"));
        QCOMPARE(tune::fingerprint(countingScene()), QStringLiteral("9ed599c0"));
        // Only a whole scene has one.
        QVERIFY(tune::fingerprint(UCharBuffer(layout::SceneSize - 1, 0)).isEmpty());
        // bytes() returns the whole block and not just its scene, so its size does not fit and the
        // result is empty, as for a buffer one byte short.
        QVERIFY(tune::fingerprint(DspConfig::makeDefault(Inputs, Outputs).bytes()).isEmpty());
    }

    void fingerprintChangesWithEveryByte()
    {
        const UCharBuffer base = DspConfig::makeDefault(Inputs, Outputs).sceneBytes();
        const QString print = tune::fingerprint(base);
        QCOMPARE(tune::fingerprint(UCharBuffer(base)), print);
        for (int i = 0; i < base.size(); ++i) {
            // Each pass starts from a fresh copy, so exactly one byte differs from the base.
            // Flipping the lowest bit changes any value: 0 becomes 1 and 255 becomes 254.
            UCharBuffer changed = base;
            changed[i] ^= 0x01;
            if (tune::fingerprint(changed) == print)
                QFAIL(qPrintable(QStringLiteral("byte %1 changes nothing").arg(i)));
        }
    }

    void issueExampleLines()
    {
        const DspConfig a = baseTune();
        DspConfig b = a;
        // All fields of the band are written again but only the frequency differs, so the new side
        // of the line says 100 Hz and leaves out slope and family.
        b.setBand(0, layout::HighPassBand, 4.0f, 100.0f, DspConfig::CrossoverGainField, DspConfig::crossoverQFromType(2));
        b.setBand(2, 11, 1.0f, 1250.0f, -4.5f, 5.8f);
        b.setOutputDelay(4, 1.40);
        QVERIFY(b.setMixLevel(3, 1, -6.0, DspConfig::HighIn));
        // The level alone would leave the input off. Bit 1 of the mask stands for input 2, and the
        // OR keeps the inputs that were already on.
        QVERIFY(b.setMixMask(3, b.mixMask(3, DspConfig::HighIn) | 0b10, DspConfig::HighIn));

        const QList<tune::Difference> differences = tune::compare(tuneOf(a), tuneOf(b));
        // The mix line for CH4 stands before the CH5 delay although it was edited last, so the
        // order does not follow the edits. The minus sign and arrow are outside ASCII, hence
        // fromUtf8().
        QCOMPARE(linesOf(differences), QStringList({
                                           QString::fromUtf8("CH1 high-pass: 80 Hz 24 dB/oct Linkwitz → 100 Hz"),
                                           QString::fromUtf8("CH3 band 12: gain −3.0 → −4.5 dB"),
                                           QString::fromUtf8("mix: HIGH-IN in 2 → CH4: off → −6.0 dB"),
                                           QString::fromUtf8("CH5 delay: 1.25 → 1.40 ms"),
                                       }));
        // What machines read of the same.
        const tune::Difference& band = differences.at(1);
        // The fields count from 0 where the line counts from 1, and from and to hold the same text
        // as the line without the unit.
        QCOMPARE(band.setting, QStringLiteral("band-gain"));
        QCOMPARE(band.channel, 2);
        QCOMPARE(band.band, 11);
        QCOMPARE(band.from, QString::fromUtf8("−3.0"));
        QCOMPARE(band.to, QString::fromUtf8("−4.5"));
        QCOMPARE(differences.at(2).input, QStringLiteral("HIGH-IN in 2"));

        QVERIFY(tune::compare(tuneOf(a), tuneOf(a)).isEmpty());
    }

    void eachSettingInWords_data()
    {
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<QString>("line");
        // Taking the parameter as an Edit converts each lambda before it is streamed, since a test
        // data column accepts only values of its declared type.
        const auto row = [](const char* name, Edit edit, const char* line) {
            QTest::newRow(name) << edit << QString::fromUtf8(line);
        };
        row("role", [](DspConfig& c) { c.setSpeakerRole(1, 17, 0); }, "CH2 role: FR TW → SUB1");
        // Order 0 is what switches a crossover off; its frequency and family stay stored.
        row("high-pass off", [](DspConfig& c) { c.setBandOrder(0, layout::HighPassBand, 0.0f); },
            "CH1 high-pass: 80 Hz 24 dB/oct Linkwitz → off");
        row("low-pass on", [](DspConfig& c) {
            c.setBand(5, layout::LowPassBand, 2.0f, 3000.0f, DspConfig::CrossoverGainField, DspConfig::crossoverQFromType(1));
        }, "CH6 low-pass: off → 3000 Hz 12 dB/oct Bessel");
        row("slope and family", [](DspConfig& c) {
            c.setBand(0, layout::HighPassBand, 2.0f, 80.0f, DspConfig::CrossoverGainField, DspConfig::crossoverQFromType(0));
        }, "CH1 high-pass: 80 Hz 24 dB/oct Linkwitz → 12 dB/oct Butterworth");
        // Settings of a filter that is off are still compared, and both sides then show the stored
        // values in brackets.
        row("crossover off moved", [](DspConfig& c) { c.setBandFrequency(7, layout::HighPassBand, 45.0f); },
            "CH8 high-pass: off (20 Hz Butterworth) → off (45 Hz Butterworth)");
        row("band boost", [](DspConfig& c) { c.setBandGainField(0, 4, 2.5f); }, "CH1 band 5: gain 0.0 → +2.5 dB");
        row("band frequency", [](DspConfig& c) { c.setBandFrequency(2, 11, 1300.0f); }, "CH3 band 12: 1250 → 1300 Hz");
        row("band Q", [](DspConfig& c) { c.setBandQ(2, 11, 2.0f); }, "CH3 band 12: Q 5.8 → 2.0");
        row("gain", [](DspConfig& c) { c.setOutputGain(1, -6.0); }, "CH2 gain: +0.5 → −6.0 dB");
        // With one decimal both sides would read +0.5, so a second decimal is shown.
        row("close values", [](DspConfig& c) { c.setOutputGain(1, 0.51); }, "CH2 gain: +0.50 → +0.51 dB");
        row("mute", [](DspConfig& c) { c.setOutputOn(6, false); }, "CH7 output: on → muted");
        row("phase", [](DspConfig& c) { c.setOutputPhase(3, 180.0); }, "CH4 phase: 0° → 180°");
        row("bypass", [](DspConfig& c) { c.setEqBypass(2, true); }, "CH3 EQ: on → bypassed");
        // The output comes first in the arguments and the input second, the reverse of their order
        // in the line.
        row("mix level", [](DspConfig& c) { c.setMixLevel(0, 0, -3.0, DspConfig::LowIn); },
            "mix: LOW-IN in 1 → CH1: 0.0 dB → −3.0 dB");
        // Clearing the whole mask gives a single line because input 2 was the only one on for this
        // output.
        row("mix switched off", [](DspConfig& c) { c.setMixMask(1, 0, DspConfig::HighIn); },
            "mix: HIGH-IN in 2 → CH2: 0.0 dB → off");
        row("mix off level", [](DspConfig& c) { c.setMixLevel(1, 0, -20.0, DspConfig::HighIn); },
            "mix: HIGH-IN in 1 → CH2: off (−40.0 dB) → off (−20.0 dB)");
        row("stereo mix", [](DspConfig& c) { c.setMixLevel(0, 5, -10.0, DspConfig::Dsd); },
            "mix: DSD right → CH1: off (−40.0 dB) → off (−10.0 dB)");
        // The float 1.0 is stored as 00 00 80 3F, so against zero just its last two bytes differ:
        // 3326 and 3327 of the field at 3324.
        row("unedited field", [](DspConfig& c) { c.block().channels[3].bands[0].reserved = 1.0f; },
            "CH4: stored data the tool does not edit differs (scene bytes 3326–3327)");
        row("channel beyond the model", [](DspConfig& c) { c.block().channels[9].gain = 1.0f; },
            "stored data outside the model's channels differs (scene bytes 8930–8931)");
    }

    void eachSettingInWords()
    {
        QFETCH(Edit, edit);
        QFETCH(QString, line);
        const DspConfig a = baseTune();
        DspConfig b = a;
        edit(b);
        QCOMPARE(linesOf(tune::compare(tuneOf(a), tuneOf(b))), QStringList{line});
        // Both ways round, the same place.
        const QStringList back = linesOf(tune::compare(tuneOf(b), tuneOf(a)));
        QCOMPARE(back.size(), 1);
        // The text before the first colon names the place, such as CH2 gain. The values behind it
        // change sides when the tunes are swapped, so they are left out.
        QCOMPARE(back.first().section(QLatin1Char(':'), 0, 0), line.section(QLatin1Char(':'), 0, 0));
    }

    void differentModelsDoNotCompare()
    {
        const DspConfig a = DspConfig::makeDefault(4, 6);
        const DspConfig b = DspConfig::makeDefault(6, 8);
        QVERIFY(!tune::compatible(tuneOf(a), tuneOf(b)));
        // An empty result therefore does not prove two tunings equal; compatible() has to be asked
        // first.
        QVERIFY(tune::compare(tuneOf(a), tuneOf(b)).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestTuneDiff)
#include "tst_tunediff.moc"
