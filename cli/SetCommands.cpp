// set and mute: the facade calls the window's controls make, so the processor receives the
// same commands.
#include "cli/Commands.h"
#include "cli/Names.h"
#include "cli/ProcessorSession.h"
#include "cli/Terminal.h"
#include "device/ProcessorModels.h"
#include "model/DataManager.h"

namespace {

// Gives -1 for text that is no whole number ("50%", "12.5") as well as for one out of range. 0 is
// a valid percentage, so callers must test for a negative result.
int percentArgument(const QString& text)
{
    bool ok = false;
    const int percent = text.toInt(&ok);
    return ok && percent >= 0 && percent <= 100 ? percent : -1;
}

// Upper and lower case are alike. When the text is neither word, it returns false and leaves *on
// untouched.
bool onOffArgument(const QString& text, bool* on)
{
    if (text.compare(QLatin1String("on"), Qt::CaseInsensitive) == 0)
        *on = true;
    else if (text.compare(QLatin1String("off"), Qt::CaseInsensitive) == 0)
        *on = false;
    else
        return false;
    return true;
}

} // namespace

// Checks the value according to the setting it is meant for. runSet parses the same texts again
// without testing them, so it depends on this check having passed.
Outcome checkSet(const Request& request)
{
    const QString& what = request.args.at(0);
    const QString& value = request.args.at(1);
    if (what == QLatin1String("source")) {
        if (names::sourceCode(value) < 0)
            return Outcome::failure(ExitUsage, QStringLiteral("set source: \"%1\" is no input source (one of %2)")
                                                   .arg(value, names::sourceNames().join(QStringLiteral(", "))));
    } else if (what == QLatin1String("volume") || what == QLatin1String("input-volume")) {
        if (percentArgument(value) < 0)
            return Outcome::failure(ExitUsage, QStringLiteral("set %1: \"%2\" is not a percentage from 0 to 100").arg(what, value));
    } else {
        return Outcome::failure(ExitUsage, QStringLiteral("set: \"%1\" cannot be set (source, volume or input-volume)").arg(what));
    }
    return Outcome::success();
}

// Each branch changes the facade and prepares a message. The last branch takes everything that is
// neither source nor volume as input-volume, so a new setting needs a branch both here and in
// checkSet.
Outcome runSet(ProcessorSession& session, const Request& request)
{
    DataManager& dm = *session.data();
    const QString& what = request.args.at(0);
    const QString& value = request.args.at(1);
    QString done;
    if (what == QLatin1String("source")) {
        const int code = names::sourceCode(value);
        dm.setInputSource(code);
        done = QStringLiteral("Input source: %1").arg(names::sourceName(code));
    } else if (what == QLatin1String("volume")) {
        // The volume's mute switch stays as it is, as when the window's bar is dragged.
        dm.setOutVolume(percentArgument(value), dm.isOutVolumeOn());
        // The percentage is read back from the facade, so the message shows the value it holds and
        // not merely the argument.
        done = QStringLiteral("Output volume: %1 %").arg(dm.outVolume());
    } else {
        // The input's own mute switch is likewise passed on unchanged.
        dm.setInVolume(percentArgument(value), dm.isInVolumeOn());
        done = QStringLiteral("Input volume: %1 %").arg(dm.inVolume());
    }
    // The setters' calls give no result here; whether the commands got through is known only once
    // the link is idle. The message is therefore printed after this and only on success.
    const Outcome sent = session.waitIdle();
    if (sent.ok())
        terminal::out(done);
    return sent;
}

// Only the form of both arguments is tested; the parsed switch is dropped and runMute parses it
// again. Whether the model has the channel needs a session.
Outcome checkMute(const Request& request)
{
    bool on = false;
    if (names::channelIndex(request.args.at(0)) < 0)
        return Outcome::failure(ExitUsage, QStringLiteral("mute: \"%1\" is no output channel (CH1, CH2, ...)").arg(request.args.at(0)));
    if (!onOffArgument(request.args.at(1), &on))
        return Outcome::failure(ExitUsage, QStringLiteral("mute: \"%1\" is neither on nor off").arg(request.args.at(1)));
    return Outcome::success();
}

Outcome runMute(ProcessorSession& session, const Request& request)
{
    DataManager& dm = *session.data();
    const int chn = names::channelIndex(request.args.at(0));
    // Mute is the reverse of the output's switch, hence the negation in the call below. The gain
    // goes along unchanged, so "mute CH2 off" brings the channel back at the level it had.
    bool mute = false;
    onOffArgument(request.args.at(1), &mute);
    // Must come before the gain is read and set, since chn is used there as an index.
    if (chn >= dm.outputCount())
        return Outcome::failure(ExitUsage, QStringLiteral("mute: the %1 has outputs CH1 to CH%2")
                                               .arg(QLatin1String(session.model().name))
                                               .arg(dm.outputCount()));
    // The window's on/off switch: the channel's gain with the switch's new state.
    dm.setOutputGain(chn, dm.outputGain(chn), !mute);
    const Outcome sent = session.waitIdle();
    if (sent.ok())
        terminal::out(QStringLiteral("%1: %2").arg(names::channelName(chn), mute ? QStringLiteral("muted") : QStringLiteral("on")));
    return sent;
}
