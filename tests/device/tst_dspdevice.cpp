// The device connection against the virtual processor: plugging, the configuration load, the
// notices the user sees, the version text and the parameter command queue.

#include "device/DSPDevice.h"
#include "device/DataTransfer.h"
#include "device/DspConfig.h"
#include "device/HidDevice.h"
#include "device/HidPermissionNotice.h"
#include "device/HidWatcher.h"
#include "device/WireRecords.h"
#include "vproc/VirtualHidBackend.h"

#include "common/RecordingDeviceUi.h"
#include "common/WaitUntil.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <memory>

namespace {

constexpr int LongWaitMs = 60000;
constexpr int Inputs = 8;
constexpr int Outputs = 12;

// Whether the configuration is read right after a connection, or a second later as shipped.
enum class LoadDelay { None, AsShipped };

// The processor on its cable, the notice box and the device connection, in that order. The
// cable has no latency: only the order of reports matters here, not their timing.
struct DeviceFixture {
    RecordingDeviceUi ui;
    VirtualHidBackend backend{Inputs, Outputs};
    std::unique_ptr<DSPDevice> device;

    explicit DeviceFixture(bool plugged = true, LoadDelay delay = LoadDelay::None)
    {
        setHidBackend(&backend);
        backend.setLatency(std::chrono::microseconds(0));
        if (plugged)
            backend.plug();
        device = std::make_unique<DSPDevice>(Inputs, Outputs);
        if (delay == LoadDelay::None)
            device->setLoadDelay(0);
    }
    ~DeviceFixture()
    {
        device.reset();
        setHidBackend(nullptr);
    }
    ReportRecorder& recorder() { return backend.recorder(); }
    // Connected and the first configuration load done.
    bool waitLoaded()
    {
        QSignalSpy loaded(device.get(), &DSPDevice::dspParaLoaded);
        return loaded.wait(LongWaitMs) && device->isConnected();
    }
    // The commands among `codes` in the order they reached the processor.
    QList<quint32> wireOrder(const QList<quint32>& codes)
    {
        QList<quint32> order;
        for (quint32 command : recorder().commands()) {
            if (codes.contains(command))
                order.append(command);
        }
        return order;
    }
};

UCharBuffer bandRecord(quint32 channel, quint32 band, float frequency)
{
    wire::BandRecord record{};
    record.channel = channel;
    record.band = band;
    record.order = 1.0f;
    record.frequency = frequency;
    record.q = 2.0f;
    UCharBuffer bytes(sizeof record, 0);
    std::memcpy(bytes.data(), &record, sizeof record);
    return bytes;
}

} // namespace

class TestDSPDevice : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerLinkMetaTypes(); }

    void arrivalLoadsConfigurationOneSecondLater();
    void repeatedArrivalsOpenTheDeviceOnce();
    void unplugDuringLoadThenReplugLoadsFromScratch();
    void versionTextNamesModelAndFirmware_data();
    void versionTextNamesModelAndFirmware();
    void progressShowsNotices_data();
    void progressShowsNotices();
    void sceneWriteEndsWithFullProgressAndDelayedClose();
    void configurationOfWrongLengthIsIgnored();
    void postedCommandsAreSentOneAfterTheOther();
    void execCommandNestedInsideAnotherCompletesBoth();
    void execCommandWhileDisconnectedQueuesNothing();
    void queuedCommandTooLongForOneReportIsRefusedAloud();
    void removalFailsWaitingAndQueuedCommands();
    void refusedOpenShowsPermissionNotice();
    void silentProcessorIsToldAndRecovers();
    void destroyedWhileAnOpenWaitsLetsTheDeviceGo();
};

void TestDSPDevice::arrivalLoadsConfigurationOneSecondLater()
{
    DeviceFixture rig(false, LoadDelay::AsShipped);
    const UCharBuffer expected = [&] {
        UCharBuffer bytes;
        rig.backend.withProcessor([&](VirtualProcessor& p) {
            p.config().setCurrentScene(4);
            p.config().setOutputGain(2, -7.5);
            bytes = p.configBytes();
        });
        return bytes;
    }();
    QVERIFY(!rig.device->isConnected());
    QCOMPARE(rig.device->versionText(), QStringLiteral("DSP Version: disconnected"));

    QElapsedTimer sinceConnect;
    qint64 firstProgressAt = -1;
    connect(rig.device.get(), &DSPDevice::connectStateChanged, this, [&] {
        if (rig.device->isConnected())
            sinceConnect.start();
    });
    connect(rig.device->transfer(), &DataTransfer::progressChanged, this, [&] {
        if (firstProgressAt < 0)
            firstProgressAt = sinceConnect.elapsed();
    });
    QSignalSpy loaded(rig.device.get(), &DSPDevice::dspParaLoaded);
    rig.backend.plug();
    QVERIFY(loaded.wait(LongWaitMs));

    QVERIFY(firstProgressAt >= 990);
    QCOMPARE(loaded.count(), 1);
    QCOMPARE(rig.device->params().bytes(), expected);
    QCOMPARE(rig.device->loadedScene(), 4);
    // The waiting notice goes when the processor arrives; the load ends at 100 % and closes.
    QCOMPARE(rig.ui.calls.first().kind, RecordingDeviceUi::Call::CloseMsg);
    QCOMPARE(rig.ui.lastMessage(), QStringLiteral("Loading ... 100%"));
    QCOMPARE(rig.ui.calls.last().kind, RecordingDeviceUi::Call::CloseAfter);
    QCOMPARE(rig.ui.calls.last().ms, 1000);
    QCOMPARE(rig.recorder().count(CmdReadConfig), 301);
    // The flat defaults stay as they were.
    QCOMPARE(rig.device->flatDefaults().bytes(), DspConfig::makeDefault(Inputs, Outputs).bytes());
}

void TestDSPDevice::repeatedArrivalsOpenTheDeviceOnce()
{
    DeviceFixture rig(false);
    QSignalSpy state(rig.device.get(), &DSPDevice::connectStateChanged);
    rig.backend.plug();   // announces the arrival
    HidWatcher::announce(true, VirtualHidBackend::VendorId, VirtualHidBackend::ProductId);
    QVERIFY(rig.waitLoaded());

    QCOMPARE(state.count(), 1);
    QCOMPARE(rig.backend.openHandles(), 2);   // one device: its reader and writer handles
    QCOMPARE(rig.recorder().count(CmdReadConfig), 301);
}

void TestDSPDevice::unplugDuringLoadThenReplugLoadsFromScratch()
{
    DeviceFixture rig(true, LoadDelay::AsShipped);
    QSignalSpy loaded(rig.device.get(), &DSPDevice::dspParaLoaded);
    bool pulled = false;
    connect(rig.device->transfer(), &DataTransfer::progressChanged, this, [&](CmdCode, int cur, int) {
        if (!pulled && cur >= 100) {
            pulled = true;
            rig.backend.unplug();
        }
    });
    QVERIFY(waitUntil([&] { return pulled && !rig.device->isConnected(); }, LongWaitMs));

    QCOMPARE(rig.ui.lastMessage(), QStringLiteral("Device disconnected, waiting connect ..."));
    QVERIFY(rig.ui.calls.last().showOk);
    QVERIFY(rig.ui.calls.last().title.isEmpty());
    QCOMPARE(rig.device->transfer()->outstanding(), 0);
    QCOMPARE(loaded.count(), 0);
    QCOMPARE(rig.device->versionText(), QStringLiteral("DSP Version: disconnected"));

    // Back again: a fresh load from word 0, a second after the connection.
    rig.recorder().clear();
    QElapsedTimer sinceConnect;
    connect(rig.device.get(), &DSPDevice::connectStateChanged, this, [&] {
        if (rig.device->isConnected())
            sinceConnect.start();
    });
    rig.backend.plug();
    QVERIFY(loaded.wait(LongWaitMs));
    QVERIFY(sinceConnect.elapsed() >= 990);
    const QList<RecordedReport> sent = rig.recorder().reports(CmdReadConfig);
    QCOMPARE(sent.first().word(0), 0u);
    QCOMPARE(sent.size(), 301);
    QCOMPARE(loaded.count(), 1);
    QCOMPARE(rig.device->params().bytes(), rig.backend.configBytes());
}

void TestDSPDevice::versionTextNamesModelAndFirmware_data()
{
    QTest::addColumn<quint32>("model");
    QTest::addColumn<quint32>("version");
    QTest::addColumn<QString>("expected");
    QTest::newRow("MTQ-8C") << 0x6800A103u << 0x00010203u << "DSP Version: MTQ-8C-DSP V1.2.3";
    QTest::newRow("KSL-7A") << 0x22EDA101u << 0x20180104u << "DSP Version: KSL-7A-DSP V24.1.4";
    QTest::newRow("ULMAR S-5 PRO") << 0x6C00A001u << 0x000A0B0Cu << "DSP Version: ULMAR S-5 PRO-DSP V10.11.12";
    QTest::newRow("unknown model") << 0x12345678u << 0xFF000102u << "DSP Version: LUMO-DSP V0.1.2";
}

void TestDSPDevice::versionTextNamesModelAndFirmware()
{
    QFETCH(quint32, model);
    QFETCH(quint32, version);
    QFETCH(QString, expected);
    DeviceFixture rig;
    rig.backend.withProcessor([&](VirtualProcessor& p) {
        p.setModelCode(model);
        p.setVersion(version);
    });
    QVERIFY(rig.waitLoaded());
    QCOMPARE(rig.device->versionText(), expected);
}

void TestDSPDevice::progressShowsNotices_data()
{
    QTest::addColumn<CmdCode>("code");
    QTest::addColumn<int>("cur");
    QTest::addColumn<int>("total");
    QTest::addColumn<QString>("text");   // empty: nothing shown
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("showOk");
    QTest::addColumn<int>("closeMs");    // -1: no closing

    QTest::newRow("load under way") << CmdReadConfig << 1500 << 3001 << "Loading ... 49%" << "" << true << -1;
    QTest::newRow("load done") << CmdReadConfig << 3001 << 3001 << "Loading ... 100%" << "" << true << 1000;
    QTest::newRow("scene read") << CmdReadSceneData << 10 << 2977 << "Reading ... 0%" << "" << true << -1;
    QTest::newRow("scene read done") << CmdReadSceneData << 2977 << 2977 << "Reading ... 100%" << "" << true << 1000;
    QTest::newRow("scene write") << CmdWriteSceneData << 1000 << 2977 << "Writing ... 33%" << "" << true << -1;
    QTest::newRow("scene write done") << CmdWriteSceneData << 2977 << 2977 << "Writing ... 100%" << "" << true << 2000;
    QTest::newRow("image") << CmdUpgradeData << 8 << 16 << "Sending app ... 50%" << "Upgrading" << false << -1;
    QTest::newRow("image done") << CmdUpgradeData << 16 << 16 << "Sending app ... 100%" << "Upgrading" << false << 2000;
    QTest::newRow("other code") << CmdSetEqBand << 1 << 1 << "" << "" << false << -1;
}

void TestDSPDevice::progressShowsNotices()
{
    QFETCH(CmdCode, code);
    QFETCH(int, cur);
    QFETCH(int, total);
    QFETCH(QString, text);
    QFETCH(QString, title);
    QFETCH(bool, showOk);
    QFETCH(int, closeMs);

    DeviceFixture rig(false);
    emit rig.device->transfer()->progressChanged(code, cur, total);

    QList<RecordingDeviceUi::Call> expected;
    if (!text.isEmpty())
        expected.append({RecordingDeviceUi::Call::ShowMsg, text, title, showOk});
    if (closeMs >= 0)
        expected.append({RecordingDeviceUi::Call::CloseAfter, QString(), QString(), false, closeMs});
    QCOMPARE(rig.ui.calls.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        QCOMPARE(rig.ui.calls.at(i).kind, expected.at(i).kind);
        QCOMPARE(rig.ui.calls.at(i).text, expected.at(i).text);
        QCOMPARE(rig.ui.calls.at(i).title, expected.at(i).title);
        QCOMPARE(rig.ui.calls.at(i).showOk, expected.at(i).showOk);
        QCOMPARE(rig.ui.calls.at(i).ms, expected.at(i).ms);
    }
}

void TestDSPDevice::sceneWriteEndsWithFullProgressAndDelayedClose()
{
    DeviceFixture rig;
    QVERIFY(rig.waitLoaded());
    rig.ui.calls.clear();
    const UCharBuffer scene = rig.device->params().sceneBytes();
    QVERIFY(rig.device->transfer()->sendData(CmdWriteSceneData, scene.constData(), int(scene.size()), true, 1000));

    QCOMPARE(rig.ui.count(RecordingDeviceUi::Call::ShowMsg), 298);
    QCOMPARE(rig.ui.lastMessage(), QStringLiteral("Writing ... 100%"));
    QCOMPARE(rig.ui.calls.last().kind, RecordingDeviceUi::Call::CloseAfter);
    QCOMPARE(rig.ui.calls.last().ms, 2000);
    QCOMPARE(rig.ui.count(RecordingDeviceUi::Call::CloseAfter), 1);
}

void TestDSPDevice::configurationOfWrongLengthIsIgnored()
{
    DeviceFixture rig;
    QVERIFY(rig.waitLoaded());
    const UCharBuffer before = rig.device->params().bytes();
    QSignalSpy loaded(rig.device.get(), &DSPDevice::dspParaLoaded);

    emit rig.device->transfer()->dataRecieved(CmdReadConfig, UCharBuffer(layout::ConfigSize - 4, 0x11));
    emit rig.device->transfer()->dataRecieved(CmdReadConfig, UCharBuffer(layout::ConfigSize + 1, 0x11));
    QCOMPARE(loaded.count(), 0);
    QCOMPARE(rig.device->params().bytes(), before);
}

void TestDSPDevice::postedCommandsAreSentOneAfterTheOther()
{
    DeviceFixture rig;
    QVERIFY(rig.waitLoaded());
    // The first answer is lost: the second command must wait for the re-sent first one.
    rig.backend.dropReplies(1);
    const UCharBuffer first = bandRecord(1, 4, 250.0f);
    const UCharBuffer second = bandRecord(2, 5, 500.0f);
    QVERIFY(rig.device->postCommand(CmdSetEqBand, first.constData(), int(first.size())));
    QVERIFY(rig.device->postCommand(CmdSetHighPass, second.constData(), int(second.size())));
    QVERIFY(waitUntil([] { return DSPDevice::pendingCommands() == 0; }, LongWaitMs));

    QCOMPARE(rig.wireOrder({CmdSetEqBand, CmdSetHighPass}),
             (QList<quint32>{CmdSetEqBand, CmdSetEqBand, CmdSetHighPass}));
    QCOMPARE(rig.recorder().last(CmdSetEqBand).payload, first);
    QCOMPARE(rig.recorder().last(CmdSetHighPass).payload, second);
}

void TestDSPDevice::execCommandNestedInsideAnotherCompletesBoth()
{
    DeviceFixture rig;
    QVERIFY(rig.waitLoaded());
    // Keeps the outer command unanswered for a while (two re-sends).
    rig.backend.dropReplies(2);
    const quint32 outerScene = 3;
    const quint32 innerScene = 5;

    bool outerReturned = false;
    bool innerIssuedDuringOuterWait = false;
    bool innerOk = false;
    bool innerReturnedFirst = false;
    // Once the outer command is on the wire and unanswered, a slot issues the inner one.
    QTimer trigger;
    trigger.setInterval(5);
    connect(&trigger, &QTimer::timeout, this, [&] {
        if (rig.recorder().count(CmdSelectSceneSlot) < 1)
            return;
        trigger.stop();
        innerIssuedDuringOuterWait = !outerReturned;
        innerOk = rig.device->execCommand(CmdSetInputSource, &innerScene, 4);
        innerReturnedFirst = !outerReturned;
    });
    trigger.start();
    // Should the queue ever stall, end the wait instead of hanging the test.
    QTimer::singleShot(LongWaitMs, rig.device.get(), &DSPDevice::closeDevice);

    const bool outerOk = rig.device->execCommand(CmdSelectSceneSlot, &outerScene, 4);
    outerReturned = true;

    QVERIFY(innerIssuedDuringOuterWait);
    QVERIFY(outerOk);
    QVERIFY(innerOk);
    QVERIFY(innerReturnedFirst);
    QVERIFY(rig.device->isConnected());
    QCOMPARE(rig.wireOrder({CmdSelectSceneSlot, CmdSetInputSource}),
             (QList<quint32>{CmdSelectSceneSlot, CmdSelectSceneSlot, CmdSelectSceneSlot, CmdSetInputSource}));
    QCOMPARE(DSPDevice::pendingCommands(), 0);
}

void TestDSPDevice::execCommandWhileDisconnectedQueuesNothing()
{
    DeviceFixture rig(false);
    const quint32 source = 2;
    QVERIFY(!rig.device->execCommand(CmdSetInputSource, &source, 4));
    QVERIFY(!rig.device->postCommand(CmdSetInputSource, &source, 4));
    QCOMPARE(DSPDevice::pendingCommands(), 0);

    // Nothing left over is sent once the processor arrives.
    rig.backend.plug();
    QVERIFY(rig.waitLoaded());
    QCOMPARE(rig.recorder().count(CmdSetInputSource), 0);
}

void TestDSPDevice::queuedCommandTooLongForOneReportIsRefusedAloud()
{
    DeviceFixture rig;
    QVERIFY(rig.waitLoaded());
    QSignalSpy sendErrors(rig.device->transfer(), &DataTransfer::cmdSendError);
    const UCharBuffer tooLong(wire::PayloadSize + 1, 0x5A);
    QTest::ignoreMessage(QtWarningMsg, "sendCmd(): data size(49) too long, max bytes:48 !!!");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^doCmdSendError\\(\\): cmd=0x20000005 ")));
    QVERIFY(!rig.device->execCommand(CmdSetEqBand, tooLong.constData(), int(tooLong.size())));
    QCOMPARE(sendErrors.count(), 1);
    QCOMPARE(sendErrors.at(0).at(0).value<CmdCode>(), CmdSetEqBand);
    QCOMPARE(rig.recorder().count(CmdSetEqBand), 0);
    QCOMPARE(DSPDevice::pendingCommands(), 0);

    // The queue moves on: a whole 48-byte record right after it goes out and is answered.
    const UCharBuffer fits = bandRecord(1, 4, 250.0f);
    QVERIFY(rig.device->execCommand(CmdSetEqBand, fits.constData(), int(fits.size())));
    QCOMPARE(rig.recorder().count(CmdSetEqBand), 1);
    QCOMPARE(rig.recorder().last(CmdSetEqBand).payload, fits);
    QCOMPARE(sendErrors.count(), 1);
}

void TestDSPDevice::removalFailsWaitingAndQueuedCommands()
{
    DeviceFixture rig;
    QVERIFY(rig.waitLoaded());
    rig.backend.dropReplies(1000);   // the processor never answers
    const quint32 scene = 1;
    bool queuedOk = true;
    QTimer trigger;
    trigger.setInterval(5);
    connect(&trigger, &QTimer::timeout, this, [&] {
        if (rig.recorder().count(CmdSaveScene) < 1)
            return;
        trigger.stop();
        // Queued behind the unanswered one, then the plug is pulled.
        QTimer::singleShot(0, this, [&] { rig.backend.unplug(); });
        queuedOk = rig.device->execCommand(CmdDeleteScene, &scene, 4);
    });
    trigger.start();

    QVERIFY(!rig.device->execCommand(CmdSaveScene, &scene, 4));
    QVERIFY(!queuedOk);
    QCOMPARE(DSPDevice::pendingCommands(), 0);
    QCOMPARE(rig.recorder().count(CmdDeleteScene), 0);

    // Nothing of the failed commands reaches the processor when it comes back.
    rig.backend.clearFaults();
    rig.recorder().clear();
    rig.backend.plug();
    QVERIFY(rig.waitLoaded());
    QCOMPARE(rig.recorder().count(CmdSaveScene), 0);
    QCOMPARE(rig.recorder().count(CmdDeleteScene), 0);
}

void TestDSPDevice::refusedOpenShowsPermissionNotice()
{
    DeviceFixture rig(false);
    QSignalSpy state(rig.device.get(), &DSPDevice::connectStateChanged);
    rig.backend.setPermissionDenied(true);
    rig.backend.plug();
    QTRY_COMPARE_WITH_TIMEOUT(rig.ui.count(RecordingDeviceUi::Call::ShowMsg), 1, LongWaitMs);
    QCOMPARE(rig.ui.lastMessage(), hidPermissionNoticeText());
    QVERIFY(!rig.device->isConnected());
    QCOMPARE(state.count(), 0);

    // Once allowed, the next arrival connects.
    rig.backend.setPermissionDenied(false);
    HidWatcher::announce(true, VirtualHidBackend::VendorId, VirtualHidBackend::ProductId);
    QVERIFY(rig.waitLoaded());
}

// The processor stops answering for four seconds while a command waits: after three seconds
// of silence the connection reads as not responding, with the next reply as responding again.
// The command is re-sent all along and goes through in the end.
void TestDSPDevice::silentProcessorIsToldAndRecovers()
{
    DeviceFixture rig;
    QVERIFY(rig.waitLoaded());
    QVERIFY(rig.device->isResponding());
    QSignalSpy responding(rig.device.get(), &DSPDevice::respondingChanged);
    rig.backend.dropRepliesFor(4000);
    QElapsedTimer silence;
    silence.start();
    const quint32 source = 2;
    QVERIFY(rig.device->postCommand(CmdSetInputSource, &source, 4));

    QVERIFY(responding.wait(LongWaitMs));
    QVERIFY(silence.elapsed() >= 3000);
    QVERIFY(!rig.device->isResponding());
    QVERIFY(rig.device->isConnected());
    QCOMPARE(DSPDevice::pendingCommands(), 1);

    QVERIFY(responding.wait(LongWaitMs));
    QVERIFY(silence.elapsed() >= 4000);
    QVERIFY(rig.device->isResponding());
    QCOMPARE(responding.count(), 2);
    QVERIFY(waitUntil([] { return DSPDevice::pendingCommands() == 0; }, LongWaitMs));
    QVERIFY(rig.recorder().count(CmdSetInputSource) >= 4);   // sent, then again each second
}

// The processor comes back while an earlier device is still open, so the new open waits in a
// local event loop; the connection is destroyed during that wait. When the open then succeeds
// nothing may reach the destroyed object, and the handles it got are closed again.
void TestDSPDevice::destroyedWhileAnOpenWaitsLetsTheDeviceGo()
{
    DeviceFixture rig(false);
    rig.backend.plug();   // the arrival is queued for the connection
    auto earlier = std::make_shared<HidDevice>(VirtualHidBackend::VendorId, VirtualHidBackend::ProductId);
    QVERIFY(earlier->isOpen());
    QCOMPARE(rig.backend.openHandles(), 2);

    QEventLoop loop;
    bool destroyed = false;
    QTimer poll;
    poll.setInterval(5);
    connect(&poll, &QTimer::timeout, this, [&] {
        const int level = QThread::currentThread()->loopLevel();
        if (!destroyed && level >= 2) {
            // Inside the open's wait, one loop below ours.
            destroyed = true;
            rig.device.reset();
            earlier.reset();   // the waiting open may go ahead now
        } else if (destroyed && level == 1) {
            loop.quit();       // the connection's open has returned
        }
    });
    poll.start();
    QTimer::singleShot(LongWaitMs, &loop, &QEventLoop::quit);
    loop.exec();

    QVERIFY(destroyed);
    QVERIFY(!DSPDevice::instance());
    QTRY_COMPARE_WITH_TIMEOUT(rig.backend.openHandles(), 0, LongWaitMs);
}

QTEST_MAIN(TestDSPDevice)
#include "tst_dspdevice.moc"
