/*
 * Checks the filter maths by reading responses at chosen frequencies and comparing decibels and
 * degrees with outside values. The usual path builds an Element, turns it into a Cascade with
 * elementFilter and evaluates that at one frequency; other tests call crossover directly, read a
 * whole channel through channelResponse, or take outputFactor alone. Functions ending in _data
 * fill rows that Qt Test hands one at a time to the function of the same name, so column names and
 * QFETCH types must agree. The tests share no state, and the reference table is found through the
 * TUVO_TEST_DATA environment variable.
 */
#include "dsp/ExactResponse.h"
#include "dsp/FilterDesign.h"

#include <QFile>
#include <QtTest>

#include <cmath>

using namespace dsp;
using response::Element;
using response::Elements;

// The exact responses of the processor's filters: against a table computed by an independent
// implementation (tools/reference/filter_reference.py), against textbook values, and what a
// crossover pair sums to.
class TestExactResponse : public QObject
{
    Q_OBJECT

private slots:
    void matchesTheReferenceTable();
    void textbookValues_data();
    void textbookValues();
    void cornersOfEachFamily_data();
    void cornersOfEachFamily();
    void oddLinkwitzIsButterworth();
    void elementsThatDoNothing_data();
    void elementsThatDoNothing();
    void linkwitzPairSums_data();
    void linkwitzPairSums();
    void outputStage();
};

// Lets addColumn and QFETCH carry an Element inside a QVariant. The macro must stand at global
// scope, so it cannot move into the namespace below.
Q_DECLARE_METATYPE(response::Element)

namespace {

// Limits for the worst point of the reference table; the other tests carry their own tolerances.
constexpr double TolDb = 0.01;
constexpr double TolDeg = 0.1;
// Family indices as the image carries them.
constexpr int Butterworth = 0, Bessel = 1, Linkwitz = 2;

// A crossover's family travels in the element's q field as this number: index 1 gives about
// 0.7201, index 2 about 0.7331. The cast means q holds the single-precision value widened back to
// double.
float familyCode(int t) { return float(t * 0.013 + 0.70710677); }

Element crossoverElement(int family, int order, int hz)
{
    // Order 4 stores -24, its slope in dB per octave, as the gain and 4.0 in the last field, which
    // is the one that switches the filter off when it is 0.
    return {-6.0 * order, familyCode(family), hz, double(order)};
}

// Every element here is idle: the bands by a gain of 0 dB, the two crossovers by order 0. Tests
// overwrite one element, so whatever the channel then does comes from that element.
Elements flatChannel()
{
    Elements e;
    for (int j = 0; j < response::EqBandCount; ++j)
        e[size_t(j)] = {0.0, 5.8, 20 + 600 * j, 1.0};
    e[response::HighPass] = {0.0, familyCode(0), 20, 0.0};
    e[response::LowPass] = {0.0, familyCode(0), 20000, 0.0};
    return e;
}

double db(const Cascade& c, double hz) { return magnitudeDb(c.at(hz)); }

// The smallest difference of two angles in degrees.
double angleDiff(double a, double b)
{
    // The remainder lies between -180 and 180, so angles either side of the wrap compare as close:
    // 179.9 and -179.9 differ by 359.8, which becomes -0.2 and then 0.2.
    return std::fabs(std::remainder(a - b, 360.0));
}

} // namespace

void TestExactResponse::matchesTheReferenceTable()
{
    QFile file(qEnvironmentVariable("TUVO_TEST_DATA") + QStringLiteral("/filter_reference.csv"));
    QVERIFY2(file.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(file.fileName()));
    const QStringList families = {"butterworth", "bessel", "linkwitz"};

    int rows = 0;
    double worstDb = 0.0, worstDeg = 0.0;
    QString worstDbAt, worstDegAt;
    QSet<QString> crossovers;
    QSet<double> gains, qs;
    file.readLine();   // the column names
    while (!file.atEnd()) {
        const QString line = QString::fromLatin1(file.readLine()).trimmed();
        const QStringList f = line.split(',');
        // The fields are kind, family, order, corner or centre frequency, gain, Q, the frequency
        // to read at, and the expected dB and degrees. Peak rows use gain and Q, crossover rows
        // use family and order.
        QCOMPARE(f.size(), 9);
        const QString kind = f[0];
        const int frequency = f[3].toInt();
        const double hz = f[6].toDouble();
        Element e;
        // Peaks are tried in band slot 0. Crossover rows replace this with their own slot, because
        // the slot number tells elementFilter which kind of filter to build.
        int element = 0;
        if (kind == "peak") {
            e = {f[4].toDouble(), f[5].toDouble(), frequency, 1.0};
            gains.insert(e.gain);
            qs.insert(e.q);
        } else {
            // The position in the families list is used as the family index, so the list must keep
            // the order of the constants above. An unknown name gives -1 and fails on the next
            // line.
            const int family = int(families.indexOf(f[1]));
            QVERIFY2(family >= 0, qPrintable(line));
            e = crossoverElement(family, f[2].toInt(), frequency);
            element = kind == "hp" ? response::HighPass : response::LowPass;
            // Keys such as "hpbessel4" count each combination once, however many frequencies it is
            // read at.
            crossovers.insert(kind + f[1] + f[2]);
        }
        // Through the element's own values, as the display and the command line take them.
        const Complex h = elementFilter(e, element).at(hz);
        const double dDb = std::fabs(magnitudeDb(h) - f[7].toDouble());
        const double dDeg = angleDiff(phaseDeg(h), f[8].toDouble());
        // The worst row is kept instead of stopping at the first bad one, so the summary shows how
        // large the error gets and where.
        if (dDb > worstDb) {
            worstDb = dDb;
            worstDbAt = line;
        }
        if (dDeg > worstDeg) {
            worstDeg = dDeg;
            worstDegAt = line;
        }
        ++rows;
    }
    qInfo("%d reference points; largest difference %.2g dB (%s), %.2g degrees (%s)", rows, worstDb,
          qPrintable(worstDbAt), worstDeg, qPrintable(worstDegAt));
    QVERIFY2(worstDb <= TolDb, qPrintable(worstDbAt));
    QVERIFY2(worstDeg <= TolDeg, qPrintable(worstDegAt));
    // The table covers every family and order of both filters, and the bands' whole range.
    QCOMPARE(crossovers.size(), 2 * 3 * 8);
    QVERIFY(gains.contains(-18.0) && gains.contains(12.0));
    QVERIFY(qs.contains(0.7) && qs.contains(9.0));
    // A shortened table would otherwise pass with few comparisons made.
    QVERIFY(rows > 10000);
}

void TestExactResponse::textbookValues_data()
{
    QTest::addColumn<Element>("e");
    QTest::addColumn<int>("element");
    QTest::addColumn<double>("hz");
    QTest::addColumn<double>("dB");
    QTest::addColumn<double>("tolerance");

    const Element peak{6.0, 2.0, 1000, 1.0};
    // A peak is symmetric about its centre on a log axis, so 500 and 2000 Hz share a value, and so
    // do 750 and 1333 Hz, since 1000 * 1000 / 750 is 1333.
    QTest::newRow("peaking 1 kHz +6 dB Q 2, 500 Hz") << peak << 0 << 500.0 << 0.63 << 0.01;
    QTest::newRow("peaking 1 kHz +6 dB Q 2, 750 Hz") << peak << 0 << 750.0 << 2.55 << 0.01;
    QTest::newRow("peaking 1 kHz +6 dB Q 2, 1333 Hz") << peak << 0 << 1333.0 << 2.55 << 0.01;
    QTest::newRow("peaking 1 kHz +6 dB Q 2, 2000 Hz") << peak << 0 << 2000.0 << 0.63 << 0.01;
    QTest::newRow("peaking 1 kHz +6 dB Q 2, centre") << peak << 0 << 1000.0 << 6.0 << 1e-9;

    const Element lr4 = crossoverElement(Linkwitz, 4, 80);
    // Here the magnitude is 1 / (1 + (80 / f)^4): 40 Hz gives 1/17, or -24.6 dB, and the corner
    // gives 1/2, or -6.02 dB.
    QTest::newRow("HP 80 Hz LR4, 40 Hz") << lr4 << response::HighPass << 40.0 << -24.6 << 0.05;
    QTest::newRow("HP 80 Hz LR4, 80 Hz") << lr4 << response::HighPass << 80.0 << -6.02 << 0.005;
    QTest::newRow("HP 80 Hz LR4, 100 Hz") << lr4 << response::HighPass << 100.0 << -3.0 << 0.05;
    const Element bw4 = crossoverElement(Butterworth, 4, 80);
    // Butterworth takes a square root instead: at 40 Hz 1 / sqrt(1 + 2^8) is -24.1 dB, half a
    // decibel from the Linkwitz value, so the tolerance of 0.05 still tells the families apart.
    QTest::newRow("HP 80 Hz BW4, 40 Hz") << bw4 << response::HighPass << 40.0 << -24.1 << 0.05;
    QTest::newRow("HP 80 Hz BW4, 80 Hz") << bw4 << response::HighPass << 80.0 << -3.01 << 0.005;
    QTest::newRow("HP 80 Hz BW4, 100 Hz") << bw4 << response::HighPass << 100.0 << -0.7 << 0.05;
    // The textbook's -12.3 and -24.1 dB are the analogue filter's. Run at 48 kHz, the
    // bilinear transform squeezes the whole axis above the corner into the band below 24 kHz:
    // an octave above a 3 kHz corner the digital filter is 0.7 dB deeper, two octaves above
    // 3.9 dB deeper.
    const Element bw2 = crossoverElement(Butterworth, 2, 3000);
    QTest::newRow("LP 3 kHz BW2, 3 kHz") << bw2 << response::LowPass << 3000.0 << -3.01 << 0.005;
    // The warped frequency ratio is tan(pi * 6/48) / tan(pi * 3/48) = 2.082, and 10 log10(1 +
    // 2.082^4) = 12.97 dB. At 12 kHz the ratio is 5.027, which gives 28.06 dB.
    QTest::newRow("LP 3 kHz BW2, 6 kHz") << bw2 << response::LowPass << 6000.0 << -12.97 << 0.01;
    QTest::newRow("LP 3 kHz BW2, 12 kHz") << bw2 << response::LowPass << 12000.0 << -28.06 << 0.01;
}

void TestExactResponse::textbookValues()
{
    QFETCH(Element, e);
    QFETCH(int, element);
    QFETCH(double, hz);
    QFETCH(double, dB);
    QFETCH(double, tolerance);
    const double got = db(elementFilter(e, element), hz);
    QVERIFY2(std::fabs(got - dB) <= tolerance, qPrintable(QString::number(got, 'f', 3)));
}

void TestExactResponse::cornersOfEachFamily_data()
{
    QTest::addColumn<int>("family");
    QTest::addColumn<double>("dB");   // at the corner

    // -3.0103 dB is half the power and -6.0206 dB half the amplitude. An even Linkwitz-Riley is
    // two equal Butterworth filters in series, so it loses 3.0103 dB twice at the corner.
    QTest::newRow("Butterworth") << Butterworth << -3.0103;
    QTest::newRow("Bessel") << Bessel << -3.0103;
    QTest::newRow("Linkwitz") << Linkwitz << -6.0206;
}

void TestExactResponse::cornersOfEachFamily()
{
    QFETCH(int, family);
    QFETCH(double, dB);
    for (int order = 1; order <= 8; ++order) {
        // The corners run up to 20 kHz, close to half the 48 kHz rate, where the level is right
        // only if the corner is prewarped for the bilinear transform.
        for (int corner : {20, 80, 1000, 12000, 20000}) {
            // An odd-order Linkwitz is its order's Butterworth.
            const double expected = family == Linkwitz && order % 2 ? -3.0103 : dB;
            for (Pass pass : {Pass::High, Pass::Low}) {
                const double got = db(crossover(pass, Family(family), order, corner), corner);
                QVERIFY2(std::fabs(got - expected) < 1e-3,
                         qPrintable(QString("order %1 at %2 Hz: %3").arg(order).arg(corner).arg(got)));
            }
        }
    }
    // Each order is 6 dB per octave more, far down the stop band.
    for (int order = 1; order <= 8; ++order) {
        const Cascade hp = crossover(Pass::High, Family(family), order, 2000);
        // Both frequencies lie more than five octaves below the corner, where the slope has
        // settled: order 4 must read 24.08 dB between them, within 0.05.
        const double perOctave = db(hp, 50.0) - db(hp, 25.0);
        QVERIFY2(std::fabs(perOctave - 6.0206 * order) < 0.05, qPrintable(QString::number(perOctave)));
    }
}

void TestExactResponse::oddLinkwitzIsButterworth()
{
    // Drawn as the Butterworth of their order, an odd Linkwitz-Riley pair still sums to a flat
    // magnitude whichever way round it is wired: high- and low-pass are a quarter turn apart.
    for (int order : {1, 3, 5, 7}) {
        const Cascade hp = crossover(Pass::High, Family::Linkwitz, order, 1500);
        const Cascade lp = crossover(Pass::Low, Family::Linkwitz, order, 1500);
        for (int i = 0; i <= 60; ++i) {
            const double hz = 20.0 * std::pow(1000.0, i / 60.0);
            // Parts at right angles add by their squares, and the squares of a Butterworth pair
            // sum to 1. That is why sum and difference are both 0 dB.
            QVERIFY(std::fabs(magnitudeDb(hp.at(hz) + lp.at(hz))) < 1e-6);
            QVERIFY(std::fabs(magnitudeDb(hp.at(hz) - lp.at(hz))) < 1e-6);
            // The inner fabs accepts a lead or a lag of 90 degrees, since which one it is depends
            // on the order.
            QVERIFY(std::fabs(std::fabs(phaseDeg(hp.at(hz) / lp.at(hz))) - 90.0) < 1e-6);
        }
    }
    for (int order : {1, 3, 5, 7}) {
        for (double hz : {20.0, 200.0, 1500.0, 9000.0}) {
            const Complex lr = crossover(Pass::Low, Family::Linkwitz, order, 1500).at(hz);
            const Complex bw = crossover(Pass::Low, Family::Butterworth, order, 1500).at(hz);
            // Comparing the complex values covers phase as well as level.
            QVERIFY(std::abs(lr - bw) < 1e-12);
        }
    }
}

void TestExactResponse::elementsThatDoNothing_data()
{
    QTest::addColumn<Element>("e");
    QTest::addColumn<int>("element");

    QTest::newRow("band at 0 dB") << Element{0.0, 4.0, 1000, 1.0} << 3;
    QTest::newRow("band Q 0") << Element{6.0, 0.0, 1000, 1.0} << 3;
    QTest::newRow("band Q not a number") << Element{6.0, qQNaN(), 1000, 1.0} << 3;
    QTest::newRow("band gain not a number") << Element{qQNaN(), 2.0, 1000, 1.0} << 3;
    QTest::newRow("band frequency 0") << Element{6.0, 2.0, 0, 1.0} << 3;
    // 30 kHz lies above 24 kHz, half the 48 kHz rate, where no digital filter can be centred.
    QTest::newRow("band above half the rate") << Element{6.0, 2.0, 30000, 1.0} << 3;
    QTest::newRow("high-pass order 0") << Element{-24.0, familyCode(2), 1000, 0.0} << int(response::HighPass);
    QTest::newRow("low-pass order 0") << Element{-24.0, familyCode(0), 1000, 0.0} << int(response::LowPass);
    QTest::newRow("low-pass order not a number") << Element{-24.0, familyCode(0), 1000, qQNaN()}
                                                 << int(response::LowPass);
    QTest::newRow("high-pass corner 0") << Element{-24.0, familyCode(0), 0, 4.0} << int(response::HighPass);
}

void TestExactResponse::elementsThatDoNothing()
{
    QFETCH(Element, e);
    QFETCH(int, element);
    QVERIFY(elementFilter(e, element).isIdentity());
    Elements channel = flatChannel();
    channel[size_t(element)] = e;
    // The comparison is exact, with no tolerance: an idle element must leave the channel at 1, not
    // merely near it.
    for (double hz : {20.0, 1000.0, 20000.0})
        QCOMPARE(channelResponse(channel, hz), Complex(1.0));
}

void TestExactResponse::linkwitzPairSums_data()
{
    QTest::addColumn<int>("corner");
    QTest::newRow("80 Hz") << 80;
    QTest::newRow("2.5 kHz") << 2500;
}

void TestExactResponse::linkwitzPairSums()
{
    QFETCH(int, corner);
    // A woofer channel with the low-pass, a tweeter channel with the high-pass, both LR4.
    Elements woofer = flatChannel();
    woofer[response::LowPass] = crossoverElement(Linkwitz, 4, corner);
    Elements tweeter = flatChannel();
    tweeter[response::HighPass] = crossoverElement(Linkwitz, 4, corner);

    double flatness = 0.0;
    double deepest = 0.0;
    for (int i = 0; i <= 300; ++i) {
        const double hz = 20.0 * std::pow(1000.0, i / 300.0);
        const Complex w = channelResponse(woofer, hz);
        const Complex t = channelResponse(tweeter, hz);
        flatness = std::max(flatness, std::fabs(magnitudeDb(w + t)));
        // Subtracting stands for one driver wired with reversed polarity. At the corner the two
        // LR4 halves are equal and in phase, so they cancel. The grid only comes near the corner
        // (79.6 Hz for 80), so the test asks for -20 dB and not a complete null.
        deepest = std::min(deepest, magnitudeDb(w - t));
    }
    QVERIFY2(flatness < 0.1, qPrintable(QString::number(flatness)));
    QVERIFY2(deepest < -20.0, qPrintable(QString::number(deepest)));
}

void TestExactResponse::outputStage()
{
    // Gain, polarity, delay as phase, and nothing at all from a muted channel.
    QCOMPARE(outputFactor({0.0, false, 0.0, 0.0}, 1000.0), Complex(0.0));
    // The fields are gain in dB, on or muted, delay in milliseconds and phase in degrees.
    QVERIFY(std::fabs(magnitudeDb(outputFactor({-6.0, true, 0.0, 0.0}, 1000.0)) + 6.0) < 1e-12);
    QVERIFY(std::abs(outputFactor({0.0, true, 0.0, 180.0}, 1000.0) - Complex(-1.0)) < 1e-12);
    // 0.25 ms at 1 kHz is a quarter turn late: -90 degrees.
    QVERIFY(std::fabs(phaseDeg(outputFactor({0.0, true, 0.25, 0.0}, 1000.0)) + 90.0) < 1e-9);
    // Delay and phase only rotate the factor, so the magnitude must remain the 3 dB of gain.
    QVERIFY(std::fabs(magnitudeDb(outputFactor({3.0, true, 1.7, 180.0}, 1234.0)) - 3.0) < 1e-12);
}

QTEST_APPLESS_MAIN(TestExactResponse)
#include "tst_exactresponse.moc"
