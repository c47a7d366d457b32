// The command-line tool as a user runs it: the built executable, started as a process against
// the virtual processor, whose state the test reads and changes between runs through the
// demo-state file (as a processor keeps its flash between power cycles).

#include "app/InstanceEndpoint.h"
#include "device/CmdCode.h"
#include "device/DspConfig.h"
#include "device/SceneFile.h"
#include "vproc/DemoSeed.h"
#include "vproc/DemoState.h"
#include "vproc/VirtualProcessor.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <cstring>

namespace {

// One report the tool sent, as its --verbose log shows it.
struct Sent {
    quint32 command = 0;
    QByteArray payload;   // 48 bytes
    quint32 word(int index) const
    {
        quint32 w = 0;
        std::memcpy(&w, payload.constData() + index * 4, 4);
        return w;
    }
};

// The reports of a run's log ("out" and the 64 bytes in hex), in the order they were written.
QList<Sent> sentReports(const QString& log)
{
    QList<Sent> sent;
    for (const QString& line : log.split(QLatin1Char('\n'))) {
        if (!line.startsWith(QStringLiteral("out ")))
            continue;
        const QByteArray bytes = QByteArray::fromHex(line.mid(4).remove(QLatin1Char(' ')).toLatin1());
        if (bytes.size() != 64)
            continue;
        Sent s;
        std::memcpy(&s.command, bytes.constData() + 12, 4);
        s.payload = bytes.mid(16);
        sent.append(s);
    }
    return sent;
}

QList<Sent> withCommand(const QList<Sent>& sent, quint32 command)
{
    QList<Sent> out;
    for (const Sent& s : sent)
        if (s.command == command)
            out.append(s);
    return out;
}

// 5001 bytes: 1250 whole words and one byte over.
QByteArray firmware()
{
    QByteArray bytes(5001, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7 + 3);
    return bytes;
}

quint32 wordSum(const QByteArray& bytes)
{
    quint32 sum = 0;
    for (int at = 0; at + 4 <= bytes.size(); at += 4) {
        quint32 w = 0;
        std::memcpy(&w, bytes.constData() + at, 4);
        sum += w;
    }
    return sum;
}

// The MTQ-7B the demo plays unless told otherwise.
constexpr int Inputs = 4;
constexpr int Outputs = 6;

struct Run {
    int code = -1;
    QString out;
    QString err;
};

struct Snapshot {
    std::array<UCharBuffer, DspConfig::SceneCount> positions;
    quint32 mask = 0;
    int current = -1;
};

} // namespace

class TestCli : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void statusJsonNamesTheModel_data();
    void statusJsonNamesTheModel();
    void setAndMuteReachTheProcessor();
    void backupResetRestoreGivesEveryPositionBack();
    void restoreSkipsTheCorruptedFileAndRestoresTheOthers();
    void restoreAsksAndWritesNothingWhenDeclined();
    void errorsGiveTheirMessageAndCode_data();
    void errorsGiveTheirMessageAndCode();
    void refusesWhileTheWindowIsOpen();
    void everyCommandHasHelp_data();
    void everyCommandHasHelp();
    void responseSumsACrossoverPair_data();
    void responseSumsACrossoverPair();
    void responsePrintsAChannel();
    void upgradeSendsTheImageAfterABackup();
    void upgradeFinishesAProcessorInItsLoader();
    void statusOfAProcessorInItsLoader();
    void resetKeepsABackupAndLoadsTheFirstScene();
    void everyRunLoadsTheConfigurationOnce_data();
    void everyRunLoadsTheConfigurationOnce();

private:
    Run cli(QStringList args, const QByteArray& input = QByteArray());
    QStringList demo() const;
    Snapshot snapshot() const;
    void factoryResetState();
    // A 5001-byte firmware image in the test's folder.
    QString writeFirmware();
    // The folder a run names in its "Backup saved in" line (empty: none).
    QString backupFolderIn(const QString& out) const;
    // The kept processor waits in its firmware loader.
    void setLoaderState();
    // CH1 a tweeter, CH3 a woofer: flat equalisers, a Linkwitz-Riley 24 dB/oct pair at 2 kHz.
    void crossoverPairState(double wooferPhase, double wooferDelay, bool wooferOn);

    QScopedPointer<QTemporaryDir> m_dir;
    QString m_state;
};

Run TestCli::cli(QStringList args, const QByteArray& input)
{
    // The virtual processor answers at once: what these tests check is what it holds and what
    // the tool says, not how long the link takes.
    const int demo = int(args.indexOf(QStringLiteral("--demo")));
    if (demo >= 0)
        args.insert(demo + 1, QStringLiteral("--demo-latency=0"));
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Its own runtime folder: a window started by another test must not be taken for ours.
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir->filePath(QStringLiteral("run")));
    // Backups go to a data folder of the test's own; with --verbose every report is logged.
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_dir->filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("tuvo.link.hex.debug=true"));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(m_dir->path());
    process.start(QStringLiteral(TUVO_CLI_BINARY), args);
    if (!process.waitForStarted())
        return {};
    if (!input.isEmpty())
        process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(120000);
    Run run;
    run.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

QStringList TestCli::demo() const
{
    return {QStringLiteral("--demo"), QStringLiteral("--demo-state"), m_state};
}

void TestCli::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("run")));
    QFile::setPermissions(m_dir->filePath(QStringLiteral("run")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    m_state = m_dir->filePath(QStringLiteral("processor.state"));
    // The demo processor as it starts: the demo tuning, three stored scenes.
    VirtualProcessor p(Inputs, Outputs);
    DemoSeed::apply(p, 0);
    QVERIFY(demostate::save(p, m_state));
}

Snapshot TestCli::snapshot() const
{
    VirtualProcessor p(Inputs, Outputs);
    Snapshot s;
    if (!demostate::load(p, m_state))
        return s;
    for (int pos = 0; pos < DspConfig::SceneCount; ++pos)
        s.positions[size_t(pos)] = p.sceneBytes(pos);
    s.mask = p.config().sceneMask();
    s.current = p.config().currentScene();
    return s;
}

// What the processor does on its factory-reset command, done to the kept state.
void TestCli::factoryResetState()
{
    VirtualProcessor p(Inputs, Outputs);
    QVERIFY(demostate::load(p, m_state));
    p.factoryReset();
    QVERIFY(demostate::save(p, m_state));
}

void TestCli::statusJsonNamesTheModel_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("outputs");
    QTest::newRow("MTQ-7B") << QStringLiteral("MTQ-7B") << 6;
    QTest::newRow("MTQ-9E") << QStringLiteral("MTQ-9E") << 10;
}

void TestCli::statusJsonNamesTheModel()
{
    QFETCH(QString, model);
    QFETCH(int, outputs);
    const Run run = cli({QStringLiteral("--demo"), QStringLiteral("--model"), model, QStringLiteral("status"), QStringLiteral("--json")});
    QCOMPARE(run.code, 0);
    QJsonParseError error;
    const QJsonObject status = QJsonDocument::fromJson(run.out.toUtf8(), &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(status.value(QStringLiteral("model")).toString(), model);
    QCOMPARE(status.value(QStringLiteral("outputs")).toInt(), outputs);
    QCOMPARE(status.value(QStringLiteral("channels")).toArray().size(), outputs);
    QCOMPARE(status.value(QStringLiteral("firmware")).toString(), QStringLiteral("V2.1.4"));
    QCOMPARE(status.value(QStringLiteral("versionText")).toString(), QStringLiteral("DSP Version: %1-DSP V2.1.4").arg(model));
    QCOMPARE(status.value(QStringLiteral("inputSource")).toString(), QStringLiteral("HIGH-IN"));
    QCOMPARE(status.value(QStringLiteral("currentScene")).toInt(), 1);
    QCOMPARE(status.value(QStringLiteral("occupiedScenes")).toArray(), QJsonArray({1, 2, 3}));
    QVERIFY(status.value(QStringLiteral("outputVolume")).toObject().contains(QStringLiteral("percent")));
}

void TestCli::setAndMuteReachTheProcessor()
{
    QCOMPARE(cli(demo() << QStringLiteral("set") << QStringLiteral("volume") << QStringLiteral("80")).code, 0);
    QCOMPARE(cli(demo() << QStringLiteral("set") << QStringLiteral("source") << QStringLiteral("SPDIF")).code, 0);
    QCOMPARE(cli(demo() << QStringLiteral("set") << QStringLiteral("input-volume") << QStringLiteral("50")).code, 0);
    const Run mute = cli(demo() << QStringLiteral("mute") << QStringLiteral("CH3") << QStringLiteral("on"));
    QCOMPARE(mute.code, 0);
    QCOMPARE(mute.out.trimmed(), QStringLiteral("CH3: muted"));

    // The processor took the commands: its block now says so.
    VirtualProcessor p(Inputs, Outputs);
    QVERIFY(demostate::load(p, m_state));
    QCOMPARE(p.config().outputVolumePercent(), 80);
    QCOMPARE(p.config().inputVolumePercent(), 50);
    QCOMPARE(p.config().inputSource(), 3);
    QVERIFY(!p.config().isOutputOn(2));
    QVERIFY(p.config().isOutputOn(1));
    QVERIFY(p.config().isOutputOn(3));

    QCOMPARE(cli(demo() << QStringLiteral("mute") << QStringLiteral("ch3") << QStringLiteral("off")).code, 0);
    QVERIFY(demostate::load(p, m_state));
    QVERIFY(p.config().isOutputOn(2));
}

void TestCli::backupResetRestoreGivesEveryPositionBack()
{
    const Snapshot before = snapshot();
    const QString backup = m_dir->filePath(QStringLiteral("backup"));
    const Run saved = cli(demo() << QStringLiteral("backup") << backup);
    QCOMPARE(saved.code, 0);
    QCOMPARE(QDir(backup).entryList(QDir::Files),
             QStringList({"current.dspcfg", "scene-1.dspcfg", "scene-2.dspcfg", "scene-3.dspcfg"}));
    // Byte-exact scene files: the header for this model and position, then the position's data.
    for (int pos = 0; pos < 3; ++pos) {
        QFile file(QDir(backup).filePath(QStringLiteral("scene-%1.dspcfg").arg(pos + 1)));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QCOMPARE(bytes, scenefile::compose(before.positions[size_t(pos)], pos, Inputs, Outputs));
    }

    factoryResetState();
    const Snapshot reset = snapshot();
    QVERIFY(reset.positions[1] != before.positions[1]);
    QVERIFY(reset.mask != before.mask);

    const Run restored = cli(demo() << QStringLiteral("restore") << QStringLiteral("--yes") << backup);
    QCOMPARE(restored.code, 0);
    const Snapshot after = snapshot();
    for (int pos = 0; pos < DspConfig::SceneCount; ++pos)
        QVERIFY2(after.positions[size_t(pos)] == before.positions[size_t(pos)], qPrintable(QString::number(pos + 1)));
    QCOMPARE(after.mask, before.mask);
    QCOMPARE(after.current, before.current);
}

void TestCli::restoreSkipsTheCorruptedFileAndRestoresTheOthers()
{
    const Snapshot before = snapshot();
    const QString backup = m_dir->filePath(QStringLiteral("backup"));
    QCOMPARE(cli(demo() << QStringLiteral("backup") << backup).code, 0);
    // Cut short, as by a copy that stopped.
    const QString bad = QDir(backup).filePath(QStringLiteral("scene-2.dspcfg"));
    QVERIFY(QFile::resize(bad, 11000));
    factoryResetState();

    const Run restored = cli(demo() << QStringLiteral("restore") << QStringLiteral("--yes") << backup);
    QCOMPARE(restored.code, 5);
    QVERIFY2(restored.err.contains(QStringLiteral("scene-2.dspcfg: 11000 bytes long; a scene file has 11932")), qPrintable(restored.err));
    const Snapshot after = snapshot();
    QVERIFY(after.positions[0] == before.positions[0]);
    QVERIFY(after.positions[2] == before.positions[2]);
    QVERIFY(after.positions[1] != before.positions[1]);
    QCOMPARE(after.mask, 0b101u);
}

void TestCli::restoreAsksAndWritesNothingWhenDeclined()
{
    const QString backup = m_dir->filePath(QStringLiteral("backup"));
    QCOMPARE(cli(demo() << QStringLiteral("backup") << backup).code, 0);
    factoryResetState();
    const Snapshot reset = snapshot();

    const Run declined = cli(demo() << QStringLiteral("restore") << backup, "n\n");
    QCOMPARE(declined.code, 8);
    QVERIFY(declined.err.contains(QStringLiteral("to position(s) 1, 2, 3 of the MTQ-7B")));
    QVERIFY(declined.err.contains(QStringLiteral("nothing was written")));
    const Snapshot after = snapshot();
    QVERIFY(after.positions == reset.positions);
    QCOMPARE(after.mask, reset.mask);
}

void TestCli::errorsGiveTheirMessageAndCode_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    const QString d = QStringLiteral("--demo");
    const QString status = QStringLiteral("status");
    QTest::newRow("no processor") << QStringList{d, "--demo-fault", "unplugged", status} << 3 << "No processor found";
    QTest::newRow("not permitted") << QStringList{d, "--demo-fault", "denied", status} << 3
                                   << "Install the udev rule 70-tuvo.rules";
    QTest::newRow("not a model of this tool") << QStringList{d, "--demo-model", "22EDA101", status} << 4
                                              << "Wrong model: the processor reports \"DSP Version: KSL-7A-DSP V2.1.4\"";
    QTest::newRow("not the model asked for") << QStringList{d, "--demo-model", "MTQ-9E", "--model", "MTQ-7B", status} << 4
                                             << "the processor is an MTQ-9E, not the MTQ-7B";
    QTest::newRow("transfer fails") << QStringList{d, "--demo-fault", "silent", "export-scene", "1", "out.dspcfg"} << 6
                                    << "Reading scene 1 failed: the processor stopped answering";
    QTest::newRow("invalid file") << QStringList{d, "import-scene", "short.dspcfg", "2"} << 5
                                  << "short.dspcfg: 100 bytes long; a scene file has 11932";
    QTest::newRow("file of another model") << QStringList{d, "import-scene", "other.dspcfg", "2"} << 5
                                           << "made for a model with 6 inputs and 10 outputs";
    QTest::newRow("empty position") << QStringList{d, "export-scene", "7", "out.dspcfg"} << 1 << "position 7 is empty";
    QTest::newRow("demo state of another model") << QStringList{d, "--model", "MTQ-9E", "--demo-state", "processor.state", status}
                                                 << 1 << "processor.state: saved for a model with 4 inputs and 6 outputs";
    QTest::newRow("unknown command") << QStringList{"reboot"} << 2 << "unknown command \"reboot\"";
    QTest::newRow("volume out of range") << QStringList{d, "set", "volume", "101"} << 2 << "not a percentage";
    QTest::newRow("unknown source") << QStringList{d, "set", "source", "RADIO"} << 2 << "no input source";
    QTest::newRow("channel past the last") << QStringList{d, "mute", "CH7", "on"} << 2 << "the MTQ-7B has outputs CH1 to CH6";
    QTest::newRow("scene file as firmware") << QStringList{d, "upgrade", "--yes", "other.dspcfg"} << 5
                                            << "other.dspcfg: a scene file, not a firmware image";
    QTest::newRow("upgrade, checksum mismatch") << QStringList{d, "--demo-fault", "flash", "upgrade", "--yes", "app.bin"} << 6
                                                << "checksum mismatch, the processor computed 0x";
    QTest::newRow("upgrade, cable pulled") << QStringList{d, "--demo-fault", "pulled-in-image", "upgrade", "--yes", "app.bin"}
                                           << 6 << "Upgrade failed: transfer failed";
    QTest::newRow("backup of a loader") << QStringList{d, "--demo-fault", "loader", "backup", "saved"} << 1
                                        << "The processor is waiting in its firmware loader";
}

void TestCli::errorsGiveTheirMessageAndCode()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, message);
    QFile shortFile(m_dir->filePath(QStringLiteral("short.dspcfg")));
    QVERIFY(shortFile.open(QIODevice::WriteOnly));
    shortFile.write(QByteArray(100, '\0'));
    shortFile.close();
    QVERIFY(scenefile::write(m_dir->filePath(QStringLiteral("other.dspcfg")), UCharBuffer(scenefile::DataSize, 0), 0, 6, 10));
    QVERIFY(!writeFirmware().isEmpty());

    const Run run = cli(args);
    QCOMPARE(run.code, code);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    // Nothing half-written: a failed export leaves no file, a refused state file stays as it was.
    QVERIFY(!QFile::exists(m_dir->filePath(QStringLiteral("out.dspcfg"))));
    VirtualProcessor p(Inputs, Outputs);
    QVERIFY(demostate::load(p, m_state));
}

void TestCli::refusesWhileTheWindowIsOpen()
{
    // The window's endpoint, in the runtime folder the tool will look in.
    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_dir->filePath(QStringLiteral("run"))));
    const QString endpoint = instance::endpointPath(instance::serverName());
    qputenv("XDG_RUNTIME_DIR", oldRuntime);
    QLocalServer window;
    QVERIFY(window.listen(endpoint));

    const Run run = cli(demo() << QStringLiteral("set") << QStringLiteral("volume") << QStringLiteral("10"));
    QCOMPARE(run.code, 7);
    QVERIFY2(run.err.contains(QStringLiteral("the tuvo window is open and holds the processor")), qPrintable(run.err));
    VirtualProcessor p(Inputs, Outputs);
    QVERIFY(demostate::load(p, m_state));
    QVERIFY(p.config().outputVolumePercent() != 10);
}

void TestCli::everyCommandHasHelp_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("usage");
    QTest::newRow("status") << "status" << "status";
    QTest::newRow("backup") << "backup" << "backup DIR";
    QTest::newRow("restore") << "restore" << "restore DIR";
    QTest::newRow("export-scene") << "export-scene" << "export-scene N FILE";
    QTest::newRow("import-scene") << "import-scene" << "import-scene FILE N";
    QTest::newRow("set") << "set" << "set WHAT VALUE";
    QTest::newRow("mute") << "mute" << "mute CHn on|off";
    QTest::newRow("upgrade") << "upgrade" << "upgrade FILE";
    QTest::newRow("reset") << "reset" << "reset";
    QTest::newRow("response") << "response" << "response CHn";
}

void TestCli::everyCommandHasHelp()
{
    QFETCH(QString, command);
    QFETCH(QString, usage);
    const Run run = cli({command, QStringLiteral("--help")});
    QCOMPARE(run.code, 0);
    QVERIFY2(run.out.contains(QStringLiteral("[options] ") + usage), qPrintable(run.out));
    // The tool's own help lists it.
    const Run tool = cli({QStringLiteral("--help")});
    QCOMPARE(tool.code, 0);
    QVERIFY(tool.out.contains(QStringLiteral("  ") + usage));
}

void TestCli::crossoverPairState(double wooferPhase, double wooferDelay, bool wooferOn)
{
    VirtualProcessor p(Inputs, Outputs);
    QVERIFY(demostate::load(p, m_state));
    DspConfig& cfg = p.config();
    const float linkwitz = float(0.70710677 + 0.013 * 2);
    for (int chn : {0, 2}) {
        for (int band = 0; band < layout::EqBandCount; ++band)
            cfg.setBand(chn, band, 1.0f, float(DspConfig::isoFrequency(band)), 0.0f, 2.0f);
        cfg.setOutputGain(chn, -2.0);
        cfg.setOutputDelay(chn, 0.0);
        cfg.setOutputPhase(chn, 0.0);
        cfg.setOutputOn(chn, true);
    }
    cfg.setBand(0, layout::HighPassBand, 4.0f, 2000.0f, DspConfig::CrossoverGainField, linkwitz);
    cfg.setBand(0, layout::LowPassBand, 0.0f, 20000.0f, DspConfig::CrossoverGainField, linkwitz);
    cfg.setBand(2, layout::HighPassBand, 0.0f, 20.0f, DspConfig::CrossoverGainField, linkwitz);
    cfg.setBand(2, layout::LowPassBand, 4.0f, 2000.0f, DspConfig::CrossoverGainField, linkwitz);
    cfg.setOutputPhase(2, wooferPhase);
    cfg.setOutputDelay(2, wooferDelay);
    cfg.setOutputOn(2, wooferOn);
    QVERIFY(demostate::save(p, m_state));
}

void TestCli::responseSumsACrossoverPair_data()
{
    QTest::addColumn<double>("phase");
    QTest::addColumn<double>("delay");
    QTest::addColumn<bool>("on");
    QTest::addColumn<double>("lowest");    // the sum's range in dB from 20 Hz to 20 kHz; below
    QTest::addColumn<double>("highest");   // -100, a dip 20 dB under the highest is asked for

    // Both channels play at -2 dB.
    QTest::newRow("in phase: flat") << 0.0 << 0.0 << true << -2.1 << -1.9;
    QTest::newRow("woofer inverted: a notch at the corner") << 180.0 << 0.0 << true << -1000.0 << -1.9;
    QTest::newRow("woofer muted: the tweeter alone") << 0.0 << 0.0 << false << -1000.0 << -1.9;
}

void TestCli::responseSumsACrossoverPair()
{
    QFETCH(double, phase);
    QFETCH(double, delay);
    QFETCH(bool, on);
    QFETCH(double, lowest);
    QFETCH(double, highest);
    crossoverPairState(phase, delay, on);

    const Run run = cli(demo() << QStringLiteral("response") << QStringLiteral("--sum") << QStringLiteral("CH1,CH3")
                               << QStringLiteral("--points") << QStringLiteral("301") << QStringLiteral("--json"));
    QCOMPARE(run.code, 0);
    QJsonParseError error;
    const QJsonObject out = QJsonDocument::fromJson(run.out.toUtf8(), &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(out.value(QStringLiteral("channel")).toString(), QStringLiteral("SUM"));
    QCOMPARE(out.value(QStringLiteral("sum")).toArray(), QJsonArray({QStringLiteral("CH1"), QStringLiteral("CH3")}));
    const QJsonArray points = out.value(QStringLiteral("points")).toArray();
    QCOMPARE(points.size(), 301);
    QCOMPARE(points.first().toObject().value(QStringLiteral("hz")).toDouble(), 20.0);
    QCOMPARE(points.last().toObject().value(QStringLiteral("hz")).toDouble(), 20000.0);
    double low = 1e9, high = -1e9;
    for (const QJsonValue& p : points) {
        const double db = p.toObject().value(QStringLiteral("db")).toDouble();
        low = std::min(low, db);
        high = std::max(high, db);
    }
    QVERIFY2(low >= lowest && high <= highest, qPrintable(QString("%1 .. %2 dB").arg(low).arg(high)));
    if (lowest < -100.0)
        QVERIFY2(low < highest - 20.0, qPrintable(QString::number(low)));
}

void TestCli::responsePrintsAChannel()
{
    crossoverPairState(0.0, 0.0, true);
    // An octave below its 2 kHz corner the woofer's Linkwitz-Riley 24 dB/oct low-pass is half a
    // decibel down and a quarter turn late (the values scipy gives for the same filter).
    const Run corner = cli(demo() << QStringLiteral("response") << QStringLiteral("CH3") << QStringLiteral("--from")
                                  << QStringLiteral("1000") << QStringLiteral("--to") << QStringLiteral("1000")
                                  << QStringLiteral("--points") << QStringLiteral("1"));
    QCOMPARE(corner.code, 0);
    const QStringList lines = corner.out.trimmed().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 3);
    QVERIFY2(lines.first().startsWith(QStringLiteral("CH3")), qPrintable(corner.out));
    QCOMPARE(lines.last().simplified(), QStringLiteral("1000.0 -0.52 -86.2"));

    // 200 points from 20 Hz to 20 kHz unless told otherwise; a channel past the model's last is refused.
    const Run all = cli(demo() << QStringLiteral("response") << QStringLiteral("CH1"));
    QCOMPARE(all.code, 0);
    QCOMPARE(all.out.trimmed().split(QLatin1Char('\n')).size(), 202);
    const Run past = cli(demo() << QStringLiteral("response") << QStringLiteral("CH7"));
    QCOMPARE(past.code, 2);
    QVERIFY(past.err.contains(QStringLiteral("the MTQ-7B has outputs CH1 to CH6")));
    const Run both = cli(demo() << QStringLiteral("response") << QStringLiteral("CH1") << QStringLiteral("--sum")
                                << QStringLiteral("CH1,CH3"));
    QCOMPARE(both.code, 2);
}

QString TestCli::writeFirmware()
{
    const QString path = m_dir->filePath(QStringLiteral("app.bin"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(firmware()) != 5001)
        return QString();
    return path;
}

QString TestCli::backupFolderIn(const QString& out) const
{
    for (const QString& line : out.split(QLatin1Char('\n'))) {
        if (line.startsWith(QStringLiteral("Backup saved in ")))
            return line.mid(16).trimmed();
    }
    return QString();
}

void TestCli::setLoaderState()
{
    VirtualProcessor p(Inputs, Outputs);
    QVERIFY(demostate::load(p, m_state));
    p.setMode(VirtualProcessor::Mode::Loader);
    QVERIFY(demostate::save(p, m_state));
}

void TestCli::upgradeSendsTheImageAfterABackup()
{
    const QString image = writeFirmware();
    const Run run = cli(demo() << QStringLiteral("--verbose") << QStringLiteral("upgrade") << QStringLiteral("--yes") << image);
    QCOMPARE(run.code, 0);
    const quint32 sum = wordSum(firmware());
    QVERIFY2(run.out.contains(QStringLiteral("Upgraded: the processor's checksum 0x%1 is the file's.")
                                  .arg(sum, 8, 16, QLatin1Char('0'))), qPrintable(run.out));
    QVERIFY(run.err.contains(QStringLiteral("Sending the firmware image ... 100%")));

    // The backup the window makes, in a dated folder under the user's data folder.
    const QString folder = backupFolderIn(run.out);
    QVERIFY2(folder.startsWith(m_dir->filePath(QStringLiteral("data/tuvo/backups/"))), qPrintable(run.out));
    QCOMPARE(QDir(folder).entryList(QDir::Files),
             QStringList({"current.dspcfg", "scene-1.dspcfg", "scene-2.dspcfg", "scene-3.dspcfg"}));

    // On the wire: the restart into the loader, then 1251 words (the last byte padded with
    // three zero bytes), eight to a report, each with the total; the sum over whole words only.
    const QList<Sent> sent = sentReports(run.err);
    QCOMPARE(withCommand(sent, CmdEnterUpgrade).size(), 1);
    QByteArray words;
    for (const Sent& chunk : withCommand(sent, CmdUpgradeData)) {
        QCOMPARE(chunk.word(0), quint32(words.size() / 4));
        QCOMPARE(chunk.word(10), 1251u);
        words += chunk.payload.mid(8, int(chunk.word(1)) * 4);
    }
    QCOMPARE(words.size(), 5004);
    QCOMPARE(words.left(5001), firmware());
    QCOMPARE(words.mid(5001), QByteArray(3, '\0'));
    for (quint32 code : {quint32(CmdUpgradeVerify), quint32(CmdUpgradeFinish)}) {
        const QList<Sent> summary = withCommand(sent, code);
        QCOMPARE(summary.size(), 1);
        QCOMPARE(summary.first().word(2), 5001u);
        QCOMPARE(summary.first().word(3), sum);
    }
    // The processor took the image and runs it.
    VirtualProcessor p(Inputs, Outputs);
    QVERIFY(demostate::load(p, m_state));
    QCOMPARE(p.mode(), VirtualProcessor::Mode::Processor);
}

void TestCli::upgradeFinishesAProcessorInItsLoader()
{
    setLoaderState();
    const QString image = writeFirmware();
    const Run run = cli(demo() << QStringLiteral("--verbose") << QStringLiteral("upgrade") << image);
    QCOMPARE(run.code, 0);
    QVERIFY(run.err.contains(QStringLiteral("waits in its firmware loader")));
    QVERIFY(backupFolderIn(run.out).isEmpty());
    QVERIFY(!QDir(m_dir->filePath(QStringLiteral("data/tuvo/backups"))).exists());
    const QList<Sent> sent = sentReports(run.err);
    for (quint32 code : {quint32(CmdEnterUpgrade), quint32(CmdReadSceneData), quint32(CmdSelectSceneSlot)})
        QCOMPARE(withCommand(sent, code).size(), 0);
    QCOMPARE(withCommand(sent, CmdUpgradeData).size(), 157);
    QCOMPARE(withCommand(sent, CmdUpgradeFinish).first().word(3), wordSum(firmware()));
    VirtualProcessor p(Inputs, Outputs);
    QVERIFY(demostate::load(p, m_state));
    QCOMPARE(p.mode(), VirtualProcessor::Mode::Processor);
}

void TestCli::statusOfAProcessorInItsLoader()
{
    setLoaderState();
    const Run json = cli(demo() << QStringLiteral("status") << QStringLiteral("--json"));
    QCOMPARE(json.code, 0);
    const QJsonObject status = QJsonDocument::fromJson(json.out.toUtf8()).object();
    QCOMPARE(status.value(QStringLiteral("mode")).toString(), QStringLiteral("loader"));
    QVERIFY(!status.contains(QStringLiteral("currentScene")));
    const Run text = cli(demo() << QStringLiteral("status"));
    QCOMPARE(text.code, 0);
    QVERIFY2(text.out.contains(QStringLiteral("firmware loader")), qPrintable(text.out));
    // A processor running its application says so too.
    VirtualProcessor p(Inputs, Outputs);
    QVERIFY(demostate::load(p, m_state));
    QCOMPARE(p.mode(), VirtualProcessor::Mode::Loader);
    p.setMode(VirtualProcessor::Mode::Processor);
    QVERIFY(demostate::save(p, m_state));
    const Run running = cli(demo() << QStringLiteral("status") << QStringLiteral("--json"));
    QCOMPARE(QJsonDocument::fromJson(running.out.toUtf8()).object().value(QStringLiteral("mode")).toString(),
             QStringLiteral("application"));
}

void TestCli::resetKeepsABackupAndLoadsTheFirstScene()
{
    const Snapshot before = snapshot();
    const Run run = cli(demo() << QStringLiteral("--verbose") << QStringLiteral("reset") << QStringLiteral("--yes"));
    QCOMPARE(run.code, 0);
    const QString folder = backupFolderIn(run.out);
    QVERIFY2(folder.startsWith(m_dir->filePath(QStringLiteral("data/tuvo/backups/"))), qPrintable(run.out));
    for (int pos = 0; pos < 3; ++pos) {
        QFile file(QDir(folder).filePath(QStringLiteral("scene-%1.dspcfg").arg(pos + 1)));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), scenefile::compose(before.positions[size_t(pos)], pos, Inputs, Outputs));
    }
    // The backup was read before the reset went out, and the first scene loaded after it.
    QList<quint32> order;
    for (const Sent& s : sentReports(run.err))
        if (s.command == CmdReadSceneData || s.command == CmdFactoryReset || s.command == CmdLoadScene)
            if (order.isEmpty() || order.last() != s.command)
                order << s.command;
    QCOMPARE(order, (QList<quint32>{CmdReadSceneData, CmdFactoryReset, CmdLoadScene}));
    QCOMPARE(withCommand(sentReports(run.err), CmdLoadScene).first().word(0), 0u);
    const Snapshot after = snapshot();
    QVERIFY(after.positions[1] != before.positions[1]);
    QCOMPARE(after.current, 0);

    // Declined, nothing is touched.
    const Run declined = cli(demo() << QStringLiteral("reset"), "n\n");
    QCOMPARE(declined.code, 8);
}

void TestCli::everyRunLoadsTheConfigurationOnce_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("the first model") << QStringList{"--demo", "status"};
    // A model with other counts than the first: the connection follows it, it is not made again.
    QTest::newRow("another model") << QStringList{"--demo", "--demo-model", "MTQ-9E", "status"};
    QTest::newRow("that model asked for") << QStringList{"--demo", "--demo-model", "MTQ-9E", "--model", "MTQ-9E", "status"};
}

void TestCli::everyRunLoadsTheConfigurationOnce()
{
    QFETCH(QStringList, args);
    const Run run = cli(QStringList{"--verbose"} + args);
    QCOMPARE(run.code, 0);
    int loads = 0;
    for (const Sent& s : withCommand(sentReports(run.err), CmdReadConfig))
        loads += s.word(0) == 0 ? 1 : 0;
    QCOMPARE(loads, 1);
}

QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
