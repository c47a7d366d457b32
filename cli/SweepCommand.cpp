// export-sweep CHn FILE: plays a sweep on a channel and writes the curve the microphone heard
// in the measuring program's text form or as FRD.
#include "cli/Commands.h"
#include "cli/FormatFiles.h"
#include "cli/Names.h"
#include "cli/ProcessorSession.h"
#include "cli/Terminal.h"
#include "model/DataManager.h"

#include <QDir>

// Judges the words of the request alone, without a session, so a wrong channel or format ends as a
// usage error. It expects at least one argument; runExportSweep resolves the channel again with
// the session at hand.
Outcome checkExportSweep(const Request& request)
{
    if (names::channelIndex(request.args.at(0)) < 0)
        return Outcome::failure(ExitUsage, QStringLiteral("export-sweep: \"%1\" is no output channel (CH1, CH2, ...)").arg(request.args.at(0)));
    // An empty format passes here and is written as the text form later.
    if (!request.format.isEmpty() && request.format != QLatin1String("txt") && request.format != QLatin1String("frd"))
        return Outcome::failure(ExitUsage, QStringLiteral("export-sweep: --format is txt or frd, not \"%1\"").arg(request.format));
    return Outcome::success();
}

Outcome runExportSweep(ProcessorSession& session, const Request& request)
{
    DataManager& dm = *session.data();
    int chn = -1;
    const Outcome known = formatfiles::channelOf(session, QStringLiteral("export-sweep"), request.args.at(0), &chn);
    if (!known.ok())
        return known;
    // Calibration comes before the sweep, so a calibration that fails ends the command before the
    // channel plays anything.
    const Outcome calibrated = formatfiles::applyCalibration(dm, request.calibration);
    if (!calibrated.ok())
        return calibrated;
    if (!dm.startFreqSweep(chn))
        return session.transferFailure(QStringLiteral("Starting the sweep"));
    const SweepCurve curve = dm.sweepResult(chn);
    // A curve with even one point missing is refused before the file is touched, so a file already
    // at that path stays as it was.
    if (curve.received < SweepCurve::PointCount)
        return session.transferFailure(QStringLiteral("The sweep (%1 of %2 points)").arg(curve.received).arg(SweepCurve::PointCount));
    const QVector<measurementfile::Point> points = formatfiles::sweepPoints(curve);
    // Only "frd" selects FRD; "txt" and an empty format both give text, and checkExportSweep lets
    // no other word through.
    const auto format = request.format == QLatin1String("frd") ? measurementfile::Format::Frd : measurementfile::Format::Text;
    const QString text = measurementfile::write(points, formatfiles::sweepHeader(dm, chn), format);
    const QString path = request.args.at(1);
    if (!formatfiles::writeText(path, text))
        return Outcome::failure(ExitFailed, QStringLiteral("%1: cannot be written").arg(QDir::toNativeSeparators(path)));
    terminal::out(QStringLiteral("Wrote %1's sweep (%2 points) to %3").arg(names::channelName(chn)).arg(points.size()).arg(QDir::toNativeSeparators(path)));
    return Outcome::success();
}
