/*
 * Feeds sample files and generated text through the filter list, measurement and calibration
 * parsers, and compares the results with known values. Filter list tests look at two views of one
 * Result: the list of lines, each with a kind and a reason, and the values gathered from them as
 * bands, crossovers, preamp or graphic points. Export tests go the other way, writing values,
 * parsing the text and comparing. The samples come from the formats folder under TUVO_TEST_DATA,
 * and each test parses afresh, so their order does not matter.
 */
#include "dsp/FilterList.h"
#include "dsp/MeasurementFile.h"

#include <QFile>
#include <QtTest>

using namespace filterlist;

namespace {

// A file that cannot be opened gives an empty string, which classifiesEveryLine reports as a
// missing fixture. The file is opened without the Text flag, so its line endings reach the parser
// as they are stored.
QString fixture(const char* name)
{
    QFile file(qEnvironmentVariable("TUVO_TEST_DATA") + QStringLiteral("/formats/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// "kind:reason-fragment" per listed line, for a compact comparison.
QString kindName(LineKind kind)
{
    switch (kind) {
    case LineKind::Taken: return QStringLiteral("taken");
    case LineKind::Changed: return QStringLiteral("changed");
    case LineKind::Crossover: return QStringLiteral("crossover");
    case LineKind::Refused: return QStringLiteral("refused");
    case LineKind::Ignored: return QStringLiteral("ignored");
    }
    return QString();
}

} // namespace

// Filter lists, measurements and microphone calibrations as other programs write them: every
// line accounted for, values moved into the processor's ranges and said so, and what we write
// reads back the same.
class TestFilterList : public QObject
{
    Q_OBJECT

private slots:
    void classifiesEveryLine_data();
    void classifiesEveryLine();
    void bandsAsTheProcessorWillHoldThem();
    void crossoversOnlyWhereTheModelOffersThem();
    void moreFiltersThanBandsRefusedWhole();
    void graphicCurveOntoTheBands();
    void exportReadsBackTheSameValues_data();
    void exportReadsBackTheSameValues();
    void measurementRowsInEverySeparator();
    void measurementWrittenReadsBack();
    void calibrationInterpolatesAndHolds();
};

void TestFilterList::classifiesEveryLine_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("expected");   // one "line:kind" per non-blank line

    // Numbers are those of the file, blank lines counted but not listed: 2, 5 and 7 are absent
    // here. An index into Result::lines therefore differs from the line number.
    QTest::newRow("measuring program") << QStringLiteral("room_eq_generic.txt")
                                       << QStringList{"1:ignored", "3:ignored", "4:ignored", "6:ignored",
                                                      "8:ignored", "9:ignored", "10:taken", "11:ignored",
                                                      "12:ignored", "13:changed", "14:changed", "15:refused",
                                                      "16:crossover", "17:crossover", "18:refused",
                                                      "19:refused", "20:ignored"};
    QTest::newRow("pc equaliser") << QStringLiteral("equaliser_apo.txt")
                                  << QStringList{"1:ignored", "2:taken", "3:ignored", "4:taken", "5:changed",
                                                 "6:refused", "7:taken", "8:refused", "9:ignored", "10:ignored"};
}

void TestFilterList::classifiesEveryLine()
{
    QFETCH(QString, file);
    QFETCH(QStringList, expected);
    const QString text = fixture(file.toLatin1().constData());
    QVERIFY2(!text.isEmpty(), "fixture missing");
    const Result r = parse(text);
    QStringList got;
    for (const Line& line : r.lines)
        got << QStringLiteral("%1:%2").arg(line.number).arg(kindName(line.kind));
    QCOMPARE(got, expected);
    for (const Line& line : r.lines) {
        // Even an ignored line must say why; only a line taken exactly as written may go without a
        // reason.
        if (line.kind != LineKind::Taken)
            QVERIFY2(!line.reason.isEmpty(), qPrintable(line.text));
    }
}

void TestFilterList::bandsAsTheProcessorWillHoldThem()
{
    const Result rew = parse(fixture("room_eq_generic.txt"));
    QCOMPARE(rew.bands.size(), 3);
    QCOMPARE(rew.bands[0].frequency, 274);
    QCOMPARE(rew.bands[0].gain, -9.6);
    QCOMPARE(rew.bands[0].q, 5.0);
    // 62.5 Hz rounds to whole hertz; -21 dB and Q 12 are clamped, each change named.
    QCOMPARE(rew.bands[1].frequency, 63);
    // The reason quotes the value as it was before the change, with one decimal for gain and two
    // for Q in the checks below, so altering that number format breaks them.
    QVERIFY(rew.lines[9].reason.contains(QStringLiteral("62.5")));
    QCOMPARE(rew.bands[2].gain, -18.0);
    QCOMPARE(rew.bands[2].q, 9.0);
    QVERIFY(rew.lines[10].reason.contains(QStringLiteral("-21.0")));
    QVERIFY(rew.lines[10].reason.contains(QStringLiteral("12.00")));
    // A peaking filter without its Q is refused with what is missing.
    const Line& noQ = rew.lines[15];
    QCOMPARE(noQ.kind, LineKind::Refused);
    QVERIFY(noQ.reason.contains(QStringLiteral("Q")));

    // Decimal commas, tabs, a bandwidth in octaves and the preamp.
    const Result apo = parse(fixture("equaliser_apo.txt"));
    // A preamp that was not found reads as 0.0 here and fails the comparison.
    QCOMPARE(apo.preamp.value_or(0.0), -6.1);
    QCOMPARE(apo.bands.size(), 3);
    QCOMPARE(apo.bands[0].gain, 6.4);
    QCOMPARE(apo.bands[0].q, 0.7);
    QCOMPARE(apo.bands[1].frequency, 50);
    QCOMPARE(apo.bands[1].q, 9.0);
    // A bandwidth of N octaves gives Q = sqrt(2^N) / (2^N - 1). One octave gives 1.4142, which is
    // 1414 in rounded thousandths.
    QCOMPARE(qRound(apo.bands[2].q * 1000), 1414);
    QVERIFY(apo.lines[5].reason.contains(QStringLiteral("shelving")));
    QVERIFY(apo.lines[7].reason.contains(QStringLiteral("all-pass")));
}

void TestFilterList::crossoversOnlyWhereTheModelOffersThem()
{
    const QString text = fixture("room_eq_generic.txt");
    const Result all = parse(text);
    QCOMPARE(all.crossovers.size(), 2);
    QVERIFY(all.crossovers[0].highPass);
    QCOMPARE(all.crossovers[0].frequency, 80);
    QCOMPARE(all.crossovers[0].order, 2);
    QCOMPARE(all.crossovers[0].family, 0);
    QVERIFY(!all.crossovers[1].highPass);
    QCOMPARE(all.crossovers[1].family, 2);   // Q 0.5: Linkwitz-Riley

    // A model with even slopes and Butterworth only takes the first and refuses the second.
    Offer butterworthOnly;
    // Bit n - 1 stands for order n, so 0xAA, with bits 1, 3, 5 and 7 set, offers orders 2, 4, 6
    // and 8. In families, bit 0 stands for family 0.
    butterworthOnly.slopes = 0xAA;
    butterworthOnly.families = 0x01;
    const Result some = parse(text, butterworthOnly);
    QCOMPARE(some.crossovers.size(), 1);
    QCOMPARE(some.lines[13].kind, LineKind::Refused);
    QVERIFY(some.lines[13].reason.contains(QStringLiteral("12 dB/oct")));
}

void TestFilterList::moreFiltersThanBandsRefusedWhole()
{
    const Result r = parse(fixture("too_many.txt"));
    QVERIFY(r.isRefused());
    QVERIFY(r.refusal.contains(QStringLiteral("33")));
    // A refused list still holds all 33 bands it read, so a caller has to ask isRefused before
    // using them.
    QCOMPARE(r.bands.size(), 33);
}

void TestFilterList::graphicCurveOntoTheBands()
{
    const Result r = parse(fixture("graphic_eq.txt"));
    QCOMPARE(r.graphic.size(), 7);
    // One gain comes back for each frequency asked, in the same order.
    const QVector<double> gains = graphicGains(r.graphic, {16, 20, 40, 63, 100, 1000, 20000});
    // Held below the first point, on the points themselves, interpolated on log frequency.
    QCOMPARE(gains, (QVector<double>{6.0, 6.0, 4.0, 2.0, 0.0, -2.0, -6.0}));
}

void TestFilterList::exportReadsBackTheSameValues_data()
{
    QTest::addColumn<bool>("roomEq");
    QTest::newRow("measuring program") << true;
    QTest::newRow("pc equaliser") << false;
}

void TestFilterList::exportReadsBackTheSameValues()
{
    QFETCH(bool, roomEq);
    // Values as the image holds them: single-precision, some off any decimal grid.
    QVector<Band> bands;
    // Band 0 sits right on the -18 dB limit. The steps have to keep every band within the
    // processor's ranges, or parse would clamp it and the line would come back as Changed.
    for (int i = 0; i < MaxBands; ++i) {
        Band b;
        b.frequency = 20 + 631 * i;
        // Going through float gives values such as the nearest single to -17.03, which has no
        // short decimal form, so the writers must put out enough digits to recover it.
        b.gain = double(float(-18.0 + 0.97 * i));
        b.q = double(float(0.7 + 0.271 * i));
        bands.append(b);
    }
    // A band at 0 dB must still be written. Leaving it out would make the count fall short and
    // shift every later band down by one.
    bands[3].gain = 0.0;
    const ExportInfo info{QStringLiteral("tuvo V2"), QStringLiteral("MTQ-9E"), QStringLiteral("CH3"),
                          QStringLiteral("2026-12-16")};
    const QString text = roomEq ? writeRoomEq(bands, info) : writeEqualiser(bands, info);
    const Result back = parse(text);
    QVERIFY(!back.isRefused());
    QCOMPARE(back.bands.size(), MaxBands);
    for (int i = 0; i < MaxBands; ++i) {
        QCOMPARE(back.bands[i].frequency, bands[i].frequency);
        // Compared as floats, since single precision is what the image holds.
        QCOMPARE(float(back.bands[i].gain), float(bands[i].gain));
        QCOMPARE(float(back.bands[i].q), float(bands[i].q));
    }
    // A Changed line here would mean that our own text was rounded or clamped on the way back in.
    for (const Line& line : back.lines)
        QVERIFY2(line.kind == LineKind::Taken || line.kind == LineKind::Ignored, qPrintable(line.text));
}

void TestFilterList::measurementRowsInEverySeparator()
{
    const measurementfile::Curve c = measurementfile::parse(fixture("measurement_export.txt"));
    QVERIFY(c.error.isEmpty());
    QCOMPARE(c.points.size(), 5);
    QCOMPARE(c.points[1].hz, 25.0);
    QCOMPARE(c.points[2].db, 70.25);
    QCOMPARE(c.points[3].deg, -20.0);
    QCOMPARE(c.skippedLines, 1);
    // Text without a single data row must set an error, not give a valid curve with no points.
    QVERIFY(!measurementfile::parse(QStringLiteral("* only comments\n")).error.isEmpty());
}

void TestFilterList::measurementWrittenReadsBack()
{
    QVector<measurementfile::Point> points;
    // The 400 points run evenly on log frequency from 20 Hz to 20 kHz, with levels swinging
    // between 50 and 70 dB.
    for (int i = 0; i < 400; ++i)
        points.append({20.0 * std::pow(1000.0, i / 399.0), 60.0 + 10.0 * std::sin(i * 0.1), 0.0});
    const measurementfile::Header header{QStringLiteral("tuvo V2"), QStringLiteral("MTQ-7B"), QStringLiteral("CH1"), 3,
                                         QStringLiteral("2026-12-16")};
    for (auto format : {measurementfile::Format::Text, measurementfile::Format::Frd}) {
        const QString text = measurementfile::write(points, header, format);
        // Both formats carry the header as lines starting with an asterisk, which parse has to
        // pass over to read the rows back.
        QVERIFY(text.contains(QStringLiteral("* Positions: 3")));
        const measurementfile::Curve back = measurementfile::parse(text);
        QCOMPARE(back.points.size(), points.size());
        for (int i = 0; i < points.size(); ++i) {
            // Rounding to three decimals is off by at most 0.0005, so neither format may write
            // fewer than that.
            QVERIFY(std::abs(back.points[i].hz - points[i].hz) <= 0.0005);
            QVERIFY(std::abs(back.points[i].db - points[i].db) <= 0.0005);
        }
    }
}

void TestFilterList::calibrationInterpolatesAndHolds()
{
    const measurementfile::Calibration sens = measurementfile::parseCalibration(fixture("mic_sensfactor.txt"));
    QVERIFY(sens.isValid());
    QVERIFY(sens.hasSensitivity);
    QCOMPARE(sens.sensitivity, -38.6);
    QCOMPARE(sens.points.size(), 5);
    QCOMPARE(sens.at(10.0), -2.1);       // held below the first row
    QCOMPARE(sens.at(30000.0), 3.0);     // and above the last
    QCOMPARE(sens.at(1000.0), 0.0);
    // The square root is 3162 Hz, where the correction must be the mean of the rows at 1 and 10
    // kHz, 0.0 and 1.5. Interpolating on plain hertz would put it 24% of the way and give 0.36.
    QVERIFY(std::abs(sens.at(std::sqrt(1000.0 * 10000.0)) - 0.75) < 1e-9);   // halfway on log f

    const measurementfile::Calibration star = measurementfile::parseCalibration(fixture("mic_star.txt"));
    QVERIFY(star.isValid());
    QCOMPARE(star.sensitivity, -38.6);
    QCOMPARE(star.points.size(), 3);
    // Text with no calibration rows must come back as not valid.
    QVERIFY(!measurementfile::parseCalibration(QStringLiteral("nothing here")).isValid());
}

QTEST_GUILESS_MAIN(TestFilterList)
#include "tst_filterlist.moc"
