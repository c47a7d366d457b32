/*
 * Builds synthetic rooms with known peaks, dips and nulls, sweeps them through a channel's bands
 * and crossovers, and judges what autoeq::fit() makes of the sweep. speakerDb() is the room alone,
 * sweep() adds the channel's response, and applied() puts the fitted bands into the channel so
 * that the same room can be swept again. That second sweep is held against fixed bounds and
 * against the fit's own prediction. Other tests cover the target curves, the default range and the
 * comparison with plainFit().
 */
#include "dsp/AutoEq.h"
#include "dsp/BandCentres.h"
#include "dsp/ExactResponse.h"
#include "dsp/FilterDesign.h"
#include "dsp/MeasurementPoints.h"

#include <QtTest>

#include <cmath>

// The equalisation fit against small rooms built from known features: how close it gets, that
// it never leaves the processor's limits, that it leaves a cancellation alone, and that it
// gives the same bands every time.
class TestAutoEq : public QObject
{
    Q_OBJECT

private slots:
    void fitsRooms_data();
    void fitsRooms();
    void graphicModeMovesGainsOnly();
    void sameMeasurementSameBands();
    void targets_data();
    void targets();
    void rangeFromCrossovers();
    void beatsThePlainFit();
};

namespace {

// One peaking filter of the room: a positive db is a peak, a negative one a dip, and a higher q
// makes it narrower.
struct Feature {
    double hz;
    double db;
    double q;
};

// A room: a speaker with cabin gain, a tilt and some resonances, heard through the channel's
// present bands and crossovers.
struct Room {
    double cabinDb = 0.0;                 // added below about 80 Hz
    double tiltDbPerDecade = 0.0;         // from 1 kHz up
    QVector<Feature> features;            // peaks, dips and the null
    response::Elements channel{};         // as the measurement is taken
};

// Codes lie 0.013 apart, starting at 0.70710677; t = 2 gives about 0.7331.
float familyCode(int t) { return float(t * 0.013 + 0.70710677); }

response::Elements flatChannel()
{
    response::Elements e{};
    for (int j = 0; j < response::EqBandCount; ++j)
        e[size_t(j)] = {0.0, 4.32, response::BandCentresHz[size_t(j)], 1.0};
    // The last value is the order, and 0 leaves the crossover off. The corners still sit at the
    // ends of the audible range.
    e[response::HighPass] = {0.0, familyCode(0), 20, 0.0};
    e[response::LowPass] = {0.0, familyCode(0), 20000, 0.0};
    return e;
}

// A corner of 0 keeps that crossover off. Order 4 goes with a slope of -24 dB, 6 dB for each
// order.
response::Elements withCrossovers(int hp, int lp)
{
    response::Elements e = flatChannel();
    if (hp > 0)
        e[response::HighPass] = {-24.0, familyCode(2), hp, 4.0};
    if (lp > 0)
        e[response::LowPass] = {-24.0, familyCode(2), lp, 4.0};
    return e;
}

double speakerDb(const Room& room, double f)
{
    // The cabin gain falls to half at 80 Hz: with 6 dB it adds 3 dB there and 6 / (1 + 4) = 1.2 dB
    // at 160 Hz.
    double db = room.cabinDb / (1.0 + std::pow(f / 80.0, 2.0));
    if (f > 1000.0)
        db += room.tiltDbPerDecade * std::log10(f / 1000.0);
    for (const Feature& x : room.features)
        db += dsp::magnitudeDb(dsp::peaking(x.db, x.hz, x.q).at(f));
    // Shifts the whole curve to an arbitrary level. The fit has to take the level out itself, or a
    // flat target at 0 dB would leave an error of about 60 dB.
    return db - 60.0;
}

// The channel is passed apart from the room, whose own channel is ignored here, so one room can be
// swept before and after the fit. Responses in series multiply, hence their dB values add.
autoeq::Measurement sweep(const Room& room, const response::Elements& channel)
{
    autoeq::Measurement m;
    for (int j = 0; j < measure::SweepPointCount; ++j) {
        const double f = measure::sweepPointFrequency(j);
        m.hz.push_back(f);
        m.db.push_back(speakerDb(room, f) + dsp::magnitudeDb(dsp::channelResponse(channel, f)));
    }
    return m;
}

// The fitted bands replace the old ones rather than adding to them; the crossovers stay. The
// channel is a copy, so the caller's room is unchanged.
response::Elements applied(response::Elements channel, const autoeq::Bands& bands)
{
    for (int b = 0; b < autoeq::BandCount; ++b)
        channel[size_t(b)] = {bands[size_t(b)].gainDb, bands[size_t(b)].q, bands[size_t(b)].hz, 1.0};
    return channel;
}

Room midWoofer()
{
    Room r;
    r.channel = withCrossovers(80, 3000);
    r.cabinDb = 6.0;
    // The narrow -22 dB feature at 700 Hz is the null that the fit must not try to fill.
    r.features = {{150, 8, 4}, {400, -6, 3}, {1200, 5, 5}, {700, -22, 14}};
    return r;
}

Room fullRange()
{
    Room r;
    r.channel = flatChannel();
    r.cabinDb = 9.0;
    r.tiltDbPerDecade = 4.0;
    r.features = {{45, 6, 5}, {230, -7, 2.5}, {560, 9, 6}, {2200, -5, 2}, {3300, -18, 12}, {6000, 6, 3}, {11000, -4, 1.5}};
    return r;
}

Room tweeter()
{
    Room r;
    r.channel = withCrossovers(3500, 0);
    r.tiltDbPerDecade = -6.0;
    r.features = {{5000, 6, 4}, {9000, -7, 3}, {14000, 4, 2}};
    return r;
}

Room subwoofer()
{
    Room r;
    r.channel = withCrossovers(0, 90);
    r.cabinDb = 12.0;
    r.features = {{45, 8, 6}, {70, -5, 4}};
    return r;
}

// A room measured through bands an earlier tune left: the fit takes them out first.
Room alreadyEqualised()
{
    Room r = midWoofer();
    r.channel[10] = {-4.0, 2.0, 200, 1.0};
    r.channel[18] = {3.0, 1.5, 1250, 1.0};
    return r;
}

} // namespace

// Lets a Room travel through a data column. The macro specialises a Qt template, so it stands
// outside the unnamed namespace, and ahead of the first use of the column.
Q_DECLARE_METATYPE(Room)

void TestAutoEq::fitsRooms_data()
{
    QTest::addColumn<Room>("room");
    QTest::addColumn<double>("maxBoost");
    QTest::addColumn<double>("nullHz");   // 0: the room has none in range
    QTest::addColumn<double>("rmsBound");
    QTest::newRow("mid woofer") << midWoofer() << 6.0 << 700.0 << 1.0;
    QTest::newRow("full range") << fullRange() << 6.0 << 3300.0 << 1.0;
    // A 7 dB dip at 230 Hz that 3 dB of boost cannot fill.
    QTest::newRow("full range, 3 dB boost") << fullRange() << 3.0 << 3300.0 << 1.5;
    QTest::newRow("tweeter") << tweeter() << 6.0 << 0.0 << 1.0;
    QTest::newRow("subwoofer") << subwoofer() << 6.0 << 0.0 << 1.0;
    QTest::newRow("already equalised") << alreadyEqualised() << 6.0 << 700.0 << 1.0;
}

void TestAutoEq::fitsRooms()
{
    QFETCH(Room, room);
    QFETCH(double, maxBoost);
    QFETCH(double, nullHz);
    QFETCH(double, rmsBound);

    autoeq::Settings settings = autoeq::defaultSettings(room.channel);
    settings.maxBoostDb = maxBoost;
    const autoeq::Measurement before = sweep(room, room.channel);
    const autoeq::Result r = autoeq::fit(before, room.channel, eqtarget::flat(), settings);

    // Limits: every band inside the processor's ranges, boosting no more than allowed, and the
    // bands in use inside the correction range.
    for (const autoeq::Band& b : r.bands) {
        QVERIFY2(b.gainDb >= -18.0 && b.gainDb <= maxBoost, qPrintable(QString::number(b.gainDb)));
        QVERIFY2(b.q >= 0.7 && b.q <= 9.0, qPrintable(QString::number(b.q)));
        // A band with zero gain changes nothing, so only the others must stay in the correction
        // range. With crossovers at 80 and 3000 Hz they may lie from 79.5 to 3000.5 Hz.
        QVERIFY(b.hz >= 20 && b.hz <= 20000);
        if (b.gainDb != 0.0)
            QVERIFY2(b.hz >= settings.fromHz - 0.5 && b.hz <= settings.toHz + 0.5, qPrintable(QString::number(b.hz)));
    }
    // Overlapping bands add up, so the sum needs its own check: two bands of 4 dB on one spot pass
    // the limit of 6 one by one but reach 8 together. The 2000 points run evenly in octaves from
    // 20 to 20000 Hz, about 200 to the octave.
    for (int j = 0; j < 2000; ++j) {
        const double f = 20.0 * std::pow(1000.0, j / 1999.0);
        QVERIFY2(autoeq::bandsDb(r.bands, f) <= maxBoost + 1e-6, qPrintable(QString::number(f)));
    }

    // The cancellation is found and left alone.
    if (nullHz > 0.0) {
        // Exactly one: the full range room also has ordinary dips of -7 and -5 dB, which must not
        // be reported as cancellations.
        QCOMPARE(r.dips.size(), size_t(1));
        // Within a twelfth of an octave, which for 700 Hz means about 661 to 742 Hz.
        QVERIFY(std::abs(std::log2(r.dips.front().hz / nullHz)) < 1.0 / 12.0);
        // A cut at the null is accepted; only a boost there fails.
        QVERIFY2(autoeq::bandsDb(r.bands, nullHz) <= 1e-6, qPrintable(QString::number(autoeq::bandsDb(r.bands, nullHz))));
    } else {
        QVERIFY(r.dips.empty());
    }

    // Measured again with the bands in place, the room is close to the target, as predicted.
    const autoeq::Residual after = autoeq::residual(sweep(room, applied(room.channel, r.bands)), room.channel, eqtarget::flat(), settings, r.dips);
    // Logged ahead of the bounds, so a failing row still shows its figures.
    qInfo("%s: rms %.2f -> %.2f dB (predicted %.2f), largest %.2f dB at %.0f Hz, %d bands", QTest::currentDataTag(),
          r.before.rmsDb, after.rmsDb, r.after.rmsDb, after.maxDb, after.maxAtHz, r.bandsUsed);
    QVERIFY2(after.rmsDb < rmsBound, qPrintable(QString::number(after.rmsDb)));
    // This matters where the room was good to begin with: starting from 1.6 dB, a result of 0.9
    // meets a bound of 1.0 but not the half, 0.8.
    QVERIFY(after.rmsDb < 0.5 * r.before.rmsDb);
    QVERIFY(std::abs(after.rmsDb - r.after.rmsDb) < 0.1);
}

void TestAutoEq::graphicModeMovesGainsOnly()
{
    const Room room = fullRange();
    autoeq::Settings settings = autoeq::defaultSettings(room.channel);
    settings.graphic = true;
    const autoeq::Result r = autoeq::fit(sweep(room, room.channel), room.channel, eqtarget::flat(), settings);
    int moved = 0;
    for (int b = 0; b < autoeq::BandCount; ++b) {
        QCOMPARE(r.bands[size_t(b)].hz, room.channel[size_t(b)].frequency);
        QCOMPARE(r.bands[size_t(b)].q, room.channel[size_t(b)].q);
        moved += r.bands[size_t(b)].gainDb != 0.0;
    }
    // With frequency and Q fixed, a band cannot move onto a resonance, so the improvement asked
    // for is smaller than in fitsRooms(): 0.7 of the starting error instead of 0.5.
    QVERIFY(moved > 10);
    QVERIFY(r.after.rmsDb < 0.7 * r.before.rmsDb);
}

void TestAutoEq::sameMeasurementSameBands()
{
    const Room room = fullRange();
    const autoeq::Settings settings = autoeq::defaultSettings(room.channel);
    // The sweep is computed afresh for each fit, so the two runs share no measurement object. The
    // car target also takes the fit beyond the flat one.
    const autoeq::Result a = autoeq::fit(sweep(room, room.channel), room.channel, eqtarget::car(), settings);
    const autoeq::Result b = autoeq::fit(sweep(room, room.channel), room.channel, eqtarget::car(), settings);
    for (int i = 0; i < autoeq::BandCount; ++i) {
        QCOMPARE(a.bands[size_t(i)].hz, b.bands[size_t(i)].hz);
        QCOMPARE(a.bands[size_t(i)].gainDb, b.bands[size_t(i)].gainDb);
        QCOMPARE(a.bands[size_t(i)].q, b.bands[size_t(i)].q);
    }
}

void TestAutoEq::targets_data()
{
    QTest::addColumn<double>("hz");
    QTest::addColumn<double>("car");
    QTest::addColumn<double>("carSoft");   // +3 dB bass, -2 dB at 20 kHz
    QTest::addColumn<double>("file");
    QTest::newRow("30 Hz") << 30.0 << 6.0 << 3.0 << 2.0;
    QTest::newRow("60 Hz") << 60.0 << 6.0 << 3.0 << 2.0;
    QTest::newRow("109.5 Hz, halfway down") << std::sqrt(60.0 * 200.0) << 3.0 << 1.5 << 2.0;
    QTest::newRow("1 kHz") << 1000.0 << 0.0 << 0.0 << 0.5;
    // At 10 kHz the curve has made three quarters of its fall to 20 kHz: -3 of -4 dB, or -1.5 of
    // -2 for the softer one.
    QTest::newRow("10 kHz") << 10000.0 << -3.0 << -1.5 << -1.0;
    QTest::newRow("20 kHz") << 20000.0 << -4.0 << -2.0 << -1.0;
}

void TestAutoEq::targets()
{
    QFETCH(double, hz);
    QFETCH(double, car);
    QFETCH(double, carSoft);
    QFETCH(double, file);
    // QCOMPARE leaves no tolerance beside 0.0, so the flat target must be exactly zero.
    QCOMPARE(eqtarget::flat().at(hz), 0.0);
    QVERIFY(std::abs(eqtarget::car().at(hz) - car) < 1e-9);
    QVERIFY(std::abs(eqtarget::car(3.0, 2.0).at(hz) - carSoft) < 1e-9);
    // A house curve: comments of both kinds, then frequency and dB.
    const eqtarget::Parsed parsed = eqtarget::parse(QStringLiteral("* my house curve\n# more\n100 2\n1000\t0.5\n4000, -1\n"),
                                                    QStringLiteral("house.txt"));
    // The three points are separated by a space, a tab and a comma, and all these forms must
    // parse.
    QVERIFY(parsed.error.isEmpty());
    QCOMPARE(parsed.target.name, QStringLiteral("house.txt"));
    // Beyond its first and last points the curve holds their values. Between points it is not
    // compared, so the 2.0 in the 109.5 Hz row goes unused.
    if (hz <= 100.0 || hz >= 4000.0 || hz == 1000.0)
        QVERIFY(std::abs(parsed.target.at(hz) - file) < 1e-9);
    // A file with comments alone must give an error, not pass as a flat target.
    QVERIFY(!eqtarget::parse(QStringLiteral("* nothing here\n"), QStringLiteral("empty.txt")).error.isEmpty());
}

void TestAutoEq::rangeFromCrossovers()
{
    autoeq::Settings s = autoeq::defaultSettings(withCrossovers(80, 3000));
    QCOMPARE(s.fromHz, 80.0);
    QCOMPARE(s.toHz, 3000.0);
    // With the high-pass off, the range starts at 20 Hz; the low-pass still sets its upper end.
    s = autoeq::defaultSettings(withCrossovers(0, 90));
    QCOMPARE(s.fromHz, 20.0);
    QCOMPARE(s.toHz, 90.0);
    s = autoeq::defaultSettings(flatChannel());
    QCOMPARE(s.fromHz, 20.0);
    QCOMPARE(s.toHz, 20000.0);
    QCOMPARE(s.maxBoostDb, 6.0);
    QCOMPARE(s.smoothing, 6.0);
}

void TestAutoEq::beatsThePlainFit()
{
    for (const Room& room : {midWoofer(), fullRange(), tweeter()}) {
        const autoeq::Settings settings = autoeq::defaultSettings(room.channel);
        const autoeq::Measurement m = sweep(room, room.channel);
        const autoeq::Result fitted = autoeq::fit(m, room.channel, eqtarget::flat(), settings);
        const autoeq::Result plain = autoeq::plainFit(m, room.channel, eqtarget::flat(), settings);
        // Both fits get the same sweep and settings, and each room must improve on its own: an
        // average would let one good room hide a bad one.
        QVERIFY2(fitted.after.rmsDb < plain.after.rmsDb, qPrintable(QStringLiteral("%1 vs %2").arg(fitted.after.rmsDb).arg(plain.after.rmsDb)));
    }
}

QTEST_GUILESS_MAIN(TestAutoEq)
#include "tst_autoeq.moc"
