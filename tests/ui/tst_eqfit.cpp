// Equalising a channel from its sweep, through the virtual processor's room: the measurement
// and its microphone positions, the fitted bands on the wire as one undo step, and the panel
// the installer works in (Fit, Apply, Measure again).
#include "common/IsolatedAppMain.h"
#include "common/ModelRig.h"
#include "common/ReactingDeviceUi.h"
#include "eq/EQDisplayPanel.h"
#include "model/ConfigManger.h"
#include "model/history/EditHistory.h"
#include "ui/measure/EqFitBox.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <cmath>

namespace {

constexpr int Outputs = 6;
constexpr int Chn = 1;         // CH2
constexpr int Linked = 3;      // CH4
constexpr int MidRange = 5;    // FL MR

QByteArray blockBytes(const DspConfig& cfg)
{
    return QByteArray(reinterpret_cast<const char*>(&cfg.block()), sizeof(layout::DspConfigBlock));
}

// Takes the first 16 bytes of a band, four values of four bytes each. It relies on those fields
// standing first and without gaps, so a change to the head of FilterBand has to be followed here
// and in the undo check below that uses the same length.
QByteArray bandBytes(const layout::FilterBand& b)
{
    return QByteArray(reinterpret_cast<const char*>(&b), 16);   // order, frequency, gain, q
}

} // namespace

class TestEqFit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase()
    {
        m_config.reset();
        m_rig.reset();
        m_ui.reset();
    }

    void positionsArePowerAveraged();
    void fittedBandsGoOutAsOneUndoStep();
    void measurementIsDrawnAroundZero();
    void anImportedCurveIsTheMeasurement();
    void panelFitsAppliesAndMeasuresAgain();
    void panelWithoutMeasurementOffersOnlyASweep();

private:
    std::unique_ptr<ReactingDeviceUi> m_ui;
    std::unique_ptr<ModelRig> m_rig;
    std::unique_ptr<ConfigManger> m_config;
};

void TestEqFit::initTestCase()
{
    registerLinkMetaTypes();
    m_ui = std::make_unique<ReactingDeviceUi>();
    m_rig = std::make_unique<ModelRig>(4, Outputs, true);
    QVERIFY(m_rig->waitLoaded());
    m_config = std::make_unique<ConfigManger>();
}

// Runs before each test and gives it the same start: speaker roles and outputs set, no measurement
// on either channel, one channel selected for equalising. The rig itself is shared, so what a test
// leaves in it has to be undone here.
void TestEqFit::init()
{
    QVERIFY(m_rig->reset());
    // A mid-range speaker on CH2 and CH4, in the tool's image and in the processor alike.
    for (int c : {Chn, Linked}) {
        m_rig->image().setSpeakerRole(c, MidRange, 0);
        m_rig->image().block().channels[c].outputOn = 1.0f;
    }
    const UCharBuffer image = m_rig->image().bytes();
    // The processor takes the whole image directly, not through commands, so both sides hold the
    // same bytes before a test sends anything.
    m_rig->backend.withProcessor([&image](VirtualProcessor& p) { QVERIFY(p.config().assign(image)); });
    m_rig->data->clearMeasurement(Chn);
    m_rig->data->clearMeasurement(Linked);
    m_rig->data->setEqChannels({m_rig->ch(Chn)});
    // Last, so that a test finds just the reports it caused itself.
    m_rig->backend.recorder().clear();
}

// The first sweep makes one position and addMeasurementPosition() appends a second; both results
// are read straight after the call, so the sweeps have to be finished when the calls return.
void TestEqFit::positionsArePowerAveraged()
{
    DataManager& dm = *m_rig->data;
    QSignalSpy changed(&dm, &DataManager::measurementChanged);
    QVERIFY(dm.startFreqSweep(Chn));
    QCOMPARE(dm.measurement(Chn).positions.size(), 1);
    QVERIFY(dm.addMeasurementPosition(Chn));
    const ChannelMeasurement m = dm.measurement(Chn);
    QCOMPARE(m.positions.size(), 2);
    QVERIFY(m.source.isEmpty());
    QVERIFY(changed.count() >= 2);

    // Below 1 kHz the positions agree; above it each has its own ripple, and the average is
    // their mean power.
    const SweepCurve avg = m.average();
    QCOMPARE(avg.received, SweepCurve::PointCount);
    int differing = 0;
    for (int j = 0; j < SweepCurve::PointCount; ++j) {
        const double a = m.positions[0].points[j];
        const double b = m.positions[1].points[j];
        // Decibels are turned into power, averaged and turned back. For -20 dB and -30 dB that is
        // (0.01 + 0.001) / 2 = 0.0055, or about -22.6 dB, where averaging the decibel figures
        // would give -25.
        const double mean = 10.0 * std::log10((std::pow(10.0, a / 10.0) + std::pow(10.0, b / 10.0)) / 2.0);
        QVERIFY2(std::abs(avg.points[j] - mean) < 1e-9, qPrintable(QString::number(j)));
        if (SweepCurve::frequency(j) < 900.0)
            QCOMPARE(a, b);
        differing += a != b;
    }
    // Counts the points where the positions differ. Were the two curves equal, their mean would
    // equal either one and the check above would pass without averaging anything.
    QVERIFY(differing > 50);

    dm.clearMeasurement(Chn);
    QVERIFY(dm.measurement(Chn).isEmpty());
}

void TestEqFit::fittedBandsGoOutAsOneUndoStep()
{
    DataManager& dm = *m_rig->data;
    QVERIFY(dm.startFreqSweep(Chn));
    // A copy taken after the sweep and before the fit is applied, so it is the exact state undo
    // has to bring back.
    const DspConfig before = m_rig->image();
    const autoeq::Result fit = autoeq::fit(dm.measurement(Chn).points(), dm.channelElements(Chn), eqtarget::flat(),
                                           dm.fitSettings(Chn));
    QVERIFY(fit.bandsUsed >= 5);
    QVERIFY(fit.after.rmsDb < fit.before.rmsDb / 2.0);
    // Created after the sweep, so that applying the bands is the one edit made while it exists,
    // and before the bands are applied, or there would be no step to undo.
    EditHistory history(&dm);
    m_rig->backend.recorder().clear();
    QVERIFY(dm.applyFittedBands({Chn}, fit.bands));

    // Every band that changed goes out once, as the fit has it; the image holds the fit.
    const QList<RecordedReport> sent = m_rig->sent(CmdSetEqBand);
    QVERIFY(!sent.isEmpty());
    QSet<int> bands;
    for (const RecordedReport& r : sent) {
        const auto rec = r.as<wire::BandRecord>();
        QCOMPARE(int(rec.channel), Chn);
        QVERIFY(!bands.contains(int(rec.band)));
        bands << int(rec.band);
        const autoeq::Band& want = fit.bands[rec.band];
        QCOMPARE(rec.frequency, float(want.hz));
        QCOMPARE(rec.gain, float(want.gainDb));
        QCOMPARE(rec.q, float(want.q));
    }
    // Goes over every band, also those no record was sent for: these must already have had the
    // fitted gain and frequency.
    for (int b = 0; b < autoeq::BandCount; ++b) {
        QCOMPARE(m_rig->image().band(Chn, b).gain, float(fit.bands[size_t(b)].gainDb));
        QCOMPARE(m_rig->image().band(Chn, b).frequency, float(fit.bands[size_t(b)].hz));
    }
    QCOMPARE(blockBytes(m_rig->image()).size(), blockBytes(before).size());

    // One step; undone, every band's old bytes go back out and the image is as before.
    history.flush();
    // Counted after flush(), so that edits still being gathered are in the history as well.
    QCOMPARE(history.count(), 1);
    QVERIFY2(history.undoText().contains(QStringLiteral("CH2 equaliser fitted to the measurement")), qPrintable(history.undoText()));
    m_rig->backend.recorder().clear();
    history.undo();
    QVERIFY(m_rig->drain());
    QCOMPARE(blockBytes(m_rig->image()), blockBytes(before));
    QSet<int> restored;
    for (const RecordedReport& r : m_rig->sent(CmdSetEqBand)) {
        const auto rec = r.as<wire::BandRecord>();
        if (rec.channel != Chn)
            continue;
        restored << int(rec.band);
        // Sixteen bytes from the record's order field onwards are held against the same span of
        // the old band, which needs both structures to keep the four fields in the same sequence.
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(&rec.order), 16), bandBytes(before.band(Chn, rec.band)));
    }
    // Undo has to touch exactly the bands the fit changed, no more and no fewer.
    QCOMPARE(restored, bands);
}

void TestEqFit::measurementIsDrawnAroundZero()
{
    DataManager& dm = *m_rig->data;
    QVERIFY(dm.measurementCurve(Chn).isEmpty());
    QVERIFY(dm.startFreqSweep(Chn));
    const QVector<QPointF> curve = dm.measurementCurve(Chn);
    QCOMPARE(curve.size(), SweepCurve::PointCount);
    const autoeq::Settings range = dm.fitSettings(Chn);
    double sum = 0.0;
    int n = 0;
    for (const QPointF& p : curve) {
        // Just the range the fit works in counts for the zero line; the mean over the whole curve
        // may be something else.
        if (p.x() >= range.fromHz && p.x() <= range.toHz) {
            sum += p.y();
            ++n;
        }
    }
    // Rules out a division by zero below and a mean taken over too few points to say anything.
    QVERIFY(n > 100);
    QVERIFY(std::abs(sum / n) < 1e-9);
}

void TestEqFit::anImportedCurveIsTheMeasurement()
{
    DataManager& dm = *m_rig->data;
    QVERIFY(dm.startFreqSweep(Chn));
    // A file's curve covering 100 Hz to 10 kHz only: it replaces the sweep as one position,
    // named after the file, and only its points are drawn.
    SweepCurve file;
    for (int j = 0; j < SweepCurve::PointCount; ++j) {
        const double f = SweepCurve::frequency(j);
        if (f >= 100.0 && f <= 10000.0) {
            file.points[j] = -30.0 + 5.0 * std::sin(j / 20.0);
            // received has to match the number of filled points: the sizes of points() and of the
            // drawn curve are compared with it further down.
            ++file.received;
        }
    }
    file.shown = SweepCurve::PointCount;
    QSignalSpy changed(&dm, &DataManager::measurementChanged);
    dm.setImportedSweep(Chn, file, QStringLiteral("front.frd"));
    QCOMPARE(changed.count(), 1);
    const ChannelMeasurement m = dm.measurement(Chn);
    QCOMPARE(m.positions.size(), 1);
    QCOMPARE(m.source, QStringLiteral("front.frd"));
    QCOMPARE(int(m.points().hz.size()), file.received);
    QCOMPARE(dm.measurementCurve(Chn).size(), file.received);
    EqFitBox box(dm, *m_config, Chn, {Chn});
    QCOMPARE(box.measurementLabel()->text(), QStringLiteral("Measurement read from front.frd."));
    QVERIFY(box.fitButton()->isEnabled());
}

// Walks the panel through its states: a measurement enables Fit, a fit enables Apply, and writing
// the bands enables Measure again. The buttons are clicked in that order, and the result label is
// read directly after each click.
void TestEqFit::panelFitsAppliesAndMeasuresAgain()
{
    DataManager& dm = *m_rig->data;
    QVERIFY(dm.startFreqSweep(Chn));
    EqFitBox box(dm, *m_config, Chn, {Chn, Linked});
    box.show();
    QVERIFY(box.fitButton()->isEnabled());
    QVERIFY(!box.applyButton()->isEnabled());
    QVERIFY(!box.measureAgainButton()->isEnabled());
    QVERIFY(box.display()->isMeasurementShown());
    QVERIFY(box.measurementLabel()->text().startsWith(QStringLiteral("Measurement: 1 microphone position(s)")));

    box.fitButton()->click();
    QVERIFY2(box.resultLabel()->text().contains(QStringLiteral("bands. Predicted: RMS")), qPrintable(box.resultLabel()->text()));
    // The preview is kept in the DataManager, not just in the panel: it names its channel and
    // carries a target and a predicted curve.
    QCOMPARE(dm.fitPreview().channel, Chn);
    QVERIFY(!dm.fitPreview().target.isEmpty());
    QCOMPARE(dm.fitPreview().predicted.size(), SweepCurve::PointCount);
    QVERIFY(box.applyButton()->isEnabled());

    // Into both linked channels when ticked.
    m_rig->backend.recorder().clear();
    box.linkedBox()->setChecked(true);
    box.applyButton()->click();
    QSet<int> channels;
    for (const RecordedReport& r : m_rig->sent(CmdSetEqBand))
        channels << int(r.as<wire::BandRecord>().channel);
    QCOMPARE(channels, (QSet<int>{Chn, Linked}));
    QVERIFY(box.resultLabel()->text().contains(QStringLiteral("Written to CH2+CH4.")));
    QVERIFY(box.measureAgainButton()->isEnabled());

    box.measureAgainButton()->click();
    const QString verdict = box.resultLabel()->text();
    QVERIFY2(verdict.contains(QStringLiteral("Measured again: RMS")), qPrintable(verdict));
    // Works out the residual anew from the second measurement with the panel's own settings and
    // dips, so that it can be held against the residual the fit started from.
    const autoeq::Residual after = autoeq::residual(dm.measurement(Chn).points(), dm.channelElements(Chn),
                                                    eqtarget::flat(), box.settings(), box.fitted().dips);
    QVERIFY(after.rmsDb < box.fitted().before.rmsDb / 2.0);
    // Either verdict is accepted as long as it agrees with the residual worked out here.
    QVERIFY(verdict.contains(after.within() ? QStringLiteral("Within ±1.5 dB.") : QStringLiteral("Not within ±1.5 dB at ")));
}

void TestEqFit::panelWithoutMeasurementOffersOnlyASweep()
{
    EqFitBox box(*m_rig->data, *m_config, Chn, {Chn});
    QCOMPARE(box.measurementLabel()->text(), QStringLiteral("No measurement yet: Add position sweeps the channel."));
    QVERIFY(!box.fitButton()->isEnabled());
    // The panel was given one channel, so there is nothing to link. It is never shown in this
    // test, and isVisible() would be false for each of its children; isHidden() tells whether the
    // box was hidden on purpose.
    QVERIFY(box.linkedBox()->isHidden());
    box.addPositionButton()->click();
    QVERIFY(box.fitButton()->isEnabled());
    QVERIFY(box.measurementLabel()->text().startsWith(QStringLiteral("Measurement: 1 microphone position(s)")));
}

TUVO_ISOLATED_TEST_MAIN(TestEqFit)
#include "tst_eqfit.moc"
