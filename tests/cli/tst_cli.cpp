// The command-line tool as a user runs it: the built executable, started as a process against
// the virtual processor, whose state the test reads and changes between runs through the
// demo-state file (as a processor keeps its flash between power cycles).

#include "app/InstanceEndpoint.h"
#include "device/CmdCode.h"
#include "device/DspConfig.h"
#include "device/SceneFile.h"
#include "dsp/MeasurementFile.h"
#include "vproc/DemoSeed.h"
#include "vproc/DemoState.h"
#include "vproc/VirtualProcessor.h"
#include "vproc/VirtualRoom.h"
#include "common/FirmwareFile.h"
#include "common/FormatFiles.h"
#include "common/Poppler.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <cstring>

namespace {

// One report the tool sent, as its --verbose log shows it.
struct Sent {
    // Taken from bytes 12 to 15 of the report; the payload is what follows, bytes 16 to 63.
    quint32 command = 0;
    QByteArray payload;   // 48 bytes
    quint32 word(int index) const
    {
        // Copied with memcpy because the bytes need not be aligned for a 32-bit read; the value
        // comes out in the host's byte order. The index must be 0 to 11, as the payload has 48
        // bytes: word(10), for example, reads payload bytes 40 to 43.
        quint32 w = 0;
        std::memcpy(&w, payload.constData() + index * 4, 4);
        return w;
    }
};

// The reports of a run's log ("out" and the 64 bytes in hex), in the order they were written.
QList<Sent> sentReports(const QString& log)
{
    // Callers pass the run's standard error, where the log lines stand among progress and
    // messages. A line counts if it starts with "out "; the four characters are cut off, the
    // spaces removed and the rest read as hex.
    QList<Sent> sent;
    for (const QString& line : log.split(QLatin1Char('\n'))) {
        if (!line.startsWith(QStringLiteral("out ")))
            continue;
        const QByteArray bytes = QByteArray::fromHex(line.mid(4).remove(QLatin1Char(' ')).toLatin1());
        // The fixed offsets 12 and 16 below need a whole report, so a line that does not decode to
        // 64 bytes is passed over.
        if (bytes.size() != 64)
            continue;
        Sent s;
        std::memcpy(&s.command, bytes.constData() + 12, 4);
        s.payload = bytes.mid(16);
        sent.append(s);
    }
    return sent;
}

// Keeps the reports of one command in the order they were sent, so that a test can follow a
// sequence of chunks or take the first. The result is empty when the command was not sent, which
// is why tests check for that or call first() only where a report is expected.
QList<Sent> withCommand(const QList<Sent>& sent, quint32 command)
{
    QList<Sent> out;
    for (const Sent& s : sent)
        if (s.command == command)
            out.append(s);
    return out;
}

// The MTQ-7B the demo plays unless told otherwise.
constexpr int Inputs = 4;
// The virtual processors that load the kept state here are built with these counts, because the
// state belongs to a model of this size. The tool itself refuses the file for an MTQ-9E, as one of
// the error rows shows.
constexpr int Outputs = 6;

// What one run of the tool left behind. The code stays -1 when the process could not be started or
// crashed, which matches none of the exit codes the tests expect.
struct Run {
    int code = -1;
    QString out;
    QString err;
};

// The stored scenes of the kept processor at one moment, for comparing before and after a run. Bit
// 0 of the mask stands for position 1, so 0b101 means that positions 1 and 3 are occupied. The
// current scene counts from 0, and -1 means that no state was loaded.
struct Snapshot {
    std::array<UCharBuffer, DspConfig::SceneCount> positions;
    quint32 mask = 0;
    int current = -1;
};

// The first eight hex digits of the SHA-256 of the bytes, computed here without the tool.
QString sha256Start(const UCharBuffer& bytes)
{
    const QByteArray data(reinterpret_cast<const char*>(bytes.constData()), bytes.size());
    // Eight hex digits are the first four bytes of the hash.
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex().left(8));
}

} // namespace

// Each test prepares a state file, runs the tool as a process of its own and loads the file again
// to see what the processor now holds. Nothing is shared in memory with the tool: arguments,
// environment, standard input and files are the whole contact between the two, so a state changed
// by a test must be saved before the run.
class TestCli : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void statusJsonNamesTheModel_data();
    void statusJsonNamesTheModel();
    void statusFingerprintsLiveAndStoredTunes();
    void diffSaysWhatDiffers();
    void diffReachesTheProcessorForLiveAndScenes();
    void reportOfTheDemo();
    void reportOfAFileNeedsNoProcessor();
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
    void filterListRoundTripGivesTheSameBands_data();
    void filterListRoundTripGivesTheSameBands();
    void importPreviewsEveryLineAndWritesTheBands();
    void importThatCannotBeTakenWritesNothing_data();
    void importThatCannotBeTakenWritesNothing();
    void exportSweepWritesWhatTheMicrophoneHeard_data();
    void exportSweepWritesWhatTheMicrophoneHeard();
    void autoEqProposesThenApplies();
    void autoEqAsksBetweenPositions();
    void autoEqRefusals_data();
    void autoEqRefusals();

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

    // Renewed by init(); replacing the object removes the previous test's folder with the state,
    // backups and settings in it.
    QScopedPointer<QTemporaryDir> m_dir;
    QString m_state;
    QMap<QString, QString> m_env;   // more environment for the runs of one test
};

// Starts the tool, gives it the input, waits for its end and collects both output streams. The
// arguments are taken by value because an option may be added to them. A start that fails returns
// an untouched Run with code -1.
Run TestCli::cli(QStringList args, const QByteArray& input)
{
    // The virtual processor answers at once: what these tests check is what it holds and what
    // the tool says, not how long the link takes.
    const int demo = int(args.indexOf(QStringLiteral("--demo")));
    // The option goes directly behind --demo and carries its value in the same argument, so no
    // option is parted from its value: --demo status becomes --demo --demo-latency=0 status. Runs
    // without --demo, such as a comparison of two files, are left as they are.
    if (demo >= 0)
        args.insert(demo + 1, QStringLiteral("--demo-latency=0"));
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Its own runtime folder: a window started by another test must not be taken for ours.
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir->filePath(QStringLiteral("run")));
    // Backups go to a data folder of the test's own; with --verbose every report is logged.
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_dir->filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("tuvo.link.hex.debug=true"));
    // Its own settings: the interface language a test sets is the one the tool reads.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir->filePath(QStringLiteral("config")));
    for (auto it = m_env.constBegin(); it != m_env.constEnd(); ++it)
        env.insert(it.key(), it.value());
    process.setProcessEnvironment(env);
    // Relative names in the arguments, such as short.dspcfg or x.pdf, therefore refer to files in
    // the test's own folder.
    process.setWorkingDirectory(m_dir->path());
    process.start(QStringLiteral(TUVO_CLI_BINARY), args);
    if (!process.waitForStarted())
        return {};
    if (!input.isEmpty())
        process.write(input);
    // Closes standard input once the pending text is written. A question the test did not provide
    // an answer for then meets the end of the input and does not wait for a keyboard.
    process.closeWriteChannel();
    process.waitForFinished(120000);
    Run run;
    // An exit code has a meaning only after a normal exit, so a crash is reported as -1.
    run.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// Names the kept state file, so that successive runs see the same processor. Each call builds a
// new list, to which the tests append the command and its options.
QStringList TestCli::demo() const
{
    return {QStringLiteral("--demo"), QStringLiteral("--demo-state"), m_state};
}

// Runs before every test function and again before each data row, so a row cannot see what the one
// before it wrote. The folder comes first, because the other paths lie in it.
void TestCli::init()
{
    m_env.clear();
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("run")));
    // The XDG rules ask for a runtime folder that only its owner can use, mode 0700, and Qt checks
    // this. mkdir() alone would leave the permissions to the umask.
    QFile::setPermissions(m_dir->filePath(QStringLiteral("run")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    m_state = m_dir->filePath(QStringLiteral("processor.state"));
    // The demo processor as it starts: the demo tuning, three stored scenes.
    VirtualProcessor p(Inputs, Outputs);
    DemoSeed::apply(p, 0);
    QVERIFY(demostate::save(p, m_state));
}

// Loads the file into a processor that lives only for this call, so the result is a copy that
// later runs do not change. If the file cannot be loaded, the snapshot stays empty with the
// current scene at -1.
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
    // Works on the file directly and starts no tool: load, reset, save. The restore tests use it
    // to make the stored scenes differ from the backup they are about to read.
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

// These runs name a model but no state file, so the answer describes the demo processor the tool
// sets up for that model. The length of the channel list has to follow the model too: 6 entries
// for the MTQ-7B and 10 for the MTQ-9E.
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
    // The JSON counts positions from 1, as the user does, whereas the processor's own index of the
    // current scene starts at 0.
    QCOMPARE(status.value(QStringLiteral("currentScene")).toInt(), 1);
    QCOMPARE(status.value(QStringLiteral("occupiedScenes")).toArray(), QJsonArray({1, 2, 3}));
    QVERIFY(status.value(QStringLiteral("outputVolume")).toObject().contains(QStringLiteral("percent")));
}

// A fingerprint is the start of a SHA-256 over the scene bytes, one for the live tune and one for
// each stored position. The expected values are worked out from the state file before the tool
// runs, so the tool is not compared with itself.
void TestCli::statusFingerprintsLiveAndStoredTunes()
{
    VirtualProcessor p(Inputs, Outputs);
    QVERIFY(demostate::load(p, m_state));
    const QString live = sha256Start(p.config().sceneBytes());
    QJsonArray scenes;
    for (int pos = 0; pos < 3; ++pos)
        scenes.append(QJsonObject{{"position", pos + 1}, {"fingerprint", sha256Start(p.sceneBytes(pos))}});

    const Run json = cli(demo() << QStringLiteral("status") << QStringLiteral("--json") << QStringLiteral("-q"));
    QCOMPARE(json.code, 0);
    const QJsonObject status = QJsonDocument::fromJson(json.out.toUtf8()).object();
    QCOMPARE(status.value(QStringLiteral("fingerprint")).toString(), live);
    // The whole array is compared, so an entry for an empty position would fail the test just as a
    // missing one would.
    QCOMPARE(status.value(QStringLiteral("scenes")).toArray(), scenes);

    const Run text = cli(demo() << QStringLiteral("status") << QStringLiteral("-q"));
    QCOMPARE(text.code, 0);
    QVERIFY2(text.out.contains(QStringLiteral("Fingerprint:     ") + live), qPrintable(text.out));
    QVERIFY2(text.out.contains(QStringLiteral("Stored tunes:    1 %1, 2 %2, 3 %3")
                                   .arg(sha256Start(p.sceneBytes(0)), sha256Start(p.sceneBytes(1)), sha256Start(p.sceneBytes(2)))),
             qPrintable(text.out));
}

void TestCli::diffSaysWhatDiffers()
{
    VirtualProcessor p(Inputs, Outputs);
    QVERIFY(demostate::load(p, m_state));
    DspConfig a(Inputs, Outputs);
    QVERIFY(a.assignScene(p.config().sceneBytes()));
    // Tune A is first given known values, so that the expected lines do not depend on the demo
    // tuning. The indices count from 0 and the printed names from 1: channel 2, band 11 is "CH3
    // band 12". Index 31 lies behind the 31 equaliser bands, 0 to 30, and is the high-pass.
    a.setBand(0, 31, 4.0f, 80.0f, DspConfig::CrossoverGainField, DspConfig::crossoverQFromType(2));
    a.setBand(2, 11, 1.0f, 1250.0f, -3.0f, 5.8f);
    a.setOutputDelay(4, 1.25);
    a.setMixLevel(3, 1, -40.0, DspConfig::HighIn);
    // The mask has one bit per input. 0b1000 leaves input 2, bit 1, switched off, so A's level of
    // -40 dB is reported as "off"; 0b1010 in B switches it on and its -6 dB appears.
    a.setMixMask(3, 0b1000, DspConfig::HighIn);
    // B starts as a copy of A, so the five changes below are the whole difference. The mix level
    // and the mix mask concern the same route and give one line together, hence four lines.
    DspConfig b = a;
    b.setBandFrequency(0, 31, 100.0f);
    b.setBandGainField(2, 11, -4.5f);
    b.setOutputDelay(4, 1.40);
    b.setMixLevel(3, 1, -6.0, DspConfig::HighIn);
    b.setMixMask(3, 0b1010, DspConfig::HighIn);
    const QString fileA = m_dir->filePath(QStringLiteral("a.dspcfg"));
    const QString fileB = m_dir->filePath(QStringLiteral("b.dspcfg"));
    // The two headers name different positions, 0 and 4, which must not show up as a difference.
    QVERIFY(scenefile::write(fileA, a.sceneBytes(), 0, Inputs, Outputs));
    QVERIFY(scenefile::write(fileB, b.sceneBytes(), 4, Inputs, Outputs));

    // Two files need no processor: with it unplugged the comparison still runs.
    const QStringList alone{QStringLiteral("--demo"), QStringLiteral("--demo-fault"), QStringLiteral("unplugged")};
    const Run differ = cli(alone + QStringList{QStringLiteral("diff"), fileA, fileB});
    // As with the Unix diff command, 1 says that the two differ and 0 that they are the same;
    // errors use higher codes.
    QCOMPARE(differ.code, 1);
    // The lines follow the channels, with the mix route into CH4 standing between CH3 and CH5. The
    // old value is written out, while the new one names only what changed: the slope and type of
    // the high-pass are not repeated. The arrow and the minus sign are Unicode characters, so the
    // text must be read as UTF-8.
    QCOMPARE(differ.out, QString::fromUtf8("CH1 high-pass: 80 Hz 24 dB/oct Linkwitz → 100 Hz\n"
                                           "CH3 band 12: gain −3.0 → −4.5 dB\n"
                                           "mix: HIGH-IN in 2 → CH4: off → −6.0 dB\n"
                                           "CH5 delay: 1.25 → 1.40 ms\n"));
    QCOMPARE(differ.err, QString());

    const Run json = cli({QStringLiteral("diff"), QStringLiteral("--json"), fileA, fileB});
    QCOMPARE(json.code, 1);
    const QJsonArray list = QJsonDocument::fromJson(json.out.toUtf8()).array();
    QCOMPARE(list.size(), 4);
    // Each entry has the parts of a difference as separate keys and the printed line as well. The
    // values are texts without a unit, with the same Unicode minus sign as the line.
    QCOMPARE(list.at(1).toObject(), QJsonObject({{"setting", "band-gain"}, {"channel", "CH3"}, {"band", 12},
                                                 {"from", QString::fromUtf8("−3.0")}, {"to", QString::fromUtf8("−4.5")},
                                                 {"line", QString::fromUtf8("CH3 band 12: gain −3.0 → −4.5 dB")}}));
    QCOMPARE(list.at(2).toObject().value(QStringLiteral("input")).toString(), QStringLiteral("HIGH-IN in 2"));

    // The same tune: nothing to say, exit 0 (the header's position does not count).
    QVERIFY(scenefile::write(m_dir->filePath(QStringLiteral("b2.dspcfg")), b.sceneBytes(), 7, Inputs, Outputs));
    const Run same = cli({QStringLiteral("diff"), fileB, m_dir->filePath(QStringLiteral("b2.dspcfg"))});
    QCOMPARE(same.code, 0);
    QCOMPARE(same.out, QString());
    const Run sameJson = cli({QStringLiteral("diff"), QStringLiteral("--json"), fileA, fileA});
    QCOMPARE(sameJson.code, 0);
    // This is how Qt writes an empty array in its indented form, so a script still receives valid
    // JSON when there is nothing to report.
    QCOMPARE(sameJson.out.trimmed(), QStringLiteral("[\n]"));

    // Tunes of two models, or a file that is none.
    QVERIFY(scenefile::write(m_dir->filePath(QStringLiteral("other.dspcfg")), UCharBuffer(scenefile::DataSize, 0), 0, 6, 10));
    // The file has the right length and a valid header, but for 6 inputs and 10 outputs, so the
    // refusal rests on the header's counts and not on damaged data.
    const Run models = cli({QStringLiteral("diff"), fileA, m_dir->filePath(QStringLiteral("other.dspcfg"))});
    QCOMPARE(models.code, 5);
    QVERIFY2(models.err.contains(QStringLiteral("a.dspcfg is for a model with 4 inputs and 6 outputs, other.dspcfg for one with 6 and 10")),
             qPrintable(models.err));
    const Run missing = cli({QStringLiteral("diff"), fileA, m_dir->filePath(QStringLiteral("none.dspcfg"))});
    QCOMPARE(missing.code, 5);
    QVERIFY2(missing.err.contains(QStringLiteral("none.dspcfg: no such file")), qPrintable(missing.err));
    // A position that does not exist is a mistake in the command and gives 2, whereas the file
    // problems above give 5.
    const Run badPosition = cli({QStringLiteral("diff"), QStringLiteral("scene:11"), fileA});
    QCOMPARE(badPosition.code, 2);
}

void TestCli::diffReachesTheProcessorForLiveAndScenes()
{
    VirtualProcessor p(Inputs, Outputs);
    QVERIFY(demostate::load(p, m_state));
    const QString live = m_dir->filePath(QStringLiteral("live.dspcfg"));
    QVERIFY(scenefile::write(live, p.config().sceneBytes(), 0, Inputs, Outputs));

    // The file is written from the same state the tool reads, so the live tune and the file must
    // match exactly. This run needs the processor, unlike the comparison of two files.
    const Run same = cli(demo() << QStringLiteral("-q") << QStringLiteral("diff") << QStringLiteral("live") << live);
    QCOMPARE(same.code, 0);
    QCOMPARE(same.out, QString());
    // The demo's second and third scenes differ; the lines name the channels.
    const Run scenes = cli(demo() << QStringLiteral("-q") << QStringLiteral("diff") << QStringLiteral("scene:2")
                                  << QStringLiteral("scene:3"));
    QCOMPARE(scenes.code, 1);
    QVERIFY(!scenes.out.isEmpty());
    for (const QString& line : scenes.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        QVERIFY2(line.startsWith(QLatin1String("CH")) || line.startsWith(QLatin1String("mix: ")), qPrintable(line));
    const Run empty = cli(demo() << QStringLiteral("-q") << QStringLiteral("diff") << QStringLiteral("scene:9") << live);
    // Here 1 already means that the tunes differ, so an empty position is answered with 2. The
    // export of an empty position, which has no such meaning for 1, gives 1.
    QCOMPARE(empty.code, 2);
    QVERIFY2(empty.err.contains(QStringLiteral("position 9 is empty")), qPrintable(empty.err));
}

void TestCli::reportOfTheDemo()
{
    VirtualProcessor p(Inputs, Outputs);
    QVERIFY(demostate::load(p, m_state));
    const QString pdf = m_dir->filePath(QStringLiteral("golf.pdf"));
    const Run run = cli(demo() << QStringLiteral("-q") << QStringLiteral("report") << pdf);
    QCOMPARE(run.code, 0);
    QCOMPARE(run.out.trimmed(), QStringLiteral("Wrote %1 (8 pages)").arg(pdf));
    // QSKIP leaves the test at this point. The exit code and the tool's own message have been
    // checked by then; only what needs the PDF read back is left out.
    if (!popplerInstalled())
        QSKIP("pdfinfo and pdftotext (poppler-utils) are not installed");
    QVERIFY(poppler(QStringLiteral("pdfinfo"), {pdf}).contains(QRegularExpression(QStringLiteral("Pages:\\s+8\\n"))));
    const QString text = poppler(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    QVERIFY(text.contains(QStringLiteral("MTQ-7B")));
    QVERIFY(text.contains(QStringLiteral("V2.1.4")));
    QVERIFY(text.contains(sha256Start(p.config().sceneBytes())));
    for (int chn = 1; chn <= Outputs; ++chn)
        QVERIFY(text.contains(QStringLiteral("CH%1").arg(chn)));

    // A stored scene, in Chinese as the window is set.
    QSettings settings(m_dir->filePath(QStringLiteral("config/orvik/tuvo.conf")), QSettings::IniFormat);
    settings.setValue(QStringLiteral("Start/Language"), 1);
    // The settings must be on disk before the next process starts, and sync() writes them now. The
    // path lies in the folder that cli() passes as XDG_CONFIG_HOME, so the tool reads this file.
    settings.sync();
    const QString scene = m_dir->filePath(QStringLiteral("scene2.pdf"));
    QCOMPARE(cli(demo() << QStringLiteral("-q") << QStringLiteral("report") << QStringLiteral("--scene") << QStringLiteral("2")
                        << scene).code, 0);
    const QString chinese = poppler(QStringLiteral("pdftotext"), {scene, QStringLiteral("-")});
    // The report of --scene 2 has to carry the fingerprint of index 1, which shows that the stored
    // scene was printed and not the live tune.
    QVERIFY(chinese.contains(sha256Start(p.sceneBytes(1))));
    // Some CJK glyphs read back as their Kangxi radical forms (a PDF reader's mapping); these do not.
    QVERIFY2(chinese.contains(QString::fromUtf8("型号")) && chinese.contains(QString::fromUtf8("固件")),
             qPrintable(chinese.left(400)));
    // The English title must be gone, so the language setting reached the whole heading and not
    // just the labels checked above.
    QVERIFY(!chinese.contains(QStringLiteral("Tune report")));
}

void TestCli::reportOfAFileNeedsNoProcessor()
{
    VirtualProcessor p(Inputs, Outputs);
    QVERIFY(demostate::load(p, m_state));
    const QString file = m_dir->filePath(QStringLiteral("delivered.dspcfg"));
    QVERIFY(scenefile::write(file, p.sceneBytes(2), 2, Inputs, Outputs));
    const QString pdf = m_dir->filePath(QStringLiteral("delivered.pdf"));
    const QStringList unplugged{QStringLiteral("--demo"), QStringLiteral("--demo-fault"), QStringLiteral("unplugged")};
    // The processor is unplugged in this run, so it would fail if the report of a file tried to
    // connect.
    const Run run = cli(unplugged + QStringList{QStringLiteral("report"), pdf, QStringLiteral("--file"), file});
    QCOMPARE(run.code, 0);
    QVERIFY(QFile::exists(pdf));
    const Run bad = cli({QStringLiteral("report"), QStringLiteral("x.pdf"), QStringLiteral("--file"), m_dir->filePath(QStringLiteral("none"))});
    QCOMPARE(bad.code, 5);
    // The output name must end in .pdf; another ending is refused as a wrong command with 2,
    // although the scene file itself is good.
    QCOMPARE(cli({QStringLiteral("report"), QStringLiteral("x.txt"), QStringLiteral("--file"), file}).code, 2);
    // The name was relative, so a report begun for the file that does not exist would have
    // appeared here, in the tool's working folder.
    QVERIFY(!QFile::exists(m_dir->filePath(QStringLiteral("x.pdf"))));
    if (!popplerInstalled())
        QSKIP("pdftotext (poppler-utils) is not installed");
    const QString text = poppler(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    QVERIFY(text.contains(QStringLiteral("delivered.dspcfg")));
    QVERIFY(text.contains(QStringLiteral("MTQ-7B")));
    QVERIFY(text.contains(sha256Start(p.sceneBytes(2))));
}

void TestCli::setAndMuteReachTheProcessor()
{
    // Every line is a process of its own. The settings add up only because each run saves the
    // processor to the state file and the next one loads it.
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
    // CH3 has index 2. Its neighbours, 1 and 3, are checked as well, because a mute that is off by
    // one channel would otherwise go unnoticed.
    QVERIFY(!p.config().isOutputOn(2));
    QVERIFY(p.config().isOutputOn(1));
    QVERIFY(p.config().isOutputOn(3));

    // The channel name is accepted in small letters too.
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
    // The complete list is compared: one file for the live tune and one for each occupied
    // position. An empty position gets no file, so three scenes make four files.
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
    // Makes sure the reset did change the scenes and the mask. Without this the comparison after
    // the restore would also pass if the tool wrote nothing.
    QVERIFY(reset.positions[1] != before.positions[1]);
    QVERIFY(reset.mask != before.mask);

    const Run restored = cli(demo() << QStringLiteral("restore") << QStringLiteral("--yes") << backup);
    QCOMPARE(restored.code, 0);
    const Snapshot after = snapshot();
    // Goes over all positions, not just the three that were occupied, so a restore that writes
    // into a position that was empty fails as well. The position is printed as the user counts it.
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
    // A scene file has 11932 bytes, so the loss of the last 932 can be seen from the length alone.
    QVERIFY(QFile::resize(bad, 11000));
    factoryResetState();

    const Run restored = cli(demo() << QStringLiteral("restore") << QStringLiteral("--yes") << backup);
    // The run reports the bad file with 5 even though the other files were restored, so a script
    // can tell that the restore was incomplete.
    QCOMPARE(restored.code, 5);
    QVERIFY2(restored.err.contains(QStringLiteral("scene-2.dspcfg: 11000 bytes long; a scene file has 11932")), qPrintable(restored.err));
    const Snapshot after = snapshot();
    QVERIFY(after.positions[0] == before.positions[0]);
    QVERIFY(after.positions[2] == before.positions[2]);
    QVERIFY(after.positions[1] != before.positions[1]);
    // Bits 0 and 2: positions 1 and 3 came back, and position 2 stays empty as the factory reset
    // left it.
    QCOMPARE(after.mask, 0b101u);
}

void TestCli::restoreAsksAndWritesNothingWhenDeclined()
{
    const QString backup = m_dir->filePath(QStringLiteral("backup"));
    QCOMPARE(cli(demo() << QStringLiteral("backup") << backup).code, 0);
    factoryResetState();
    const Snapshot reset = snapshot();

    // Without --yes the tool asks, and the "n" arrives on standard input. The question and the
    // outcome both go to standard error, which keeps standard output free for results.
    const Run declined = cli(demo() << QStringLiteral("restore") << backup, "n\n");
    QCOMPARE(declined.code, 8);
    QVERIFY(declined.err.contains(QStringLiteral("to position(s) 1, 2, 3 of the MTQ-7B")));
    QVERIFY(declined.err.contains(QStringLiteral("nothing was written")));
    const Snapshot after = snapshot();
    // The state is compared with the one after the reset. That one differs from the backup, so
    // even a single restored scene would show.
    QVERIFY(after.positions == reset.positions);
    QCOMPARE(after.mask, reset.mask);
}

void TestCli::errorsGiveTheirMessageAndCode_data()
{
    QTest::addColumn<QStringList>("args");
    // The rows show how the exit codes are divided: 2 for a wrong command line, 3 for a processor
    // that cannot be found or opened, 4 for the wrong model, 5 for an unsuitable file, 6 for a
    // failed transfer and 1 for other failures. Scripts rely on such codes, so changing one
    // changes the tool's interface.
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    const QString d = QStringLiteral("--demo");
    const QString status = QStringLiteral("status");
    QTest::newRow("no processor") << QStringList{d, "--demo-fault", "unplugged", status} << 3 << "No processor found";
    QTest::newRow("not permitted") << QStringList{d, "--demo-fault", "denied", status} << 3
                                   << "Install the udev rule 70-tuvo.rules";
    QTest::newRow("not a model of this tool") << QStringList{d, "--demo-model", "22EDA101", status} << 4
                                              << "Wrong model: the processor reports \"DSP Version: KSL-7A-DSP V2.1.4\"";
    // --demo-model sets what the virtual processor is and --model what the user asks for; only
    // when the two disagree does this error arise.
    QTest::newRow("not the model asked for") << QStringList{d, "--demo-model", "MTQ-9E", "--model", "MTQ-7B", status} << 4
                                             << "the processor is an MTQ-9E, not the MTQ-7B";
    QTest::newRow("transfer fails") << QStringList{d, "--demo-fault", "silent", "export-scene", "1", "out.dspcfg"} << 6
                                    << "Reading scene 1 failed: the processor stopped answering";
    QTest::newRow("invalid file") << QStringList{d, "import-scene", "short.dspcfg", "2"} << 5
                                  << "short.dspcfg: 100 bytes long; a scene file has 11932";
    QTest::newRow("file of another model") << QStringList{d, "import-scene", "other.dspcfg", "2"} << 5
                                           << "made for a model with 6 inputs and 10 outputs";
    QTest::newRow("empty position") << QStringList{d, "export-scene", "7", "out.dspcfg"} << 1 << "position 7 is empty";
    // The state file is the one init() made, found by its relative name. It is saved for 4 inputs
    // and 6 outputs and so cannot be loaded as an MTQ-9E.
    QTest::newRow("demo state of another model") << QStringList{d, "--model", "MTQ-9E", "--demo-state", "processor.state", status}
                                                 << 1 << "processor.state: saved for a model with 4 inputs and 6 outputs";
    QTest::newRow("unknown command") << QStringList{"reboot"} << 2 << "unknown command \"reboot\"";
    QTest::newRow("volume out of range") << QStringList{d, "set", "volume", "101"} << 2 << "not a percentage";
    QTest::newRow("unknown source") << QStringList{d, "set", "source", "RADIO"} << 2 << "no input source";
    QTest::newRow("channel past the last") << QStringList{d, "mute", "CH7", "on"} << 2 << "the MTQ-7B has outputs CH1 to CH6";
    // Given with --yes, so the refusal comes from looking at the file and not from an unanswered
    // question. The same holds for the two failing upgrades below, which have to get past the
    // question to reach their fault.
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
    // Far too short for a scene file. The helper files are written for every row, whether or not
    // its arguments name them, so that the rows can stay plain argument lists.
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
    // endpointPath() depends on the environment of the process that calls it. The variable is
    // therefore pointed at the tool's runtime folder for this one call and put back straight
    // after, so both sides arrive at the same path.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_dir->filePath(QStringLiteral("run"))));
    const QString endpoint = instance::endpointPath(instance::serverName());
    qputenv("XDG_RUNTIME_DIR", oldRuntime);
    QLocalServer window;
    // A listening local socket lets others connect even while this process runs no event loop, as
    // the system queues the connection. That is enough to stand in for the open window.
    QVERIFY(window.listen(endpoint));

    const Run run = cli(demo() << QStringLiteral("set") << QStringLiteral("volume") << QStringLiteral("10"));
    QCOMPARE(run.code, 7);
    QVERIFY2(run.err.contains(QStringLiteral("the tuvo window is open and holds the processor")), qPrintable(run.err));
    VirtualProcessor p(Inputs, Outputs);
    QVERIFY(demostate::load(p, m_state));
    // The demo tuning has another volume than 10, so this shows that the command was refused
    // before it reached the processor.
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
    QTest::newRow("diff") << "diff" << "diff A B";
    QTest::newRow("report") << "report" << "report FILE.pdf";
    QTest::newRow("export-filters") << "export-filters" << "export-filters CHn FILE";
    QTest::newRow("import-filters") << "import-filters" << "import-filters FILE CHn";
    QTest::newRow("export-sweep") << "export-sweep" << "export-sweep CHn FILE";
}

void TestCli::everyCommandHasHelp()
{
    QFETCH(QString, command);
    QFETCH(QString, usage);
    // No --demo is given: the help has to work without a processor. The usage is looked for behind
    // "[options] ", so the name of the command and its arguments must appear together and in this
    // order.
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
    // Comes to about 0.7331. Both crossover filters of both channels carry this value in their Q
    // field.
    const float linkwitz = float(0.70710677 + 0.013 * 2);
    for (int chn : {0, 2}) {
        // Sets the 31 equaliser bands to 0 dB and so removes the demo tuning; what remains of the
        // response is the crossover, the gain, the phase and the delay set here.
        for (int band = 0; band < layout::EqBandCount; ++band)
            cfg.setBand(chn, band, 1.0f, float(DspConfig::isoFrequency(band)), 0.0f, 2.0f);
        cfg.setOutputGain(chn, -2.0);
        cfg.setOutputDelay(chn, 0.0);
        cfg.setOutputPhase(chn, 0.0);
        cfg.setOutputOn(chn, true);
    }
    // Order 4 is the 24 dB/oct slope. The tweeter gets its high-pass and the woofer its low-pass
    // at the same 2 kHz, while the opposite end of each channel has order 0 at the limit of the
    // range and so filters nothing.
    cfg.setBand(0, layout::HighPassBand, 4.0f, 2000.0f, DspConfig::CrossoverGainField, linkwitz);
    cfg.setBand(0, layout::LowPassBand, 0.0f, 20000.0f, DspConfig::CrossoverGainField, linkwitz);
    cfg.setBand(2, layout::HighPassBand, 0.0f, 20.0f, DspConfig::CrossoverGainField, linkwitz);
    cfg.setBand(2, layout::LowPassBand, 4.0f, 2000.0f, DspConfig::CrossoverGainField, linkwitz);
    // Only the woofer takes the arguments, so the tweeter stays the fixed half against which the
    // woofer is inverted or muted.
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
    // Each half of a Linkwitz-Riley pair is 6 dB down at the corner and in phase with the other,
    // so they add up to a flat sum. With one half inverted they cancel there, which gives the
    // notch. -1000 sets no real lower limit and instead asks for the dip.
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
    // The first and the last point have to be exactly the ends of the range, without rounding
    // drift from stepping.
    QCOMPARE(points.first().toObject().value(QStringLiteral("hz")).toDouble(), 20.0);
    QCOMPARE(points.last().toObject().value(QStringLiteral("hz")).toDouble(), 20000.0);
    // Start values beyond any real level, so the first point replaces both.
    double low = 1e9, high = -1e9;
    for (const QJsonValue& p : points) {
        const double db = p.toObject().value(QStringLiteral("db")).toDouble();
        low = std::min(low, db);
        high = std::max(high, db);
    }
    QVERIFY2(low >= lowest && high <= highest, qPrintable(QString("%1 .. %2 dB").arg(low).arg(high)));
    // For the rows with a dip the range check alone would also accept a flat curve. Here the
    // lowest point must lie below -1.9 - 20 = -21.9 dB.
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
    // Two heading lines and one point. The default of 200 points gives 202 lines in the same way.
    QCOMPARE(lines.size(), 3);
    QVERIFY2(lines.first().startsWith(QStringLiteral("CH3")), qPrintable(corner.out));
    // simplified() reduces the column padding to single spaces. The -0.52 dB is the effect of the
    // filters alone: the channel's gain of -2 dB, which the sum does include, is not in it.
    QCOMPARE(lines.last().simplified(), QStringLiteral("1000.0 -0.52 -86.2"));

    // 200 points from 20 Hz to 20 kHz unless told otherwise; a channel past the model's last is refused.
    const Run all = cli(demo() << QStringLiteral("response") << QStringLiteral("CH1"));
    QCOMPARE(all.code, 0);
    QCOMPARE(all.out.trimmed().split(QLatin1Char('\n')).size(), 202);
    const Run past = cli(demo() << QStringLiteral("response") << QStringLiteral("CH7"));
    QCOMPARE(past.code, 2);
    QVERIFY(past.err.contains(QStringLiteral("the MTQ-7B has outputs CH1 to CH6")));
    // A channel and --sum ask for two different curves, so giving both is refused as a wrong
    // command.
    const Run both = cli(demo() << QStringLiteral("response") << QStringLiteral("CH1") << QStringLiteral("--sum")
                                << QStringLiteral("CH1,CH3"));
    QCOMPARE(both.code, 2);
}

QString TestCli::writeFirmware()
{
    const QString path = m_dir->filePath(QStringLiteral("app.bin"));
    QFile file(path);
    // 5001 bytes are 1250 whole words and one byte over, which is what makes the upgrade pad its
    // last word. An image that cannot be written in full is reported as an empty path.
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
    // The mode is kept in the state file along with the tunes, so the next run of the tool meets a
    // processor already in its loader, as after an upgrade that was broken off.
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
    // The checksum is printed as eight hex digits with leading zeros, so a small sum still has its
    // full width.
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
        // Word 0 of a chunk is the index of its first image word. It must equal the number of
        // words collected so far (0, 8, 16 and so on), so a chunk that is lost, repeated or out of
        // order fails here.
        QCOMPARE(chunk.word(0), quint32(words.size() / 4));
        QCOMPARE(chunk.word(10), 1251u);
        // Word 1 says how many words the chunk holds, and the words begin at payload byte 8. A
        // full chunk takes up bytes 8 to 39, directly before the total in word 10. The last one
        // holds 1251 - 156 * 8 = 3 words.
        words += chunk.payload.mid(8, int(chunk.word(1)) * 4);
    }
    QCOMPARE(words.size(), 5004);
    QCOMPARE(words.left(5001), firmware());
    QCOMPARE(words.mid(5001), QByteArray(3, '\0'));
    for (quint32 code : {quint32(CmdUpgradeVerify), quint32(CmdUpgradeFinish)}) {
        const QList<Sent> summary = withCommand(sent, code);
        QCOMPARE(summary.size(), 1);
        // The summary gives the true length, 5001, and not the 5004 bytes that were sent, so the
        // padding can be told from the image.
        QCOMPARE(summary.first().word(2), 5001u);
        QCOMPARE(summary.first().word(3), sum);
    }
    // The processor took the image and runs it.
    VirtualProcessor p(Inputs, Outputs);
    QVERIFY(demostate::load(p, m_state));
    // The restart put the processor into its loader, so this mode shows that the finish command
    // took it out again.
    QCOMPARE(p.mode(), VirtualProcessor::Mode::Processor);
}

void TestCli::upgradeFinishesAProcessorInItsLoader()
{
    setLoaderState();
    const QString image = writeFirmware();
    // There is no --yes here and no answer on standard input, yet the run succeeds: a processor
    // already in its loader is upgraded without a question.
    const Run run = cli(demo() << QStringLiteral("--verbose") << QStringLiteral("upgrade") << image);
    QCOMPARE(run.code, 0);
    QVERIFY(run.err.contains(QStringLiteral("waits in its firmware loader")));
    QVERIFY(backupFolderIn(run.out).isEmpty());
    QVERIFY(!QDir(m_dir->filePath(QStringLiteral("data/tuvo/backups"))).exists());
    const QList<Sent> sent = sentReports(run.err);
    // None of these may be sent: the processor is in the loader already, and while it is there no
    // scenes are read for a backup.
    for (quint32 code : {quint32(CmdEnterUpgrade), quint32(CmdReadSceneData), quint32(CmdSelectSceneSlot)})
        QCOMPARE(withCommand(sent, code).size(), 0);
    // 1251 words at eight to a report make 156 full reports and one with 3 words, 157 together.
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
    // In the loader the tool knows nothing of the tunes, so the key is left out and not filled
    // with a made-up position.
    QVERIFY(!status.contains(QStringLiteral("currentScene")));
    const Run text = cli(demo() << QStringLiteral("status"));
    QCOMPARE(text.code, 0);
    QVERIFY2(text.out.contains(QStringLiteral("firmware loader")), qPrintable(text.out));
    // A processor running its application says so too.
    VirtualProcessor p(Inputs, Outputs);
    QVERIFY(demostate::load(p, m_state));
    // The two status runs have left the mode as it was; asking for the status must not start the
    // application.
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
    QVERIFY2(run.err.contains(QStringLiteral("Reading the stored scenes for the backup ... 100%")), qPrintable(run.err.left(400)));
    const QString folder = backupFolderIn(run.out);
    QVERIFY2(folder.startsWith(m_dir->filePath(QStringLiteral("data/tuvo/backups/"))), qPrintable(run.out));
    for (int pos = 0; pos < 3; ++pos) {
        QFile file(QDir(folder).filePath(QStringLiteral("scene-%1.dspcfg").arg(pos + 1)));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), scenefile::compose(before.positions[size_t(pos)], pos, Inputs, Outputs));
    }
    // The backup was read before the reset went out, and the first scene loaded after it.
    QList<quint32> order;
    // Reduces the log to the order of three commands, with repeats in a row counted once: the many
    // reads of the backup become one entry. A read after the reset would add a fourth entry and
    // fail the comparison.
    for (const Sent& s : sentReports(run.err))
        if (s.command == CmdReadSceneData || s.command == CmdFactoryReset || s.command == CmdLoadScene)
            if (order.isEmpty() || order.last() != s.command)
                order << s.command;
    QCOMPARE(order, (QList<quint32>{CmdReadSceneData, CmdFactoryReset, CmdLoadScene}));
    // Word 0 is the position to load, counted from 0, so this is the user's scene 1.
    QCOMPARE(withCommand(sentReports(run.err), CmdLoadScene).first().word(0), 0u);
    const Snapshot after = snapshot();
    // Position 2 must have changed: the order of the commands shows only that the reset was sent,
    // this shows that it took effect.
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
    // A load is counted by the request whose first word is 0; other requests of the same command
    // do not add to it. If the tool connected again after learning the model, there would be two.
    for (const Sent& s : withCommand(sentReports(run.err), CmdReadConfig))
        loads += s.word(0) == 0 ? 1 : 0;
    QCOMPARE(loads, 1);
}

void TestCli::filterListRoundTripGivesTheSameBands_data()
{
    QTest::addColumn<QString>("format");
    QTest::newRow("measuring program") << "rew";
    QTest::newRow("PC equaliser") << "apo";
}

void TestCli::filterListRoundTripGivesTheSameBands()
{
    QFETCH(QString, format);
    // CH3 with values that need every decimal a float holds; CH5 flat.
    {
        VirtualProcessor p(Inputs, Outputs);
        QVERIFY(demostate::load(p, m_state));
        for (int band = 0; band < layout::EqBandCount; ++band) {
            // The values spread over the range without reaching the limits: over the 31 bands the
            // frequency goes from 23 to 18533 Hz, the gain from -17.9 to 11.2 dB and Q from 0.7 to
            // 8.83. Nothing is clamped, so any change comes from the text format.
            p.config().setBand(2, band, 1.0f, float(23 + band * 617), float(-17.9 + band * 0.97), float(0.7 + band * 0.271));
            // CH5 starts flat and so differs from CH3; equal bytes at the end can only come from
            // the import.
            p.config().setBand(4, band, 1.0f, float(DspConfig::isoFrequency(band)), 0.0f, 1.0f);
        }
        QVERIFY(demostate::save(p, m_state));
    }
    const QString file = m_dir->filePath(QStringLiteral("ch3.txt"));
    const Run exported = cli(demo() << QStringLiteral("export-filters") << QStringLiteral("CH3") << file
                                    << QStringLiteral("--format") << format);
    QCOMPARE(exported.code, 0);
    QCOMPARE(exported.out.trimmed(), QStringLiteral("Wrote CH3's 31 bands to %1").arg(QDir::toNativeSeparators(file)));

    // No format is named here: the import has to recognise from the file which of the two it is.
    const Run imported = cli(demo() << QStringLiteral("import-filters") << file << QStringLiteral("CH5") << QStringLiteral("--yes"));
    QCOMPARE(imported.code, 0);
    QVERIFY2(imported.out.contains(QStringLiteral("31 taken, 0 changed, 0 crossover, 0 refused")), qPrintable(imported.out));
    VirtualProcessor p(Inputs, Outputs);
    QVERIFY(demostate::load(p, m_state));
    // Compares the bytes of the bands and not rounded values, so the written text must hold enough
    // digits to give back the same float.
    QCOMPARE(bandBytes(p.config(), 4), bandBytes(p.config(), 2));
}

void TestCli::importPreviewsEveryLineAndWritesTheBands()
{
    // --crossovers allows the high-pass in the file to replace the channel's own crossover, and
    // --yes skips the question, so the preview and the result come from one run.
    const Run run = cli(demo() << QStringLiteral("import-filters") << formatData("room_eq_generic.txt") << QStringLiteral("CH1")
                               << QStringLiteral("--yes") << QStringLiteral("--crossovers"));
    QCOMPARE(run.code, 0);
    // Every line of the file, with what became of it and why.
    const QStringList expected = {
        QStringLiteral("   1  ignored    Filter Settings file  (header)"),
        QStringLiteral("  10  taken      Filter 1: ON PK Fc 274 Hz Gain -9.6 dB Q 5.000"),
        QStringLiteral("  11  ignored    Filter 2: OFF None  (switched off)"),
        QString::fromUtf8("  13  changed    Filter 4: ON PK Fc 62.5 Hz Gain 3.0 dB Q 1.200  (Fc 62.5 → 63 Hz)"),
        QString::fromUtf8("  14  changed    Filter 5: ON PK Fc 1250 Hz Gain -21.0 dB Q 12.000  (gain -21.0 → -18.0 dB; Q 12.00 → 9.00)"),
        QStringLiteral("  15  refused    Filter 6: ON LS Fc 105 Hz Gain 4.0 dB  (shelving filters cannot become bands"),
        QStringLiteral("  16  crossover  Filter 7: ON HP Fc 80 Hz  (high-pass 80 Hz 12 dB/oct Butterworth"),
        QStringLiteral("  17  refused    Filter 8: ON LPQ Fc 3000 Hz Q 0.500  (this model offers no 12 dB/oct Linkwitz-Riley low-pass)"),
        QStringLiteral("  19  refused    Filter 10: ON PK Fc 8000 Hz Gain -2.5 dB  (a peaking filter needs Fc, Gain and Q: Q missing)"),
    };
    // Each line is looked for anywhere in the output. Some end before their closing bracket, so
    // the rest of their wording is left open. The number in front is the line in the file, which
    // lets the user find the filter.
    for (const QString& line : expected)
        QVERIFY2(run.out.contains(line), qPrintable(line + QStringLiteral("\n---\n") + run.out));

    // The three peaking filters in file order, the rest flat; the high-pass as the crossover.
    VirtualProcessor p(Inputs, Outputs);
    QVERIFY(demostate::load(p, m_state));
    const DspConfig& cfg = p.config();
    // The bands are filled without gaps: filters 1, 4 and 5 of the file become bands 1, 2 and 3.
    // Two of them hold adapted values: 62.5 Hz is raised to 63, and -21 dB with Q 12 is held to
    // the limits of -18 dB and 9.
    const struct { float hz, gain, q; } bands[] = {{274, -9.6f, 5.0f}, {63, 3.0f, 1.2f}, {1250, -18.0f, 9.0f}};
    for (int k = 0; k < 3; ++k) {
        QCOMPARE(cfg.band(0, k).frequency, bands[k].hz);
        QCOMPARE(cfg.band(0, k).gain, bands[k].gain);
        QCOMPARE(cfg.band(0, k).q, bands[k].q);
        QCOMPARE(cfg.band(0, k).order, 1.0f);
    }
    // The bands the file does not fill are set to 0 dB, so nothing of the earlier tuning stays
    // mixed in with the imported one.
    for (int k = 3; k < layout::EqBandCount; ++k)
        QCOMPARE(cfg.band(0, k).gain, 0.0f);
    QCOMPARE(cfg.band(0, layout::HighPassBand).frequency, 80.0f);
    // Order 2 is the 12 dB/oct slope, and type 0 gives the Q of a Butterworth filter, as the
    // preview line says.
    QCOMPARE(cfg.band(0, layout::HighPassBand).order, 2.0f);
    QCOMPARE(cfg.band(0, layout::HighPassBand).q, DspConfig::crossoverQFromType(0));
}

void TestCli::importThatCannotBeTakenWritesNothing_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("content");   // written to the file when not empty
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("more filters than bands") << formatData("too_many.txt") << QString() << QByteArray() << 5
                                             << QStringList{"The file has 33 peaking filters; the processor has 31 bands per channel."};
    // The high-pass is a filter the processor has, but this run does not give --crossovers, so it
    // does not count and nothing is left to write.
    QTest::newRow("nothing playable")
        << QStringLiteral("shelves.txt")
        << QStringLiteral("Filter 1: ON LS Fc 105 Hz Gain 4.0 dB\nFilter 2: ON AP Fc 300 Hz\nFilter 3: ON HP Fc 80 Hz\n")
        << QByteArray() << 5
        << QStringList{"line 1: shelving filters cannot become bands", "line 2: all-pass filters cannot become bands",
                       "holds no filter the processor can play"};
    QTest::newRow("declined") << formatData("equaliser_apo.txt") << QString() << QByteArray("n\n") << 8
                              << QStringList{"to CH2 of the MTQ-7B", "declined: nothing was written"};
}

void TestCli::importThatCannotBeTakenWritesNothing()
{
    QFETCH(QString, file);
    QFETCH(QString, content);
    QFETCH(QByteArray, answer);
    QFETCH(int, code);
    QFETCH(QStringList, messages);
    // A row with content writes its own file into the test's folder, which is the tool's working
    // folder as well; the other rows name a file that exists. The file is closed at the end of the
    // block, before the tool reads it.
    if (!content.isEmpty()) {
        QFile f(m_dir->filePath(file));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content.toUtf8());
    }
    const Snapshot before = snapshot();
    QStringList args = demo() << QStringLiteral("import-filters") << file << QStringLiteral("CH2");
    // An empty answer means that the row expects a refusal before any question, so --yes is given
    // to rule out the question as the cause.
    if (answer.isEmpty())
        args << QStringLiteral("--yes");
    const Run run = cli(args, answer);
    QCOMPARE(run.code, code);
    for (const QString& message : messages)
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
    VirtualProcessor p(Inputs, Outputs);
    QVERIFY(demostate::load(p, m_state));
    VirtualProcessor seeded(Inputs, Outputs);
    DemoSeed::apply(seeded, 0);
    // The snapshot holds only the stored scenes, so the live bands of CH2 are compared with a
    // newly seeded processor, the state init() began from.
    QCOMPARE(bandBytes(p.config(), 1), bandBytes(seeded.config(), 1));
    QVERIFY(snapshot().positions == before.positions);
}

void TestCli::exportSweepWritesWhatTheMicrophoneHeard_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("windowCalibration");   // the window's setting; empty: none
    QTest::addColumn<QString>("option");              // --calibration; empty: not given
    QTest::addColumn<bool>("calibrated");
    const QString mic = formatData("mic_star.txt");
    QTest::newRow("text") << "txt" << ", " << QString() << QString() << false;
    QTest::newRow("FRD") << "frd" << " " << QString() << QString() << false;
    QTest::newRow("the window's calibration") << "txt" << ", " << mic << QString() << true;
    QTest::newRow("a calibration given") << "frd" << " " << QString() << mic << true;
    // The word "none" switches the correction off for this run although the window's setting names
    // a file; the option has to win over the setting.
    QTest::newRow("none given over the window's") << "txt" << ", " << mic << "none" << false;
}

void TestCli::exportSweepWritesWhatTheMicrophoneHeard()
{
    QFETCH(QString, format);
    QFETCH(QString, separator);
    QFETCH(QString, windowCalibration);
    QFETCH(QString, option);
    QFETCH(bool, calibrated);
    if (!windowCalibration.isEmpty()) {
        QSettings settings(m_dir->filePath(QStringLiteral("config/orvik/tuvo.conf")), QSettings::IniFormat);
        // Written to disk when the settings object leaves this block, so the tool finds it when it
        // starts.
        settings.setValue(QStringLiteral("Measure/Calibration"), windowCalibration);
    }
    const QString path = m_dir->filePath(QStringLiteral("sweep.") + format);
    QStringList args = demo() << QStringLiteral("export-sweep") << QStringLiteral("CH2") << path << QStringLiteral("--format") << format;
    if (!option.isEmpty())
        args << QStringLiteral("--calibration") << option;
    const Run run = cli(args);
    QCOMPARE(run.code, 0);
    // The tool names the calibration it uses on standard error, and must stay silent about it when
    // none applies.
    QCOMPARE(run.err.contains(QStringLiteral("Microphone calibration: ")), calibrated);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    QVERIFY2(text.startsWith(QStringLiteral("* Measurement exported by tuvo")), qPrintable(text.left(200)));
    QVERIFY(text.contains(QStringLiteral("* Model: MTQ-7B\n* Channel: CH2\n")));
    QVERIFY(text.contains(QStringLiteral("\n20.000") + separator));

    // Read back: the 400 points the virtual room plays for CH2, less the microphone's
    // correction when one applies, within the written precision.
    const measurementfile::Curve curve = measurementfile::parse(text);
    QCOMPARE(curve.error, QString());
    QCOMPARE(curve.points.size(), 400);
    measurementfile::Calibration correction;
    if (calibrated) {
        QFile mic(formatData("mic_star.txt"));
        QVERIFY(mic.open(QIODevice::ReadOnly));
        correction = measurementfile::parseCalibration(QString::fromUtf8(mic.readAll()));
        QVERIFY(correction.isValid());
    }
    VirtualProcessor p(Inputs, Outputs);
    QVERIFY(demostate::load(p, m_state));
    p.room().startSweep();   // the command's one sweep, at the microphone's first position
    // Every 57th point is enough, and 7 * 57 = 399 makes the last of the 400 points one of the
    // eight that are checked.
    for (int j = 0; j < 400; j += 57) {
        // The file has three decimals, so a correctly rounded value is at most 0.0005 off.
        QVERIFY(std::abs(curve.points[j].hz - VirtualRoom::sweepFrequency(j)) <= 0.0005);
        // The room gives a power, hence 10 and not 20 times the logarithm. Channel 1 is CH2,
        // counted from 0.
        double db = double(10.0f * std::log10(p.room().sweepValue(p.config(), 1, j)));
        if (calibrated)
            db -= correction.at(VirtualRoom::sweepFrequency(j));
        QVERIFY2(std::abs(curve.points[j].db - db) <= 0.0005, qPrintable(QStringLiteral("%1: %2 / %3").arg(j).arg(curve.points[j].db).arg(db)));
    }
}

void TestCli::autoEqProposesThenApplies()
{
    VirtualProcessor before(Inputs, Outputs);
    QVERIFY(demostate::load(before, m_state));

    // Proposed only: the bands and the deviations, nothing written.
    Run run = cli(demo() << QStringLiteral("autoeq") << QStringLiteral("CH3") << QStringLiteral("--json"));
    QCOMPARE(run.code, 0);
    QJsonObject o = QJsonDocument::fromJson(run.out.toUtf8()).object();
    QCOMPARE(o.value(QStringLiteral("channel")).toString(), QStringLiteral("CH3"));
    QCOMPARE(o.value(QStringLiteral("bands")).toArray().size(), 31);
    QCOMPARE(o.value(QStringLiteral("positions")).toInt(), 1);
    QCOMPARE(o.value(QStringLiteral("applied")).toBool(), false);
    const double beforeRms = o.value(QStringLiteral("before")).toObject().value(QStringLiteral("rms")).toDouble();
    const double predicted = o.value(QStringLiteral("predicted")).toObject().value(QStringLiteral("rms")).toDouble();
    // The prediction has to halve the deviation at least, which leaves room for changes in the
    // method but not for a proposal without effect.
    QVERIFY2(predicted < beforeRms / 2.0, qPrintable(run.out));
    // Without --apply there is no sweep after the change, so there must be no measured value that
    // could be mistaken for the prediction.
    QVERIFY(!o.contains(QStringLiteral("measured")));
    {
        VirtualProcessor p(Inputs, Outputs);
        QVERIFY(demostate::load(p, m_state));
        QCOMPARE(bandBytes(p.config(), 2), bandBytes(before.config(), 2));
    }

    // Applied: the processor holds exactly the bands printed, and the sweep after says how close.
    run = cli(demo() << QStringLiteral("autoeq") << QStringLiteral("CH3") << QStringLiteral("--apply") << QStringLiteral("--json"));
    QCOMPARE(run.code, 0);
    o = QJsonDocument::fromJson(run.out.toUtf8()).object();
    QCOMPARE(o.value(QStringLiteral("applied")).toBool(), true);
    const double measured = o.value(QStringLiteral("measured")).toObject().value(QStringLiteral("rms")).toDouble();
    QVERIFY2(measured < beforeRms / 2.0, qPrintable(run.out));
    VirtualProcessor p(Inputs, Outputs);
    QVERIFY(demostate::load(p, m_state));
    const QJsonArray bands = o.value(QStringLiteral("bands")).toArray();
    for (int b = 0; b < 31; ++b) {
        const QJsonObject band = bands.at(b).toObject();
        const layout::FilterBand held = p.config().band(2, b);
        // The processor holds floats and the JSON holds decimal numbers; converting the printed
        // value back to float has to give exactly what is held. This compares the printed bands
        // with the written ones and not two runs with each other.
        QCOMPARE(held.frequency, float(band.value(QStringLiteral("hz")).toInt()));
        QCOMPARE(held.gain, float(band.value(QStringLiteral("gain")).toDouble()));
        QCOMPARE(held.q, float(band.value(QStringLiteral("q")).toDouble()));
    }

    // In words: the bands, the deviations and the verdict.
    run = cli(demo() << QStringLiteral("autoeq") << QStringLiteral("CH3") << QStringLiteral("--target") << QStringLiteral("car"));
    QCOMPARE(run.code, 0);
    QVERIFY2(run.out.startsWith(QStringLiteral("CH3, target Car, ")), qPrintable(run.out));
    QVERIFY(run.out.contains(QStringLiteral("\nBefore: RMS ")));
    QVERIFY(run.out.contains(QStringLiteral("\nPredicted: RMS ")));
    // This run gives no --apply, so the closing line has to tell the user that the processor is
    // unchanged and how to write the bands.
    QVERIFY(run.out.contains(QStringLiteral("Nothing was written: --apply writes these bands.")));
}

void TestCli::autoEqAsksBetweenPositions()
{
    const Run run = cli(demo() << QStringLiteral("autoeq") << QStringLiteral("CH2") << QStringLiteral("--positions")
                               << QStringLiteral("3") << QStringLiteral("--json"),
                        "\n\n");
    QCOMPARE(run.code, 0);
    // Three positions need two moves, so two Enters are supplied; the first sweep starts without a
    // question. The prompts go to standard error and leave the JSON on standard output readable by
    // a program.
    QVERIFY(run.err.contains(QStringLiteral("Move the microphone to position 2 of 3, then press Enter.")));
    QVERIFY(run.err.contains(QStringLiteral("Move the microphone to position 3 of 3, then press Enter.")));
    QCOMPARE(QJsonDocument::fromJson(run.out.toUtf8()).object().value(QStringLiteral("positions")).toInt(), 3);
    // With --yes nobody is asked.
    const Run yes = cli(demo() << QStringLiteral("autoeq") << QStringLiteral("CH2") << QStringLiteral("--positions")
                               << QStringLiteral("2") << QStringLiteral("--yes"));
    QCOMPARE(yes.code, 0);
    QVERIFY(!yes.err.contains(QStringLiteral("Move the microphone")));
}

void TestCli::autoEqRefusals_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("nine positions") << QStringList{"--positions", "9"} << 2 << "autoeq: --positions is 1 to 8";
    QTest::newRow("boost beyond the processor") << QStringList{"--max-boost", "13"} << 2 << "autoeq: --max-boost is 0 to 12 dB";
    QTest::newRow("points are response's") << QStringList{"--points", "20"} << 2 << "--points and --sum apply to response only";
    QTest::newRow("empty range") << QStringList{"--from", "3000", "--to", "3000"} << 2 << "the range 3000 to 3000 Hz is empty";
    // A target that cannot be read gives 1, while one that can be read but has no usable rows
    // gives 5, the code for unsuitable content.
    QTest::newRow("no such target") << QStringList{"--target", "nowhere.txt"} << 1 << "nowhere.txt: cannot be read";
    QTest::newRow("a target without rows") << QStringList{"--target", "empty.txt"} << 5 << "empty.txt holds no lines of frequency and dB.";
    QTest::newRow("processor silent") << QStringList{"--demo-fault", "silent"} << 6 << "The sweep";
}

void TestCli::autoEqRefusals()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, message);
    QFile empty(m_dir->filePath(QStringLiteral("empty.txt")));
    QVERIFY(empty.open(QIODevice::WriteOnly));
    empty.write("* nothing but a comment\n");
    empty.close();
    VirtualProcessor before(Inputs, Outputs);
    QVERIFY(demostate::load(before, m_state));
    // The row's options stand after the command and its channel, so the general ones, such as
    // --demo-fault, must be accepted there as well.
    const Run run = cli(demo() << QStringLiteral("autoeq") << QStringLiteral("CH3") << args);
    QCOMPARE(run.code, code);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    VirtualProcessor p(Inputs, Outputs);
    QVERIFY(demostate::load(p, m_state));
    // Whatever the reason for the refusal, the bands of CH3 must be the same bytes as before.
    QCOMPARE(bandBytes(p.config(), 2), bandBytes(before.config(), 2));
}

// This main creates a QCoreApplication only: the test starts processes and reads files, and so
// runs without a display.
QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
