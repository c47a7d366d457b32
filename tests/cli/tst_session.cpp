// One connection per command-line run: the processor is opened once and its configuration read
// once, whichever model it is, on the bus (here the virtual processor behind the HID seam) or
// as the demo. Counted where the link meets the device.

#include "cli/ProcessorSession.h"
#include "device/CmdCode.h"
#include "device/DSPDevice.h"
#include "device/DspConfig.h"
#include "device/ProcessorModels.h"
#include "model/DataManager.h"
#include "vproc/DemoMode.h"
#include "vproc/DemoSeed.h"
#include "vproc/VirtualHidBackend.h"

#include <QtTest>

#include <memory>

class TestSession : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerLinkMetaTypes(); }

    void oneOpenAndOneLoadPerRun_data()
    {
        QTest::addColumn<bool>("demo");
        QTest::addColumn<int>("askedType");
        QTest::newRow("bus, model found") << false << -1;
        QTest::newRow("bus, model asked for") << false << 3;
        QTest::newRow("demo, model found") << true << -1;
    }

    void oneOpenAndOneLoadPerRun()
    {
        QFETCH(bool, demo);
        QFETCH(int, askedType);
        // An MTQ-9E (6 inputs, 10 outputs): not the counts a run starts with unless asked.
        SessionOptions options;
        options.demo = demo;
        options.quiet = true;
        options.modelType = askedType;
        std::unique_ptr<VirtualHidBackend> bus;
        if (demo) {
            options.demoModel = QStringLiteral("MTQ-9E");
        } else {
            bus = std::make_unique<VirtualHidBackend>(6, 10);
            bus->withProcessor([](VirtualProcessor& p) { DemoSeed::apply(p, 3); });
            bus->setLatency(std::chrono::microseconds(0));
            setHidBackend(bus.get());
            bus->plug();
        }
        {
            ProcessorSession session(options);
            const Outcome opened = session.open();
            QVERIFY2(opened.ok(), qPrintable(opened.message));
            VirtualHidBackend* processor = demo ? demo::backend() : bus.get();
            QVERIFY(processor);
            QCOMPARE(QLatin1String(session.model().name), QLatin1String("MTQ-9E"));
            QCOMPARE(session.data()->outputCount(), 10);
            QCOMPARE(session.data()->model().type, 3);
            // One device: its reader's and its writer's handle.
            QCOMPARE(processor->openCalls(), 2);
            int loads = 0;
            for (const RecordedReport& report : processor->recorder().reports(CmdReadConfig))
                loads += report.word(0) == 0 ? 1 : 0;
            QCOMPARE(loads, 1);
            // The image read is the processor's, seen with the model's counts.
            QCOMPARE(session.device()->params().bytes(), processor->configBytes());
            QVERIFY(session.close().ok());
        }
        setHidBackend(nullptr);
    }
};

QTEST_GUILESS_MAIN(TestSession)
#include "tst_session.moc"
