// autoeq CHn: sweeps a channel (at one or more microphone positions), fits its 31 bands to a
// target and prints them with the deviation predicted; with --apply writes them, sweeps again
// and prints the deviation measured.
#include "cli/Commands.h"
#include "cli/FormatFiles.h"
#include "cli/Names.h"
#include "cli/ProcessorSession.h"
#include "cli/Terminal.h"
#include "dsp/AutoEq.h"
#include "model/DataManager.h"
#include "model/FitText.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Frequencies in the same words as the window's, with a point for the decimals whatever the
// system's locale.
QString hzText(double hz)
{
    // QLocale::c() is passed so that a script reading the text meets the same decimal point on
    // every system.
    return fittext::hzText(hz, QLocale::c());
}

// Used for the before, predicted and measured lines alike, so the three can be compared column by
// column. The last arg call passes two strings at once, which fill %4 and %5 together: the
// frequency of the largest deviation and the verdict in words.
QString residualLine(const QString& what, const autoeq::Residual& r)
{
    return QStringLiteral("%1: RMS %2 dB, largest %3 dB at %4: %5")
        .arg(what)
        .arg(r.rmsDb, 0, 'f', 2)
        .arg(r.maxDb, 0, 'f', 2)
        .arg(hzText(r.maxAtHz), fittext::plainVerdict(r));
}

// The same keys serve "before", "predicted" and "measured". Each stretch in "outside" becomes a
// pair [from, to], and the array is empty, not absent, when there is none.
QJsonObject residualJson(const autoeq::Residual& r)
{
    QJsonArray outside;
    for (const auto& [from, to] : r.outside)
        outside.append(QJsonArray{from, to});
    return {{QStringLiteral("rms"), r.rmsDb}, {QStringLiteral("max"), r.maxDb}, {QStringLiteral("maxAt"), r.maxAtHz},
            {QStringLiteral("within"), r.within()}, {QStringLiteral("outside"), outside}};
}

// Built-in names are compared first and with case, so a house-curve file that is itself called
// "car" has to be given with a path, such as ./car. *target is written only on success; after a
// failure it keeps what the caller had in it.
Outcome targetOf(const QString& name, eqtarget::Target* target)
{
    if (name == QLatin1String("flat")) {
        *target = eqtarget::flat();
        return Outcome::success();
    }
    if (name == QLatin1String("car")) {
        *target = eqtarget::car();
        return Outcome::success();
    }
    QString text;
    if (!formatfiles::readText(name, &text))
        return Outcome::failure(ExitFailed, QStringLiteral("%1: cannot be read").arg(QDir::toNativeSeparators(name)));
    // The parser gets the file's name without its folder. An unreadable file ends as ExitFailed
    // and one with unusable content as ExitInvalidFile, so a script can tell the two apart.
    const eqtarget::Parsed parsed = eqtarget::parse(text, QFileInfo(name).fileName());
    if (!parsed.error.isEmpty())
        return Outcome::failure(ExitInvalidFile, parsed.error);
    *target = parsed.target;
    return Outcome::success();
}

// Sweeps once more: the first position replaces the channel's measurement, the others add to it.
Outcome sweep(ProcessorSession& session, DataManager& dm, int chn, bool first)
{
    const bool ok = first ? dm.startFreqSweep(chn) : dm.addMeasurementPosition(chn);
    // Fetched before the result is tested, because the failure message needs the number of points
    // that did arrive.
    const SweepCurve curve = dm.sweepResult(chn);
    // A sweep counts only when the call succeeded and the curve has all its points. A partial
    // curve ends the command here and never reaches the fit.
    if (!ok || curve.received < SweepCurve::PointCount)
        return session.transferFailure(QStringLiteral("The sweep (%1 of %2 points)").arg(curve.received).arg(SweepCurve::PointCount));
    return Outcome::success();
}

} // namespace

// Judges the request alone, without a processor: the spelling of the channel and the two numeric
// limits. Whether the session accepts the channel is settled by channelOf in runAutoEq.
Outcome checkAutoEq(const Request& request)
{
    if (names::channelIndex(request.args.at(0)) < 0)
        return Outcome::failure(ExitUsage, QStringLiteral("autoeq: \"%1\" is no output channel (CH1, CH2, ...)").arg(request.args.at(0)));
    if (request.positions < 1 || request.positions > ChannelMeasurement::MaxPositions)
        return Outcome::failure(ExitUsage, QStringLiteral("autoeq: --positions is 1 to %1").arg(ChannelMeasurement::MaxPositions));
    if (!(request.maxBoost >= 0.0 && request.maxBoost <= 12.0))
        return Outcome::failure(ExitUsage, QStringLiteral("autoeq: --max-boost is 0 to 12 dB"));
    return Outcome::success();
}

// Everything that can be refused without a sweep comes first: channel, target, calibration, bypass
// and range. The sweeps follow, then the fit, and the bands are written only with --apply. Each
// step returns its own failure at once.
Outcome runAutoEq(ProcessorSession& session, const Request& request)
{
    DataManager& dm = *session.data();
    int chn = -1;
    const Outcome known = formatfiles::channelOf(session, QStringLiteral("autoeq"), request.args.at(0), &chn);
    if (!known.ok())
        return known;
    eqtarget::Target target;
    const Outcome targetRead = targetOf(request.target, &target);
    if (!targetRead.ok())
        return targetRead;
    const Outcome calibrated = formatfiles::applyCalibration(dm, request.calibration);
    if (!calibrated.ok())
        return calibrated;
    if (dm.isEqBypassed(chn))
        return Outcome::failure(ExitFailed, QStringLiteral("%1's equaliser is bypassed: switch it on to equalise it").arg(names::channelName(chn)));

    // The channel supplies the starting range, and the request overrides only what was given. An
    // eqFrom or eqTo of 0 means "not given", as parseCommandLine sets it.
    autoeq::Settings settings = dm.fitSettings(chn);
    settings.maxBoostDb = request.maxBoost;
    if (request.eqFrom > 0.0)
        settings.fromHz = request.eqFrom;
    if (request.eqTo > 0.0)
        settings.toHz = request.eqTo;
    // Tested here because one end may come from the channel. With --from 5000 and a channel whose
    // upper limit is 3000 Hz, 5000 >= 3000 and the command stops before any sweep.
    if (settings.fromHz >= settings.toHz)
        return Outcome::failure(ExitUsage, QStringLiteral("autoeq: the range %1 to %2 Hz is empty").arg(settings.fromHz).arg(settings.toHz));

    // With three positions the user is asked before the second and the third; the first sweep
    // starts at once and replaces the old measurement. With --yes nobody is asked, so the sweeps
    // follow each other without a pause.
    for (int i = 0; i < request.positions; ++i) {
        if (i > 0 && !request.assumeYes
            && !terminal::waitForEnter(QStringLiteral("Move the microphone to position %1 of %2, then press Enter.").arg(i + 1).arg(request.positions)))
            return Outcome::failure(ExitDeclined, QStringLiteral("no answer: nothing was written"));
        const Outcome swept = sweep(session, dm, chn, i == 0);
        if (!swept.ok())
            return swept;
    }
    // A copy, taken now because the sweep after --apply replaces the channel's measurement. The
    // number of positions reported below still has to be that of the sweeps the fit used.
    const ChannelMeasurement measured = dm.measurement(chn);
    const response::Elements before = dm.channelElements(chn);
    const autoeq::Result fit = autoeq::fit(measured.points(), before, target, settings);

    QJsonArray bandsJson;
    QStringList bandLines;
    // The JSON gets each band, also those at 0 dB, while the printed list takes only bands with a
    // gain. Both count from 1, so index 0 is band 1.
    for (int b = 0; b < autoeq::BandCount; ++b) {
        const autoeq::Band& band = fit.bands[size_t(b)];
        bandsJson.append(QJsonObject{{QStringLiteral("band"), b + 1}, {QStringLiteral("hz"), band.hz},
                                     {QStringLiteral("gain"), band.gainDb}, {QStringLiteral("q"), band.q}});
        if (band.gainDb != 0.0)
            bandLines << QStringLiteral("  band %1: %2 Hz  %3 dB  Q %4").arg(b + 1, 2).arg(band.hz, 5).arg(band.gainDb, 5, 'f', 1).arg(band.q, 0, 'f', 2);
    }
    QJsonArray dipsJson;
    QStringList dipLines;
    for (const autoeq::Dip& d : fit.dips) {
        dipsJson.append(QJsonObject{{QStringLiteral("hz"), d.hz}, {QStringLiteral("depth"), d.depthDb}});
        dipLines << QStringLiteral("  a cancellation at %1, %2 dB deep: left alone, boost cannot fill it").arg(hzText(d.hz)).arg(d.depthDb, 0, 'f', 1);
    }

    // Filled only after a successful write and second sweep; the output below reads it only when
    // applied is true.
    autoeq::Residual measuredAfter;
    bool applied = false;
    if (request.apply) {
        if (!dm.applyFittedBands({chn}, fit.bands))
            return Outcome::failure(ExitDeclined, QStringLiteral("declined: nothing was written"));
        // The new bands must have reached the processor before the next sweep starts, or it could
        // still measure the old ones.
        const Outcome sent = session.waitIdle();
        if (!sent.ok())
            return sent;
        applied = true;
        // Passing true starts a new measurement, so the result rests on one sweep, taken where the
        // microphone now stands, also when the fit averaged several positions.
        const Outcome swept = sweep(session, dm, chn, true);
        if (!swept.ok())
            return swept;
        // Target, settings and dips are those of the fit, so the measured figures are comparable
        // with the predicted ones. The channel's elements are read again because they now hold the
        // new bands.
        measuredAfter = autoeq::residual(dm.measurement(chn).points(), dm.channelElements(chn), target, settings, fit.dips);
    }

    // The JSON form returns before any of the text lines below, so the two are never mixed.
    if (request.json) {
        QJsonObject o{{QStringLiteral("channel"), names::channelName(chn)},
                      {QStringLiteral("target"), target.name},
                      {QStringLiteral("range"), QJsonArray{settings.fromHz, settings.toHz}},
                      {QStringLiteral("maxBoost"), settings.maxBoostDb},
                      {QStringLiteral("positions"), measured.positions.size()},
                      {QStringLiteral("bands"), bandsJson},
                      {QStringLiteral("dips"), dipsJson},
                      {QStringLiteral("before"), residualJson(fit.before)},
                      {QStringLiteral("predicted"), residualJson(fit.after)},
                      {QStringLiteral("applied"), applied}};
        // Without --apply the key is absent; "applied" tells a reader whether to look for it.
        if (applied)
            o.insert(QStringLiteral("measured"), residualJson(measuredAfter));
        terminal::out(QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Indented)).trimmed());
        return Outcome::success();
    }
    terminal::out(QStringLiteral("%1, target %2, %3 to %4, %5 position(s), boost up to %6 dB")
                      .arg(names::channelName(chn), target.name, hzText(settings.fromHz), hzText(settings.toHz))
                      .arg(measured.positions.size())
                      .arg(settings.maxBoostDb, 0, 'f', 1));
    terminal::out(bandLines.isEmpty() ? QStringLiteral("No band is needed.") : QStringLiteral("Bands (the others at 0 dB):"));
    for (const QString& line : bandLines)
        terminal::out(line);
    for (const QString& line : dipLines)
        terminal::out(line);
    terminal::out(residualLine(QStringLiteral("Before"), fit.before));
    terminal::out(residualLine(QStringLiteral("Predicted"), fit.after));
    if (applied)
        terminal::out(residualLine(QStringLiteral("Measured"), measuredAfter));
    else
        terminal::out(QStringLiteral("Nothing was written: --apply writes these bands."));
    return Outcome::success();
}
