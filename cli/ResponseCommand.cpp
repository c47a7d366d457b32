// response: a channel's exact frequency response, or the acoustic sum of channels, as numbers.
#include "cli/Commands.h"
#include "cli/Names.h"
#include "cli/ProcessorSession.h"
#include "cli/Terminal.h"
#include "device/ProcessorModels.h"
#include "dsp/ExactResponse.h"
#include "model/ChannelFilters.h"
#include "model/DataManager.h"
#include "model/OutputChannel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace {

// Limits --points, and with it the size of the point vector, the JSON array and the printed table.
constexpr int MaxPoints = 100000;

// One computed row, kept at full precision; rounding happens only on output.
struct Point {
    double hz;
    double db;
    double deg;
};

// Rounds to the nearest multiple of step: with step 0.01, 1234.567 is divided to 123456.7, rounded
// to 123457 and comes back as 1234.57. Only the JSON output uses it; the table rounds through its
// number format.
double rounded(double v, double step) { return std::round(v / step) * step; }

// points frequencies from..to, evenly spaced on a log axis, both ends included.
QVector<double> logSpaced(const ResponseRange& r)
{
    QVector<double> hz;
    // Each point is from times a power of the ratio to/from: 20 to 20000 Hz in 4 points gives 20,
    // 200, 2000 and 20000. A single point is handled apart, because its exponent would be 0/0.
    // Both ends must be above zero, which parseResponseRange sees to.
    for (int i = 0; i < r.points; ++i)
        hz << (r.points == 1 ? r.from : r.from * std::pow(r.to / r.from, double(i) / (r.points - 1)));
    return hz;
}

// Turns a name into a zero-based index and compares it with the outputs of the connected
// processor, which checkResponse cannot do without a session. *chn is written on failure too, so
// use it only after a successful outcome.
Outcome channelOf(const DataManager& dm, const ProcessorSession& session, const QString& name, int* chn)
{
    *chn = names::channelIndex(name);
    if (*chn < 0)
        return Outcome::failure(ExitUsage, QStringLiteral("response: \"%1\" is no output channel (CH1, CH2, ...)").arg(name));
    if (*chn >= dm.outputCount())
        return Outcome::failure(ExitUsage, QStringLiteral("response: the %1 has outputs CH1 to CH%2")
                                               .arg(QLatin1String(session.model().name))
                                               .arg(dm.outputCount()));
    return Outcome::success();
}

} // namespace

// An empty text leaves the field as it was, so the defaults of ResponseRange stand. Fields are
// filled one after the other: after a failure the range may be partly changed and is not to be
// used.
Outcome parseResponseRange(const QString& from, const QString& to, const QString& points, bool sumGiven,
                           const QString& sum, ResponseRange* range)
{
    const auto frequency = [](const QString& text, double* hz) {
        bool ok = false;
        const double v = text.toDouble(&ok);
        if (!ok || !std::isfinite(v) || v <= 0.0 || v >= dsp::SampleRate / 2.0)
            return false;
        *hz = v;
        return true;
    };
    if (!from.isEmpty() && !frequency(from, &range->from))
        return Outcome::failure(ExitUsage, QStringLiteral("--from: \"%1\" is no frequency between 0 and 24000 Hz").arg(from));
    if (!to.isEmpty() && !frequency(to, &range->to))
        return Outcome::failure(ExitUsage, QStringLiteral("--to: \"%1\" is no frequency between 0 and 24000 Hz").arg(to));
    // Compared after both options are in, so a default counts as well: --from 21000 alone fails
    // against the default end of 20000. Equal ends are accepted.
    if (range->from > range->to)
        return Outcome::failure(ExitUsage, QStringLiteral("--from %1 lies above --to %2").arg(range->from).arg(range->to));
    if (!points.isEmpty()) {
        bool ok = false;
        range->points = points.toInt(&ok);
        if (!ok || range->points < 1 || range->points > MaxPoints)
            return Outcome::failure(ExitUsage, QStringLiteral("--points: \"%1\" is not a number from 1 to %2").arg(points).arg(MaxPoints));
    }
    range->sumGiven = sumGiven;
    // "CH1, CH3" becomes CH1 and CH3 once the blanks are trimmed, and "CH1,,CH3" gives the same
    // two names.
    range->sum = sum.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (QString& name : range->sum)
        name = name.trimmed();
    // sumGiven tells a --sum with nothing in it from no --sum at all; the list is empty in both
    // cases.
    if (sumGiven && range->sum.isEmpty())
        return Outcome::failure(ExitUsage, QStringLiteral("--sum: name the channels, e.g. --sum CH1,CH3"));
    return Outcome::success();
}

Outcome checkResponse(const Request& request)
{
    const ResponseRange& r = request.range;
    // The channels come either from --sum or from exactly one argument, never from both.
    // runResponse relies on this when it picks its list of names.
    if (r.sumGiven ? !request.args.isEmpty() : request.args.size() != 1)
        return Outcome::failure(ExitUsage, QStringLiteral("usage: tuvo-cli response CHn, or tuvo-cli response --sum CH1,CH3 "
                                                          "(see tuvo-cli response --help)"));
    for (const QString& name : r.sumGiven ? r.sum : request.args) {
        if (names::channelIndex(name) < 0)
            return Outcome::failure(ExitUsage, QStringLiteral("response: \"%1\" is no output channel (CH1, CH2, ...)").arg(name));
    }
    return Outcome::success();
}

// Resolves every name first, then computes all points, then prints, so a channel the model lacks
// ends the command before any output.
Outcome runResponse(ProcessorSession& session, const Request& request)
{
    const DataManager& dm = *session.data();
    const ResponseRange& r = request.range;
    QList<int> channels;
    for (const QString& name : r.sumGiven ? r.sum : request.args) {
        int chn = -1;
        const Outcome known = channelOf(dm, session, name, &chn);
        if (!known.ok())
            return known;
        channels << chn;
    }

    // One channel: its bands and filters. A sum: every channel through its output stage.
    QVector<Point> points;
    for (double hz : logSpaced(r)) {
        // A sum starts at zero and adds complex values, so phase counts: two equal channels in
        // phase come out about 6.02 dB higher, in opposite phase they cancel. For one channel the
        // starting value is simply replaced.
        dsp::Complex h = r.sumGiven ? 0.0 : 1.0;
        for (int chn : channels) {
            const OutputChannel& c = *dm.outputChannel(chn);
            const dsp::Complex own = dsp::channelResponse(channelfilters::elements(c), hz);
            if (r.sumGiven)
                h += own * dsp::outputFactor(channelfilters::outputStage(c), hz);
            else
                h = own;
        }
        points.append({hz, dsp::magnitudeDb(h), dsp::phaseDeg(h)});
    }

    // The list has the same name as the namespace; in front of :: the compiler looks only for
    // namespaces and types, so both can be used side by side.
    QStringList names;
    for (int chn : channels)
        names << names::channelName(chn);
    // first() needs a non-empty list: without --sum, checkResponse has let exactly one argument
    // through.
    const QString channel = r.sumGiven ? QStringLiteral("SUM") : names.first();
    if (request.json) {
        QJsonArray list;
        for (const Point& p : points) {
            list.append(QJsonObject{{QStringLiteral("hz"), rounded(p.hz, 0.01)},
                                    {QStringLiteral("db"), rounded(p.db, 0.001)},
                                    {QStringLiteral("deg"), rounded(p.deg, 0.01)}});
        }
        QJsonObject out{{QStringLiteral("channel"), channel}, {QStringLiteral("points"), list}};
        // Present only for a sum, so a reader can tell which channels stand behind "SUM".
        if (r.sumGiven)
            out.insert(QStringLiteral("sum"), QJsonArray::fromStringList(names));
        terminal::out(QString::fromUtf8(QJsonDocument(out).toJson(QJsonDocument::Indented)).trimmed());
        return Outcome::success();
    }
    terminal::out(r.sumGiven ? QStringLiteral("Sum of %1 (each with its gain, mute, delay and phase), at 48 kHz:")
                                    .arg(names.join(QStringLiteral(" + ")))
                              : QStringLiteral("%1 (bands and filters), at 48 kHz:").arg(channel));
    // The widths 10, 9 and 8 are those of the number columns below; change them together.
    terminal::out(QStringLiteral("%1 %2 %3").arg(QStringLiteral("Hz"), 10).arg(QStringLiteral("dB"), 9).arg(QStringLiteral("deg"), 8));
    for (const Point& p : points) {
        terminal::out(QStringLiteral("%1 %2 %3")
                          .arg(p.hz, 10, 'f', 1)
                          .arg(p.db, 9, 'f', 2)
                          .arg(p.deg, 8, 'f', 1));
    }
    return Outcome::success();
}
