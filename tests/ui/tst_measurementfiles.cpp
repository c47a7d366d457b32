// Measurements through the window's File menu against the virtual processor: a channel's sweep
// written for measuring programs and read back, a measuring program's file drawn as the
// channel's curve on the measurement page, and the microphone's calibration taken off.
#include "common/IsolatedAppMain.h"
#include "common/ModelRig.h"
#include "common/ReactingDeviceUi.h"
#include "dsp/MeasurementFile.h"
#include "eq/ChannelColor.h"
#include "model/ConfigManger.h"
#include "model/FilterFiles.h"
#include "model/OutputChannel.h"
#include "ui/FormatActions.h"
#include "ui/measure/FreqSpectrumBox.h"
#include "ui/measure/FrequencyScanPanel.h"
#include "ui/measure/RATInfoPage.h"
#include "ui/measure/WaveControlBox.h"
#include "vproc/VirtualProcessor.h"
#include "widgets/Dialog.h"
#include "widgets/MsgBox.h"
#include "common/FormatFiles.h"
#include "common/PixelTint.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

using Batch = std::array<float, MeasureScript::SweepBatch>;
using Levels = std::array<unsigned char, MeasureScript::MicBands>;

// A file that can't be opened reads as a null string, so a missing file looks like empty text to
// whatever parses the result.
QString readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

// The rig is built once and reset before each test, while m_config and m_dir live through the
// whole run. A test that sets a calibration therefore takes it off again as its last step, or the
// setting would carry over into the next test. The _data methods feed their tests one row at a
// time, and init and cleanup run around each row.
class TestMeasurementFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerLinkMetaTypes();
        m_ui = std::make_unique<ReactingDeviceUi>();
        m_rig = std::make_unique<ModelRig>(4, 6, true);
        QVERIFY(m_rig->waitLoaded());
        m_config = std::make_unique<ConfigManger>();
    }
    void init() { QVERIFY(m_rig->reset()); }
    void cleanup()
    {
        // A test that expects a refusal, or one that fails midway, can leave a message box open.
        // It is closed here because later tests check that no box is there after a call that
        // succeeds.
        if (MsgBox* box = MsgBox::instance())
            box->dialog()->done(1);
        // The box may take a few turns of the event loop to go, so this polls rather than checks
        // once.
        QTRY_VERIFY(!MsgBox::instance());
    }
    void cleanupTestCase()
    {
        // Left to the destructor, members go in reverse order of declaration, and m_ui would go
        // before m_config and m_rig. Resetting these two here makes them go first, while m_ui
        // still stands.
        m_config.reset();
        m_rig.reset();
    }

    void exportedSweepReadsBack_data();
    void exportedSweepReadsBack();
    void noSweepNoFile();
    void importedMeasurementIsDrawn();
    void refusedMeasurementLeavesTheCurve_data();
    void refusedMeasurementLeavesTheCurve();
    void calibrationTakenOff_data();
    void calibrationTakenOff();
    void unreadableCalibrationKeepsTheOneBefore();

private:
    // Sweeps a channel whose points come back as the levels of the batches given, from 0 on.
    void sweep(int chn, const QList<Batch>& batches);

    std::unique_ptr<ModelRig> m_rig;
    std::unique_ptr<ConfigManger> m_config;
    // The measurement page, shown.
    std::unique_ptr<RATInfoPage> showPage();
    QString write(const QString& name, const QByteArray& text);

    std::unique_ptr<ReactingDeviceUi> m_ui;
    // Holds the files the tests write. Qt removes the directory with its contents when the test
    // object is destroyed.
    QTemporaryDir m_dir;
};

// Batch i answers from point i * SweepBatch on, so the batches given are contiguous from point 0.
// Callers read sweepResult as soon as this returns, with no wait of their own. A check that fails
// in here returns from this helper only, and the calling test runs on.
void TestMeasurementFiles::sweep(int chn, const QList<Batch>& batches)
{
    m_rig->backend.withProcessor([&](VirtualProcessor& p) {
        // Answers still queued from an earlier sweep would otherwise be mixed with the ones given
        // here.
        p.measureScript().clear();
        for (int i = 0; i < batches.size(); ++i)
            p.measureScript().queueSweepAnswer({quint32(i * MeasureScript::SweepBatch), batches.at(i), 0});
        // One more batch at point 395 reaches the end of the curve: its first five values fall on
        // points 395 to 399. The points between the given batches and 395 get no answer and stay
        // unmeasured, which the callers rely on.
        Batch last;
        last.fill(0.5f);
        p.measureScript().queueSweepAnswer({395, last, 0});
    });
    QVERIFY(m_rig->data->startFreqSweep(chn));
}

// Returns null if the window isn't exposed in time, so callers verify the pointer before using it.
// The caller owns the page, which is gone by the end of the test and before the next reset of the
// rig.
std::unique_ptr<RATInfoPage> TestMeasurementFiles::showPage()
{
    auto page = std::make_unique<RATInfoPage>(*m_rig->data, *m_config);
    // A fixed size keeps the plot's geometry the same from run to run for the test that reads
    // pixels.
    page->resize(1073, 640);
    page->show();
    if (!QTest::qWaitForWindowExposed(page.get()))
        return nullptr;
    return page;
}

// Returns the full path, or a null string if the file can't be opened or not every byte is
// written. An existing file of the same name is truncated, so data rows can share a name. The file
// is closed on return and can be read at once.
QString TestMeasurementFiles::write(const QString& name, const QByteArray& text)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        return QString();
    return path;
}

void TestMeasurementFiles::exportedSweepReadsBack_data()
{
    // The format travels as an int and is cast back in the test, so the enum needs no metatype.
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("name");
    QTest::newRow("text") << int(measurementfile::Format::Text) << "ch2.txt";
    QTest::newRow("FRD") << int(measurementfile::Format::Frd) << "ch2.frd";
}

void TestMeasurementFiles::exportedSweepReadsBack()
{
    QFETCH(int, format);
    QFETCH(QString, name);
    Batch first;
    // Each value differs from its neighbours (0.05, 0.14, 0.23 and so on), so points shifted or
    // swapped on the way through the file would show up.
    for (int i = 0; i < MeasureScript::SweepBatch; ++i)
        first[i] = 0.05f + 0.09f * i;
    sweep(1, {first});
    // The export takes no channel argument; it writes the selected one. Index 1 is the channel the
    // text calls CH2.
    m_rig->data->setSelectedChannel(m_rig->ch(1));
    const SweepCurve curve = m_rig->data->sweepResult(1);
    const QString path = m_dir.filePath(name);
    QVERIFY(formatactions::exportMeasurementTo(*m_rig->data, path, measurementfile::Format(format)));
    QVERIFY(!MsgBox::instance());

    const QString text = readAll(path);
    QVERIFY2(text.contains(QStringLiteral("CH2")), qPrintable(text));
    QVERIFY2(text.contains(QLatin1String(m_rig->data->model().name)), qPrintable(text));
    // What the measuring program opens: every measured point, at its frequency, to the
    // written precision.
    const measurementfile::Curve back = measurementfile::parse(text);
    QVERIFY2(back.error.isEmpty(), qPrintable(back.error));
    const QVector<measurementfile::Point> points = filterfiles::sweepPoints(curve);
    // At least the first batch and the five points 395 to 399 must be there. Without this check an
    // empty list on both sides would pass the loop below.
    QVERIFY(points.size() >= MeasureScript::SweepBatch + 5);
    QCOMPARE(back.points.size(), points.size());
    for (int i = 0; i < points.size(); ++i) {
        // Frequency is compared relatively, 0.01 Hz at 20 Hz and 10 Hz at 20 kHz. Level is
        // compared absolutely, to half of the third decimal.
        QVERIFY(qAbs(back.points[i].hz - points[i].hz) <= 0.0005 * points[i].hz);
        QVERIFY2(qAbs(back.points[i].db - points[i].db) <= 0.0005, qPrintable(QString::number(i)));
    }
    // Levels are written rounded to three decimals: -12.3456 becomes -12345.6, rounds to -12346
    // and reads back as -12.346.
    QCOMPARE(back.points.first().db, std::round(curve.points.first() * 1000.0) / 1000.0);
}

void TestMeasurementFiles::noSweepNoFile()
{
    // Index 4 is CH5, which has not been swept since the reset.
    m_rig->data->setSelectedChannel(m_rig->ch(4));
    const QString path = m_dir.filePath(QStringLiteral("ch5.txt"));
    QVERIFY(!formatactions::exportMeasurementTo(*m_rig->data, path, measurementfile::Format::Text));
    // The refusal must not leave even an empty file behind.
    QVERIFY(!QFile::exists(path));
    QVERIFY(MsgBox::instance());
    QCOMPARE(MsgBox::instance()->text(), QStringLiteral("CH5 has no measurement yet: sweep it on the measurement page first."));
}

void TestMeasurementFiles::importedMeasurementIsDrawn()
{
    std::unique_ptr<RATInfoPage> page = showPage();
    QVERIFY(page);
    FreqSpectrumBox* spectrum = page->scanPanel()->spectrumBox();
    // The page starts in the live view, so finding it in the sweep view later proves that the
    // import switched it.
    QCOMPARE(page->scanPanel()->controlBox()->mode(), int(WaveControlBox::LiveSpectrum));
    DataManager& dm = *m_rig->data;
    dm.setSelectedChannel(m_rig->ch(2));
    QVERIFY(formatactions::importMeasurementFrom(*m_rig->data, formatData("sweep_ramp.frd")));
    QVERIFY(!MsgBox::instance());

    // The file's levels, 10 dB a decade from -40 dB at 20 Hz, at each frequency swept.
    const SweepCurve curve = dm.sweepResult(2);
    QCOMPARE(curve.received, SweepCurve::PointCount);
    // Points are evenly spaced in log frequency, and 20 Hz to 20 kHz is three decades, hence 30 dB
    // over 399 steps. Point 57 is a seventh of the way, -40 + 4.29 = -35.71 dB, and point 399 is
    // -10 dB.
    for (int j : {0, 57, 200, 341, 399})
        QVERIFY2(qAbs(curve.points[j] - (-40.0 + 30.0 * j / 399.0)) < 1e-9, qPrintable(QString::number(j)));
    QCOMPARE(dm.sweepSource(2), QStringLiteral("sweep_ramp.frd"));
    QCOMPARE(dm.sweepSource(1), QString());

    // On the page: channel 3's sweep view, drawn in full, named after the file.
    QCOMPARE(page->scanPanel()->controlBox()->mode(), int(WaveControlBox::SweepView));
    QCOMPARE(spectrum->sweepChannel(), m_rig->ch(2));
    QCOMPARE(spectrum->shownCurve().points, curve.points);
    QVERIFY(spectrum->caption()->isVisible());
    QCOMPARE(spectrum->caption()->text(), QStringLiteral("CH3 imported from sweep_ramp.frd"));
    const QImage image = spectrum->grab().toImage();
    // Pixels per dB: the bar's height spans 100 dB, with 0 dB at the top of the plot. Point 120 is
    // at about -30.98 dB, so with 4 pixels per dB it is drawn 123 pixels below plotTop.
    const double s = spectrum->bar(0).height() / 100.0;
    const QColor ch3 = channelColor(2);
    for (int j : {120, 300}) {
        const int x = spectrum->sweepX(j);
        const int y = spectrum->plotTop() + int(-curve.points[j] * s);
        // The reference colour comes from the same column, 12 pixels below the curve, so the tint
        // is judged against the plot as drawn there.
        const QRgb plot = image.pixel(x, y + 12);
        bool onCurve = false;
        // The row above was truncated to a whole pixel, so the line may lie one row off. The check
        // 12 pixels higher shows that the tint belongs to the line and not to the whole column.
        for (int dy = -1; dy <= 1; ++dy)
            onCurve = onCurve || isTintedWith(image.pixel(x, y + dy), ch3.rgb(), plot);
        QVERIFY2(onCurve, qPrintable(QString::number(j)));
        QVERIFY(!isTintedWith(image.pixel(x, y - 12), ch3.rgb(), plot));
    }

    // Exported, the imported curve reads back as it was.
    const QString path = m_dir.filePath(QStringLiteral("again.txt"));
    QVERIFY(formatactions::exportMeasurementTo(*m_rig->data, path, measurementfile::Format::Text));
    const measurementfile::Curve back = measurementfile::parse(readAll(path));
    QCOMPARE(back.points.size(), SweepCurve::PointCount);
    QVERIFY(qAbs(back.points[200].db - curve.points[200]) <= 0.0005);

    // Exit leaves the file's name off; a sweep of the channel replaces the import.
    page->scanPanel()->controlBox()->setMode(WaveControlBox::LiveSpectrum);
    QVERIFY(!spectrum->caption()->isVisible());
    Batch half;
    half.fill(0.5f);
    sweep(2, {half});
    QCOMPARE(dm.sweepSource(2), QString());
    // With no calibration set and the import gone, the result equals the device's own curve. The
    // import had -40 dB at this point, so the bound of -5 dB below can't be met by a leftover of
    // it.
    QCOMPARE(dm.sweepResult(2).points[0], m_rig->device->sweepCurve(2).points[0]);
    QVERIFY(dm.sweepResult(2).points[0] > -5.0);
}

void TestMeasurementFiles::refusedMeasurementLeavesTheCurve_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("a filter list") << readAll(formatData("room_eq_generic.txt")).toUtf8()
                                   << "bad.txt is not a measurement: no rows of frequency and level were found.";
    // The one row lies in range and is readable, so it is refused for the number of points and not
    // for its form.
    QTest::newRow("one point") << QByteArray("* one reading\n1000, -20.0, 0.0\n")
                               << "bad.txt has too few points between 20 Hz and 20 kHz to stand for a sweep.";
    // Three readable rows, all at 5 to 15 Hz: only points inside the range count, so the message
    // is the same as for a single point.
    QTest::newRow("below 20 Hz") << QByteArray("5 -20 0\n10 -21 0\n15 -22 0\n")
                                 << "bad.txt has too few points between 20 Hz and 20 kHz to stand for a sweep.";
}

void TestMeasurementFiles::refusedMeasurementLeavesTheCurve()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, message);
    DataManager& dm = *m_rig->data;
    dm.setSelectedChannel(m_rig->ch(0));
    const SweepCurve before = dm.sweepResult(0);
    // Checks that a refused file doesn't announce an import to those listening to the model.
    QSignalSpy imported(&dm, &DataManager::sweepImported);
    QVERIFY(!formatactions::importMeasurementFrom(*m_rig->data, write(QStringLiteral("bad.txt"), text)));
    QVERIFY(MsgBox::instance());
    QCOMPARE(MsgBox::instance()->text(), message);
    QCOMPARE(imported.count(), 0);
    QCOMPARE(dm.sweepSource(0), QString());
    QCOMPARE(dm.sweepResult(0).points, before.points);
}

// The star file's value at 20 Hz is interpolated over log frequency: log10(20/10) = 0.301 of two
// decades is 0.15 of the way along a 4 dB rise from -4 dB, giving about -3.40 dB. Beyond the last
// row the correction stays at that row's value, 2 dB here.
void TestMeasurementFiles::calibrationTakenOff_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("at20");      // the file's correction at 20 Hz and at 20 kHz
    QTest::addColumn<double>("at20k");
    // 20 Hz lies a tenth of a log-decade-pair past 10 Hz; 20 kHz beyond the last row.
    QTest::newRow("star line") << "mic_star.txt" << -4.0 + 4.0 * std::log10(2.0) / 2.0 << 2.0;
    QTest::newRow("Sens Factor") << "mic_sensfactor.txt" << -2.1 << 3.0;
}

void TestMeasurementFiles::calibrationTakenOff()
{
    QFETCH(QString, name);
    QFETCH(double, at20);
    QFETCH(double, at20k);
    DataManager& dm = *m_rig->data;
    Batch half;
    half.fill(0.5f);
    // The sweep is taken before the calibration is set, so the test covers correcting a curve that
    // is already there.
    sweep(1, {half});
    const SweepCurve raw = m_rig->device->sweepCurve(1);
    std::unique_ptr<RATInfoPage> page = showPage();
    QVERIFY(page);
    FreqSpectrumBox* spectrum = page->scanPanel()->spectrumBox();
    QVERIFY(!spectrum->caption()->isVisible());

    const QString path = formatData(name.toLatin1().constData());
    QVERIFY(formatactions::setCalibrationFrom(*m_rig->data, *m_config, path));
    QVERIFY(!MsgBox::instance());
    // The setting keeps the full path, while the model and the caption give the file name only.
    QCOMPARE(m_config->calibrationSetting(), path);
    QCOMPARE(dm.calibrationName(), name);
    QVERIFY(spectrum->caption()->isVisible());
    QCOMPARE(spectrum->caption()->text(), QStringLiteral("Microphone calibration: %1").arg(name));

    // The sweep: each measured point less the correction at its frequency; the points never
    // measured stay so.
    const SweepCurve corrected = dm.sweepResult(1);
    // The correction is subtracted, so a negative one raises the level: -3.40 dB at 20 Hz lifts
    // the first point by 3.40 dB.
    QVERIFY(qAbs(corrected.points[0] - (raw.points[0] - at20)) < 1e-9);
    QVERIFY(qAbs(corrected.points[399] - (raw.points[399] - at20k)) < 1e-9);
    // Point 200 got no answer in the sweep. Its marker value must come through unshifted, or it
    // would pass for a measured level.
    QCOMPARE(corrected.points[200], SweepCurve::Unmeasured);

    // The live bars: every level less the correction at its frequency.
    Levels levels;
    levels.fill(128);
    m_rig->backend.withProcessor([&](VirtualProcessor& p) { p.measureScript().setMicLevels(levels); });
    dm.startMicReading();
    // 128 of 255 is about 50.196 percent. The round trip through float gives the same rounding as
    // the device's value, which the wait below compares exactly.
    const double level = double(float(128 / 255.0 * 100.0));
    QVERIFY(waitUntil([&] { return m_rig->device->micSpectrum().value(63, -1.0) == level; }, ModelRig::WaitMs));
    // The device having the levels doesn't mean that the spectrum box has taken them in, so its
    // history is waited for separately.
    QVERIFY(waitUntil([&] { return spectrum->historySize() > 0; }, ModelRig::WaitMs));
    dm.stopMicReading();
    const measurementfile::Calibration calibration = measurementfile::parseCalibration(readAll(path));
    const QVector<double> shown = spectrum->averaged();
    for (int i = 0; i < FreqSpectrumBox::BarCount; ++i)
        QVERIFY2(qAbs(shown[i] - (level - calibration.at(DataManager::micPointFrequency(i)))) < 1e-9, qPrintable(QString::number(i)));
    // The loop takes its expected values from the program's own parser. This check sets the first
    // bar against the hand-computed correction, with some tolerance because that bar need not sit
    // at exactly 20 Hz.
    QVERIFY(qAbs(shown[0] - (level - at20)) < 0.2);

    // "None": the raw curve again, no name, nothing remembered.
    QVERIFY(formatactions::setCalibrationFrom(*m_rig->data, *m_config, QString()));
    // The correction is applied to what sweepResult returns and not worked into the measured
    // sweep, so taking it off gives back exactly the raw points.
    QCOMPARE(dm.sweepResult(1).points, raw.points);
    QCOMPARE(m_config->calibrationSetting(), QString());
    QVERIFY(!spectrum->caption()->isVisible());
}

void TestMeasurementFiles::unreadableCalibrationKeepsTheOneBefore()
{
    DataManager& dm = *m_rig->data;
    const QString good = formatData("mic_star.txt");
    QVERIFY(formatactions::setCalibrationFrom(*m_rig->data, *m_config, good));
    const SweepCurve before = dm.sweepResult(1);

    const QString missing = m_dir.filePath(QStringLiteral("gone.cal"));
    // This file opens and reads well but has no rows of numbers, so it takes a different refusal
    // from the missing one.
    const QString notOne = write(QStringLiteral("notes.cal"), "Microphone bought in May\nkeep dry\n");
    const QList<QPair<QString, QString>> cases = {
        {missing, QStringLiteral("%1 cannot be read.").arg(QDir::toNativeSeparators(missing))},
        {notOne, QStringLiteral("notes.cal is not a microphone calibration: no rows of frequency and dB were found.")},
    };
    for (const auto& [path, message] : cases) {
        QVERIFY(!formatactions::setCalibrationFrom(*m_rig->data, *m_config, path));
        QVERIFY(MsgBox::instance());
        QCOMPARE(MsgBox::instance()->text(), message);
        // The box is closed within the loop so that the next pass finds its own box and not this
        // one.
        MsgBox::instance()->dialog()->done(1);
        QTRY_VERIFY(!MsgBox::instance());
        // After each refusal the name, the remembered path and the corrected curve must all still
        // be those of the good file.
        QCOMPARE(dm.calibrationName(), QStringLiteral("mic_star.txt"));
        QCOMPARE(m_config->calibrationSetting(), good);
        QCOMPARE(dm.sweepResult(1).points, before.points);
    }
    // An empty path takes the calibration off, which leaves the shared m_config clear.
    QVERIFY(formatactions::setCalibrationFrom(*m_rig->data, *m_config, QString()));
}

TUVO_ISOLATED_TEST_MAIN(TestMeasurementFiles)

#include "tst_measurementfiles.moc"
