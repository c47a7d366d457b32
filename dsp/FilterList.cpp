/*
 * Reads a text list of equaliser filters into bands, crossovers, a preamp and a graphic curve, and
 * writes bands back out as text in two layouts. parse normalises each row, tries three anchored
 * patterns on it and passes filter rows to the classify functions, which record the verdict in the
 * Line and add usable values to the Result. The small field readers search the whole row, so Fc,
 * Gain and Q may stand in any order. A curve sorted by readGraphic is in the form graphicGains
 * needs to work out one gain per band centre.
 */
#include "dsp/FilterList.h"

#include "dsp/Limits.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace filterlist {

namespace {

// The texts of the preview, in the catalogue's "FilterList" context.
class FilterList
{
    // Gives the free functions below a static tr(). Its context is the class name, which the
    // QT_TRANSLATE_NOOP entries have to repeat exactly.
    Q_DECLARE_TR_FUNCTIONS(FilterList)
};

// Has exactly one capturing group, the inner ones being non-capturing. field() relies on this: the
// value is group 1 and a unit, if the pattern has one, is group 2.
const QString Number = QStringLiteral("([-+]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][-+]?\\d+)?)");

// A decimal comma between digits is a decimal point ("-9,6" reads as -9.6).
QString withDecimalPoints(const QString& line)
{
    // A digit is required on both sides, so the comma in "Fc 100, Gain 3" stays as a separator.
    static const QRegularExpression comma(QStringLiteral("(\\d),(\\d)"));
    QString s = line;
    s.replace(comma, QStringLiteral("\\1.\\2"));
    return s;
}

// Returns the first match in the line as a number, or nothing when the field is absent or its
// value does not fit a finite double.
std::optional<double> field(const QString& line, const QRegularExpression& re)
{
    const QRegularExpressionMatch m = re.match(line);
    if (!m.hasMatch())
        return std::nullopt;
    bool ok = false;
    double v = m.captured(1).toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    // The index check covers both patterns without a unit group and lines where the optional unit
    // did not match. "Fc 1.2 kHz" gives 1200.
    if (m.lastCapturedIndex() >= 2 && m.captured(2).startsWith(QLatin1Char('k'), Qt::CaseInsensitive))
        v *= 1000.0;
    return v;
}

QRegularExpression pattern(const QString& head, const QString& tail = QString())
{
    return QRegularExpression(head + Number + tail, QRegularExpression::CaseInsensitiveOption);
}

std::optional<double> centre(const QString& line)
{
    // A missing unit is read as Hz. The pattern is static so that it is built once, not for each
    // line.
    static const QRegularExpression re = pattern(QStringLiteral("\\bFc\\s*"), QStringLiteral("\\s*(kHz|Hz)?"));
    return field(line, re);
}

std::optional<double> gain(const QString& line)
{
    static const QRegularExpression re = pattern(QStringLiteral("\\bGain\\s*"));
    return field(line, re);
}

// Q, or a bandwidth in octaves turned into Q.
std::optional<double> quality(const QString& line)
{
    static const QRegularExpression qField = pattern(QStringLiteral("\\bQ\\s*"));
    static const QRegularExpression bwField = pattern(QStringLiteral("\\bBW\\s*Oct\\s*"));
    // An explicit Q wins over a bandwidth. The word boundary in the pattern keeps the last letter
    // of the type HPQ or LPQ from being taken for the field.
    if (auto q = field(line, qField))
        return q;
    if (auto bw = field(line, bwField)) {
        // A bandwidth of 0 would make p equal to 1 below and divide by zero.
        if (*bw <= 0.0 || *bw > 10.0)
            return std::nullopt;
        // One octave gives p = 2 and Q = 1.414; two octaves give p = 4 and Q = 2/3.
        const double p = std::pow(2.0, *bw);
        return std::sqrt(p) / (p - 1.0);
    }
    return std::nullopt;
}

QString number(double v, int decimals)
{
    return QString::number(v, 'f', decimals);
}

// Indexed by Crossover::family, so the order must stay 0 Butterworth, 1 Bessel, 2 Linkwitz. The
// macro just marks the texts for translation; tr() is applied where they are used.
const char* const FamilyNames[] = {QT_TRANSLATE_NOOP("FilterList", "Butterworth"),
                                   QT_TRANSLATE_NOOP("FilterList", "Bessel"),
                                   QT_TRANSLATE_NOOP("FilterList", "Linkwitz-Riley")};

// Affects just the reason shown for a line: parse asks after its three patterns have failed, and
// the line is Ignored either way.
bool isHeader(const QString& line)
{
    static const char* const heads[] = {"Filter Settings file", "Room EQ", "Dated:", "Notes:", "Equaliser:",
                                        "Equalizer:", "Average", "Number of", "Target", "Measurement:",
                                        "Channel:", "#", "*", "Device:", "Include:"};
    for (const char* head : heads) {
        if (line.startsWith(QLatin1String(head), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

void classifyPeaking(const QString& line, Line* out, Result* result)
{
    const auto fc = centre(line);
    const auto g = gain(line);
    const auto q = quality(line);
    // All the missing fields are gathered before refusing, so one message names them together. A
    // refused line adds no band.
    if (!fc || !g || !q) {
        QStringList missing;
        if (!fc)
            missing << QStringLiteral("Fc");
        if (!g)
            missing << FilterList::tr("Gain");
        if (!q)
            missing << QStringLiteral("Q");
        out->kind = LineKind::Refused;
        out->reason = FilterList::tr("a peaking filter needs Fc, Gain and Q: %1 missing").arg(missing.join(QStringLiteral(", ")));
        return;
    }
    Band band;
    QStringList changes;
    // Clamped before rounding, so lround gets a value within the limits.
    const double f = std::clamp(*fc, dsp::FreqMin, dsp::FreqMax);
    band.frequency = int(std::lround(f));
    // Compared with the value as read, so rounding counts as a change just as clamping does:
    // within the limits, 63.5 becomes 64 and is reported.
    if (band.frequency != *fc)
        changes << FilterList::tr("Fc %1 → %2 Hz").arg(QString::number(*fc, 'g', 8)).arg(band.frequency);
    band.gain = std::clamp(*g, dsp::GainMin, dsp::GainMax);
    if (band.gain != *g)
        changes << FilterList::tr("gain %1 → %2 dB").arg(number(*g, 1), number(band.gain, 1));
    band.q = std::clamp(*q, dsp::QMin, dsp::QMax);
    if (band.q != *q)
        changes << FilterList::tr("Q %1 → %2").arg(number(*q, 2), number(band.q, 2));
    // An adjusted band is still added below; the kind and the reason record what was altered.
    out->kind = changes.isEmpty() ? LineKind::Taken : LineKind::Changed;
    out->reason = changes.join(QStringLiteral("; "));
    result->bands.append(band);
}

// Expects the type in upper case and already checked against the six crossover names, so whatever
// does not start with HP is a low-pass. Each refusal returns before the append at the end.
void classifyCrossover(const QString& type, const QString& line, const Offer& offer, Line* out, Result* result)
{
    Crossover x;
    x.highPass = type.startsWith(QLatin1String("HP"));
    // Ties the crossover to the source row it came from, using the same 1-based number as its
    // Line.
    x.line = out->number;
    const QString kind = x.highPass ? FilterList::tr("high-pass") : FilterList::tr("low-pass");
    if (type.endsWith(QLatin1Char('1'))) {
        x.order = 1;
    } else if (type.endsWith(QLatin1Char('Q'))) {
        // In this form Q selects the family rather than being stored. The three windows of 0.01 do
        // not overlap: 0.70 is Butterworth, 0.58 is Bessel, and 0.6 falls between them and is
        // refused.
        const auto q = quality(line);
        x.order = 2;
        if (!q) {
            out->kind = LineKind::Refused;
            out->reason = FilterList::tr("a %1 with Q needs its Q").arg(kind);
            return;
        }
        if (std::abs(*q - 0.7071) < 0.01)
            x.family = 0;
        else if (std::abs(*q - 0.5774) < 0.01)
            x.family = 1;
        else if (std::abs(*q - 0.5) < 0.01)
            x.family = 2;
        else {
            out->kind = LineKind::Refused;
            out->reason = FilterList::tr("a %1 with Q %2 is of no family the processor plays").arg(kind, number(*q, 3));
            return;
        }
    } else {
        x.order = 2;   // the plain form is the 12 dB/oct Butterworth
    }
    const auto fc = centre(line);
    if (!fc) {
        out->kind = LineKind::Refused;
        out->reason = FilterList::tr("a %1 needs its Fc").arg(kind);
        return;
    }
    // Bit order - 1 of slopes and bit family of families must both be set. With slopes = 2, order
    // 2 passes (2 >> 1 is 1) and order 1 does not.
    const bool offered = ((offer.slopes >> (x.order - 1)) & 1) && ((offer.families >> x.family) & 1);
    if (!offered) {
        out->kind = LineKind::Refused;
        out->reason = FilterList::tr("this model offers no %1 dB/oct %2 %3").arg(6 * x.order).arg(FilterList::tr(FamilyNames[x.family]), kind);
        return;
    }
    // Clamping or rounding does not alter the kind here; the reason quotes the resulting
    // frequency.
    x.frequency = int(std::lround(std::clamp(*fc, dsp::FreqMin, dsp::FreqMax)));
    out->kind = LineKind::Crossover;
    out->reason = FilterList::tr("%1 %2 Hz %3 dB/oct %4: taken as the channel's crossover when ticked")
                      .arg(kind)
                      .arg(x.frequency)
                      .arg(6 * x.order)
                      .arg(FilterList::tr(FamilyNames[x.family]));
    result->crossovers.append(x);
}

void classifyFilter(const QRegularExpressionMatch& m, const QString& line, const Offer& offer, Line* out,
                    Result* result)
{
    // Tested before the type, so a switched-off filter is ignored even when its type could not be
    // used.
    if (m.captured(1).compare(QLatin1String("OFF"), Qt::CaseInsensitive) == 0) {
        out->kind = LineKind::Ignored;
        out->reason = FilterList::tr("switched off");
        return;
    }
    // The line pattern ignores case but the comparisons below do not, hence the upper case.
    const QString type = m.captured(2).toUpper();
    if (type == QLatin1String("NONE")) {
        out->kind = LineKind::Ignored;
        out->reason = FilterList::tr("no filter");
        return;
    }
    if (type == QLatin1String("PK") || type == QLatin1String("PEQ") || type == QLatin1String("MODAL")) {
        classifyPeaking(line, out, result);
        return;
    }
    static const QStringList crossovers = {QStringLiteral("HP"), QStringLiteral("LP"), QStringLiteral("HPQ"),
                                           QStringLiteral("LPQ"), QStringLiteral("HP1"), QStringLiteral("LP1")};
    if (crossovers.contains(type)) {
        classifyCrossover(type, line, offer, out, result);
        return;
    }
    // Every type that reaches this point is refused; the tests below just choose the reason.
    // Shelves are matched by prefix so that variants such as LSC are covered, the others by their
    // exact name.
    out->kind = LineKind::Refused;
    if (type.startsWith(QLatin1String("LS")) || type.startsWith(QLatin1String("HS")))
        out->reason = FilterList::tr("shelving filters cannot become bands: the processor's bands are peaking filters");
    else if (type == QLatin1String("NO"))
        out->reason = FilterList::tr("notch filters cannot become bands: the processor's bands are peaking filters");
    else if (type == QLatin1String("AP"))
        out->reason = FilterList::tr("all-pass filters cannot become bands: the processor's bands are peaking filters");
    else if (type == QLatin1String("BP"))
        out->reason = FilterList::tr("band-pass filters cannot become bands: the processor's bands are peaking filters");
    else
        out->reason = FilterList::tr("filter type %1 is not known").arg(m.captured(2));
}

// Reads "25 0; 40 -1.5;" as two points, since the empty piece after the last semicolon is skipped.
// One bad pair fails the whole curve and may leave earlier points in the output, which the caller
// then drops.
bool readGraphic(const QString& body, QVector<QPair<double, double>>* points)
{
    const QStringList pairs = body.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& pair : pairs) {
        const QStringList parts = pair.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (parts.size() != 2)
            return false;
        bool okF = false;
        bool okG = false;
        const double f = parts[0].toDouble(&okF);
        const double g = parts[1].toDouble(&okG);
        // Frequencies must be above 0 because graphicGains takes logarithms of their ratios.
        if (!okF || !okG || !std::isfinite(f) || !std::isfinite(g) || f <= 0.0)
            return false;
        points->append({f, g});
    }
    // Pairs sort by frequency first, which is the order graphicGains depends on.
    std::sort(points->begin(), points->end());
    return !points->isEmpty();
}

} // namespace

Result parse(const QString& text, const Offer& offer)
{
    static const QRegularExpression filterLine(QStringLiteral("^Filter\\s*\\d*\\s*:\\s*(ON|OFF)\\s+([A-Za-z]+\\d?)(.*)$"),
                                               QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression preampLine(QStringLiteral("^Preamp\\s*:\\s*") + Number + QStringLiteral("\\s*dB"),
                                               QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression graphicLine(QStringLiteral("^GraphicEQ\\s*:(.*)$"),
                                                QRegularExpression::CaseInsensitiveOption);
    Result result;
    QString source = text;
    // The two-character ending has to go first. Replacing lone carriage returns first would turn
    // each such ending into two breaks and shift the line numbers.
    source.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    source.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList rows = source.split(QLatin1Char('\n'));
    for (int i = 0; i < rows.size(); ++i) {
        const QString trimmed = rows[i].trimmed();
        if (trimmed.isEmpty())
            continue;
        Line line;
        // Blank rows get no Line but still count, so the number matches the row in the source
        // text.
        line.number = i + 1;
        line.text = rows[i];
        // Runs of spaces and tabs become single spaces for matching, while line.text keeps the row
        // as it was.
        const QString normal = withDecimalPoints(trimmed.simplified());
        if (const auto m = filterLine.match(normal); m.hasMatch()) {
            classifyFilter(m, normal, offer, &line, &result);
        } else if (const auto p = preampLine.match(normal); p.hasMatch()) {
            const double dB = p.captured(1).toDouble();
            line.kind = LineKind::Taken;
            line.reason = FilterList::tr("preamp %1 dB: offered as the channel's output gain change").arg(number(dB, 1));
            // A later preamp row replaces an earlier one, and the same holds for graphic curves
            // below; bands and crossovers accumulate.
            result.preamp = dB;
        } else if (const auto g = graphicLine.match(normal); g.hasMatch()) {
            QVector<QPair<double, double>> points;
            if (readGraphic(g.captured(1), &points)) {
                line.kind = LineKind::Taken;
                line.reason = FilterList::tr("graphic curve of %1 points: fitted onto the 31 bands").arg(points.size());
                result.graphic = points;
            } else {
                line.kind = LineKind::Refused;
                line.reason = FilterList::tr("the graphic curve is not a list of \"frequency gain\" pairs");
            }
        } else {
            line.kind = LineKind::Ignored;
            line.reason = isHeader(normal) ? FilterList::tr("header") : FilterList::tr("not understood");
        }
        result.lines.append(line);
    }
    // Checked after the loop so the message can give the full count. The bands are not cut down; a
    // caller has to look at refusal.
    if (result.bands.size() > MaxBands) {
        result.refusal = FilterList::tr("The file has %1 peaking filters; the processor has %2 bands per channel.")
                             .arg(result.bands.size())
                             .arg(MaxBands);
    }
    return result;
}

// Returns one gain per centre, in the order of centres, and 0 dB throughout for an empty curve.
// The curve must be sorted by frequency with frequencies above 0.
QVector<double> graphicGains(const QVector<QPair<double, double>>& curve, const QVector<int>& centres)
{
    QVector<double> gains;
    for (int centre : centres) {
        double g = 0.0;
        if (!curve.isEmpty()) {
            const double f = centre;
            // Outside the curve the nearest end point's gain is held, not extrapolated.
            if (f <= curve.first().first) {
                g = curve.first().second;
            } else if (f >= curve.last().first) {
                g = curve.last().second;
            } else {
                for (int i = 1; i < curve.size(); ++i) {
                    // Stops at the first point at or above f. The point before it is strictly
                    // below f, so the two frequencies differ and the division below is never by
                    // zero, even when the curve repeats a frequency.
                    if (curve[i].first >= f) {
                        const auto& a = curve[i - 1];
                        const auto& b = curve[i];
                        // Interpolates over log frequency: between 100 Hz at 0 dB and 400 Hz at 6
                        // dB, a centre of 200 Hz gives t = 0.5 and 3 dB.
                        const double t = std::log(f / a.first) / std::log(b.first / a.first);
                        g = a.second + t * (b.second - a.second);
                        break;
                    }
                }
            }
        }
        // Gains are rounded to steps of 0.1 dB before the limits are applied, so 3.14 becomes 3.1.
        gains.append(std::clamp(std::round(g * 10.0) / 10.0, dsp::GainMin, dsp::GainMax));
    }
    return gains;
}

QString floatText(float value, int minDecimals)
{
    for (int decimals = minDecimals; decimals <= 9; ++decimals) {
        const QString text = QString::number(double(value), 'f', decimals);
        if (text.toFloat() == value)
            return text;
    }
    // Reached by values too small for nine decimals, such as 1e-12. Nine significant digits are
    // enough to identify any finite float.
    return QString::number(double(value), 'g', 9);
}

QString writeRoomEq(const QVector<Band>& bands, const ExportInfo& info)
{
    QString out;
    out += QStringLiteral("Filter Settings file\n\n");
    out += info.tool + QLatin1Char('\n');
    out += QStringLiteral("Dated: ") + info.date + QStringLiteral("\n\n");
    out += QStringLiteral("Notes: %1 %2\n\n").arg(info.model, info.channel);
    out += QStringLiteral("Equaliser: Generic\n");
    for (int i = 0; i < bands.size(); ++i) {
        const Band& b = bands[i];
        // The widths pad the columns for alignment. parse collapses the padding again, so it can
        // read these filter rows back.
        out += QStringLiteral("Filter %1: ON  PK       Fc %2 Hz  Gain %3 dB  Q %4\n")
                   .arg(i + 1, 2)
                   .arg(b.frequency, 6)
                   .arg(floatText(float(b.gain)), 5)
                   .arg(floatText(float(b.q), 3), 6);
    }
    return out;
}

QString writeEqualiser(const QVector<Band>& bands, const ExportInfo& info)
{
    QString out;
    // One call with all four texts substitutes them in a single pass, so a percent sign inside a
    // name is not taken for a placeholder. The leading # makes parse treat the row as a header.
    out += QStringLiteral("# %1, %2 %3, %4\n").arg(info.tool, info.model, info.channel, info.date);
    for (int i = 0; i < bands.size(); ++i) {
        const Band& b = bands[i];
        // Same fields as in writeRoomEq but without padding, and Q has at least two decimals
        // instead of three. The last call fills the two markers still open, %3 and %4.
        out += QStringLiteral("Filter %1: ON PK Fc %2 Hz Gain %3 dB Q %4\n")
                   .arg(i + 1)
                   .arg(b.frequency)
                   .arg(floatText(float(b.gain)), floatText(float(b.q), 2));
    }
    return out;
}

} // namespace filterlist
