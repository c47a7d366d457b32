// The demo: what a new user's virtual processor holds, and when the demo takes over the bus.

#include "device/HidDevice.h"
#include "device/ProcessorModels.h"
#include "vproc/DemoMode.h"
#include "vproc/DemoSeed.h"
#include "vproc/VirtualHidBackend.h"

#include <QtTest>

// Checks the seed directly on a VirtualProcessor, then the demo and the offline processor through
// the global HID backend. A VirtualHidBackend local to the test plays the real bus, and
// demo::start() or demo::startOffline() puts another backend in front of it. Backend, demo state
// and environment variable are shared by the whole process, so cleanup() has to restore them after
// each run.
class TestDemoMode : public QObject
{
    Q_OBJECT

private slots:
    // Runs even when a failed check has left the test early. stop() comes first because it puts
    // back the backend the demo stood in front of, which is a local of the finished test; setting
    // nullptr afterwards drops that pointer.
    void cleanup()
    {
        demo::stop();
        setHidBackend(nullptr);
        qunsetenv("TUVO_DEMO");
    }

    void seedSuitsEachModel_data()
    {
        // The type is the index passed to processorModel() and DemoSeed::apply(), and the other
        // columns are what that model must report.
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("inputs");
        QTest::addColumn<int>("outputs");
        QTest::addColumn<quint32>("modelCode");
        QTest::newRow("MTQ-7B") << 0 << 4 << 6 << 0x4600A101u;
        QTest::newRow("MTQ-9D") << 1 << 6 << 8 << 0x6800A102u;
        QTest::newRow("MTQ-8C") << 2 << 6 << 8 << 0x6800A103u;
        QTest::newRow("MTQ-9E") << 3 << 6 << 10 << 0x6A00A101u;
    }

    void seedSuitsEachModel()
    {
        QFETCH(int, type);
        QFETCH(int, inputs);
        QFETCH(int, outputs);
        QFETCH(quint32, modelCode);
        const ProcessorModel* model = processorModel(type);
        QVERIFY(model);
        QCOMPARE(model->inputs, inputs);
        QCOMPARE(model->outputs, outputs);

        VirtualProcessor p(inputs, outputs);
        DemoSeed::apply(p, type);
        // A reference to the live configuration, which the scene checks at the end compare with
        // the stored scenes.
        const DspConfig& cfg = p.config();
        QCOMPARE(cfg.modelCode(), modelCode);
        QCOMPARE(cfg.version(), DemoSeed::FirmwareVersion);
        QVERIFY(cfg.isInputVolumeOn() && cfg.isOutputVolumeOn());

        // Tweeters high-passed at 5 kHz, 24 dB/oct, Butterworth.
        for (int chn : {0, 1}) {
            const layout::FilterBand hp = cfg.band(chn, layout::HighPassBand);
            // A filter falls by 6 dB/oct for each order, so order 4 is the 24 dB/oct slope. Order
            // 0, checked on the doors below, means no crossover.
            QCOMPARE(hp.order, 4.0f);
            QCOMPARE(hp.frequency, 5000.0f);
            QCOMPARE(cfg.crossoverType(chn, layout::HighPassBand), 0);
        }
        // Full-range doors carry no crossover but a gentle bass boost.
        QCOMPARE(cfg.band(2, layout::HighPassBand).order, 0.0f);
        QCOMPARE(cfg.band(2, 7).gain, 3.0f);
        // Channel 6 is the seventh output, which the six-output MTQ-7B does not have.
        if (outputs >= 8) {
            QCOMPARE(cfg.speakerRole(6), 17);   // SUB1, low-passed at 200 Hz
            QCOMPARE(cfg.band(6, layout::LowPassBand).order, 4.0f);
            QCOMPARE(cfg.band(6, layout::LowPassBand).frequency, 200.0f);
        }
        // Every EQ move stays gentle.
        for (int chn = 0; chn < outputs; ++chn) {
            for (int band = 0; band < layout::EqBandCount; ++band)
                QVERIFY(qAbs(cfg.band(chn, band).gain) <= 6.0f);
        }

        // Three scenes, the first current and live.
        QCOMPARE(cfg.sceneMask(), 0b111u);
        QCOMPARE(cfg.currentScene(), 0);
        // Position 0 has to hold the same bytes as the live tuning. The other two must differ from
        // it, but are not compared with each other.
        QCOMPARE(p.sceneBytes(0), cfg.sceneBytes());
        QVERIFY(p.sceneBytes(1) != p.sceneBytes(0));
        QVERIFY(p.sceneBytes(2) != p.sceneBytes(0));
    }

    void choiceComesFromArgumentsThenEnvironment_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // An empty value means that the variable is left unset, not that it is set to an empty
        // string.
        QTest::addColumn<QByteArray>("environment");
        QTest::addColumn<int>("expected");
        QTest::newRow("nothing") << QStringList{"tuvo"} << QByteArray() << int(demo::Choice::Auto);
        QTest::newRow("--demo") << QStringList{"tuvo", "--demo"} << QByteArray() << int(demo::Choice::Always);
        // The argument and the variable disagree here, and the argument wins.
        QTest::newRow("--no-demo") << QStringList{"tuvo", "--no-demo"} << QByteArray("1") << int(demo::Choice::Never);
        QTest::newRow("TUVO_DEMO=1") << QStringList{"tuvo"} << QByteArray("1") << int(demo::Choice::Always);
        QTest::newRow("TUVO_DEMO=0") << QStringList{"tuvo"} << QByteArray("0") << int(demo::Choice::Never);
    }

    void choiceComesFromArgumentsThenEnvironment()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, environment);
        QFETCH(int, expected);
        if (!environment.isEmpty())
            qputenv("TUVO_DEMO", environment);
        QCOMPARE(int(demo::choiceFrom(arguments)), expected);
    }

    void demoTakesTheBusOnlyWhenItShould_data()
    {
        QTest::addColumn<int>("choice");
        // The numbers are used as conditions: above 0 plugs the bus in, and exactly 2 also makes
        // it refuse to open.
        QTest::addColumn<int>("present");   // 0 absent, 1 present, 2 present but refusing
        QTest::addColumn<bool>("active");
        QTest::newRow("auto, nothing on the bus") << int(demo::Choice::Auto) << 0 << true;
        QTest::newRow("auto, processor present") << int(demo::Choice::Auto) << 1 << false;
        QTest::newRow("auto, processor refusing") << int(demo::Choice::Auto) << 2 << false;
        QTest::newRow("always, processor present") << int(demo::Choice::Always) << 1 << true;
        QTest::newRow("never, nothing on the bus") << int(demo::Choice::Never) << 0 << false;
    }

    // Goes through one start and stop of the demo. Rows that expect no demo end early, once the
    // bus is seen to be still the backend in use.
    void demoTakesTheBusOnlyWhenItShould()
    {
        QFETCH(int, choice);
        QFETCH(int, present);
        QFETCH(bool, active);
        // Stands in for the hidapi backend and what it finds on the bus.
        VirtualHidBackend bus(4, 6);
        if (present > 0)
            bus.plug();
        bus.setPermissionDenied(present == 2);
        setHidBackend(&bus);
        // A processor that refuses to open still counts as present, which is why Auto leaves the
        // bus alone in that row.
        QCOMPARE(demo::processorPresent(), present > 0);
        QCOMPARE(bus.openHandles(), 0);   // the probe let go

        // Type 3 with 6 inputs and 10 outputs is unlike the 4 by 6 bus, so the model code and
        // output count read below can only come from the demo's processor.
        QCOMPARE(demo::start(3, 6, 10, demo::Choice(choice)), active);
        QCOMPARE(demoActive(), active);
        QCOMPARE(demo::backend() != nullptr, active);
        if (!active) {
            QCOMPARE(&hidBackend(), static_cast<HidBackend*>(&bus));
            return;
        }
        // The tool now opens the seeded virtual processor.
        QCOMPARE(&hidBackend(), static_cast<HidBackend*>(demo::backend()));
        QVERIFY(demo::backend()->isPlugged());
        {
            // The inner block closes the device before the demo is stopped and its backend taken
            // away.
            HidDevice device(VirtualHidBackend::VendorId, VirtualHidBackend::ProductId);
            QVERIFY(device.isOpen());
        }
        // Made with the demo processor's own channel counts, 6 and 10, to take in its
        // configuration bytes.
        DspConfig cfg(6, 10);
        QVERIFY(cfg.assign(demo::backend()->configBytes()));
        QCOMPARE(cfg.modelCode(), 0x6A00A101u);
        QCOMPARE(cfg.outputCount(), 10);

        demo::stop();
        QVERIFY(!demoActive());
        // The bus it stood in front of, again.
        QCOMPARE(&hidBackend(), static_cast<HidBackend*>(&bus));
    }

    void offlineProcessorCarriesTheTuneAndWatchesTheBus()
    {
        VirtualHidBackend bus(6, 8);
        setHidBackend(&bus);
        DspConfig tune = DspConfig::makeDefault(6, 8);
        // Two changes set the tune apart from the default, so equal scene bytes below show that
        // the tune was carried over and not merely a fresh configuration.
        tune.setOutputDelay(2, 3.5);
        tune.setBandGainField(4, 9, -2.0f);
        // Type 2 is the MTQ-8C, whose 6 inputs and 8 outputs match the tune.
        demo::startOffline(*processorModel(2), tune.sceneBytes());
        QVERIFY(demo::offlineActive());
        QVERIFY(!demoActive());   // no demo mark for a tune file
        QCOMPARE(&hidBackend(), static_cast<HidBackend*>(demo::backend()));
        QVERIFY(demo::backend()->isPlugged());

        // The file's tuning, live and in position 1, which is current, as an MTQ-8C.
        DspConfig cfg(6, 8);
        QVERIFY(cfg.assign(demo::backend()->configBytes()));
        QCOMPARE(cfg.sceneBytes(), tune.sceneBytes());
        QCOMPARE(cfg.modelCode(), 0x6800A103u);
        QCOMPARE(cfg.currentScene(), 0);
        // One bit, so only position 1 is filled, where the demo seed fills three.
        QCOMPARE(cfg.sceneMask(), 0b1u);
        QCOMPARE(demo::backend()->sceneBytes(0), tune.sceneBytes());

        // Behind it, the bus is still asked.
        QVERIFY(!demo::processorOnBus());
        // Plugging changes the bus behind, not the backend in use. processorOnBus() must notice it
        // while the offline processor stays in front, and must leave no handle open.
        bus.plug();
        QVERIFY(demo::processorOnBus());
        QCOMPARE(bus.openHandles(), 0);

        // Stopped while the bus still exists, so that the check below can see it back in place.
        demo::stop();
        QVERIFY(!demo::offlineActive());
        QCOMPARE(&hidBackend(), static_cast<HidBackend*>(&bus));
    }
};

QTEST_GUILESS_MAIN(TestDemoMode)
#include "tst_demomode.moc"
