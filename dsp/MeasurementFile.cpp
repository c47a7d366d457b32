/*
 * Turns frequency-response text into sorted points and writes points back as text. Both readers
 * unify line ends, trim each row, pass over comments, convert the rest to numbers and finish in
 * tidy(); the calibration reader also looks for a sensitivity line first. Calibration::at depends
 * on that last step, since it searches by bisection and divides by the log ratio of neighbouring
 * frequencies. A text without data rows comes back with an error message and no points.
 */
#include "dsp/MeasurementFile.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace measurementfile {

namespace {

// A run of separators counts as one, so "20, 1.5" gives two parts. The comma is never a decimal
// mark: "20,5 3" reads as 20, 5 and 3.
const QRegularExpression& separators()
{
    static const QRegularExpression re(QStringLiteral("[,;\\s]+"));
    return re;
}

bool isComment(const QString& line)
{
    return line.startsWith(QLatin1Char('*')) || line.startsWith(QLatin1Char('#'))
        || line.startsWith(QLatin1Char('"')) || line.startsWith(QLatin1Char('\''));
}

// The numbers of a data row; empty when the row holds anything else.
QVector<double> numbers(const QString& line)
{
    QVector<double> values;
    const QStringList parts = line.split(separators(), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        bool ok = false;
        const double v = part.toDouble(&ok);
        if (!ok || !std::isfinite(v))
            return {};
        values.append(v);
    }
    return values;
}

QStringList rows(const QString& text)
{
    QString source = text;
    // The pair goes first, so that it becomes one line end and not two.
    source.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    source.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return source.split(QLatin1Char('\n'));
}

// Sorted by frequency, the first of equal frequencies kept.
void tidy(QVector<Point>* points)
{
    // std::unique compares neighbours and keeps the earlier one, so the sort must come first and
    // be stable: rows 100 3, 50 1, 100 4 end as 50 1, 100 3.
    std::stable_sort(points->begin(), points->end(), [](const Point& a, const Point& b) { return a.hz < b.hz; });
    points->erase(std::unique(points->begin(), points->end(), [](const Point& a, const Point& b) { return a.hz == b.hz; }),
                  points->end());
}

} // namespace

Curve parse(const QString& text)
{
    Curve curve;
    for (const QString& row : rows(text)) {
        const QString line = row.trimmed();
        if (line.isEmpty() || isComment(line))
            continue;
        const QVector<double> v = numbers(line);
        // The size test guards v[0]. A column header without a comment mark gives no numbers, so
        // it is counted here too.
        if (v.size() < 2 || v[0] <= 0.0) {
            ++curve.skippedLines;
            continue;
        }
        curve.points.append({v[0], v[1], v.size() > 2 ? v[2] : 0.0});
    }
    tidy(&curve.points);
    if (curve.points.isEmpty())
        curve.error = QStringLiteral("no rows of frequency and level");
    return curve;
}

double Calibration::at(double hz) const
{
    // Written as a negation so that NaN also gives 0 dB, no correction.
    if (points.isEmpty() || !(hz > 0.0))
        return 0.0;
    if (hz <= points.first().hz)
        return points.first().db;
    if (hz >= points.last().hz)
        return points.last().db;
    // The two end checks leave hz strictly inside the curve, so the search finds neither the first
    // point nor the end, and the point before it exists.
    const auto upper = std::lower_bound(points.begin(), points.end(), hz,
                                        [](const Point& p, double f) { return p.hz < f; });
    const Point& b = *upper;
    const Point& a = *(upper - 1);
    // From 100 Hz at 0 dB to 400 Hz at 2 dB, 200 Hz is halfway in octaves: t = 0.5, giving 1 dB.
    // Distinct frequencies keep the divisor from being zero.
    const double t = std::log(hz / a.hz) / std::log(b.hz / a.hz);
    return a.db + t * (b.db - a.db);
}

Calibration parseCalibration(const QString& text)
{
    static const QRegularExpression sensHz(QStringLiteral("^\\*\\s*[\\d.]+\\s*Hz\\s+([-+]?[\\d.]+)"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression sensFactor(QStringLiteral("Sens\\s*Factor\\s*=\\s*([-+]?[\\d.]+)"),
                                               QRegularExpression::CaseInsensitiveOption);
    Calibration cal;
    for (const QString& row : rows(text)) {
        const QString line = row.trimmed();
        if (line.isEmpty())
            continue;
        // Tested before isComment(), because the "*1000Hz -38.6" form starts with a comment mark.
        // The first match wins; later ones fall through and add no point.
        if (!cal.hasSensitivity) {
            QRegularExpressionMatch m = sensHz.match(line);
            if (!m.hasMatch())
                m = sensFactor.match(line);
            if (m.hasMatch()) {
                cal.sensitivity = m.captured(1).toDouble();
                cal.hasSensitivity = true;
                continue;
            }
        }
        if (isComment(line))
            continue;
        const QVector<double> v = numbers(line);
        // Unlike parse(), unusable rows are dropped here without being counted.
        if (v.size() < 2 || v[0] <= 0.0)
            continue;
        cal.points.append({v[0], v[1], v.size() > 2 ? v[2] : 0.0});
    }
    tidy(&cal.points);
    if (cal.points.isEmpty())
        cal.error = QStringLiteral("no rows of frequency and correction");
    return cal;
}

QString write(const QVector<Point>& points, const Header& header, Format format)
{
    QString out;
    out += QStringLiteral("* Measurement exported by %1\n").arg(header.tool);
    out += QStringLiteral("* Model: %1\n").arg(header.model);
    out += QStringLiteral("* Channel: %1\n").arg(header.channel);
    out += QStringLiteral("* Positions: %1\n").arg(header.positions);
    out += QStringLiteral("* Date: %1\n").arg(header.date);
    const QString sep = format == Format::Text ? QStringLiteral(", ") : QStringLiteral(" ");
    out += format == Format::Text ? QStringLiteral("* Freq(Hz), SPL(dB), Phase(degrees)\n")
                                  : QStringLiteral("* Freq(Hz) SPL(dB) Phase(degrees)\n");
    for (const Point& p : points) {
        // QString::number ignores the locale, so the decimal mark is a point and cannot be
        // confused with the comma separator when parse() reads the text back.
        out += QString::number(p.hz, 'f', 3) + sep + QString::number(p.db, 'f', 3) + sep
            + QString::number(p.deg, 'f', 3) + QLatin1Char('\n');
    }
    return out;
}

} // namespace measurementfile
