// export-filters CHn FILE and import-filters FILE CHn: a channel's equaliser as the filter list
// measuring programs and PC equalisers read and write.
#include "cli/Commands.h"
#include "cli/FormatFiles.h"
#include "cli/Names.h"
#include "cli/ProcessorSession.h"
#include "cli/Terminal.h"
#include "device/DspConfig.h"
#include "model/DataManager.h"

#include <QCoreApplication>
#include <QDir>

namespace {

// The names are string literals, so printPreview can wrap the pointer without owning it. A kind
// added to filterlist::LineKind needs a case here, otherwise its lines show an empty label.
const char* kindName(filterlist::LineKind kind)
{
    switch (kind) {
    case filterlist::LineKind::Taken:
        return "taken";
    case filterlist::LineKind::Changed:
        return "changed";
    case filterlist::LineKind::Crossover:
        return "crossover";
    case filterlist::LineKind::Refused:
        return "refused";
    case filterlist::LineKind::Ignored:
        return "ignored";
    }
    return "";
}

// One line per line of the file: its number, what became of it, the line and why.
void printPreview(const filterlist::Result& list)
{
    for (const filterlist::Line& line : list.lines) {
        // The number is right-aligned in 4 columns and the label left-aligned in 9, the length of
        // "crossover", so the texts line up. simplified() turns tabs and runs of blanks into
        // single spaces. The line's own text is put in last, so a "%1" inside it is not taken for
        // a placeholder.
        QString text = QStringLiteral("%1  %2  %3").arg(line.number, 4).arg(QLatin1String(kindName(line.kind)), -9).arg(line.text.simplified());
        if (!line.reason.isEmpty())
            text += QStringLiteral("  (%1)").arg(line.reason);
        terminal::out(text);
    }
}

int countOf(const filterlist::Result& list, filterlist::LineKind kind)
{
    return int(std::count_if(list.lines.cbegin(), list.lines.cend(),
                             [kind](const filterlist::Line& l) { return l.kind == kind; }));
}

} // namespace

// Looks at the words of the command alone, without a session. The upper bound of the channel
// depends on the model, so "CH99" passes here and is turned down by channelOf in runExportFilters.
// The argument is read with at(0), so it must be present by now.
Outcome checkExportFilters(const Request& request)
{
    if (names::channelIndex(request.args.at(0)) < 0)
        return Outcome::failure(ExitUsage, QStringLiteral("export-filters: \"%1\" is no output channel (CH1, CH2, ...)").arg(request.args.at(0)));
    // An empty format is let through: runExportFilters tests for "apo" and writes the other form
    // for "rew" and for no format alike.
    if (!request.format.isEmpty() && request.format != QLatin1String("rew") && request.format != QLatin1String("apo"))
        return Outcome::failure(ExitUsage, QStringLiteral("export-filters: --format is rew or apo, not \"%1\"").arg(request.format));
    return Outcome::success();
}

// Needs an opened session, since the bands come from its loaded configuration. The facade is held
// as const here because an export has nothing to change.
Outcome runExportFilters(ProcessorSession& session, const Request& request)
{
    const DataManager& dm = *session.data();
    int chn = -1;
    const Outcome known = formatfiles::channelOf(session, QStringLiteral("export-filters"), request.args.at(0), &chn);
    if (!known.ok())
        return known;
    const QVector<filterlist::Band> bands = formatfiles::channelBands(dm, chn);
    const filterlist::ExportInfo info = formatfiles::exportInfo(dm, chn);
    const QString text = request.format == QLatin1String("apo") ? filterlist::writeEqualiser(bands, info)
                                                                 : filterlist::writeRoomEq(bands, info);
    const QString path = request.args.at(1);
    // writeText replaces the file when all of the text is stored, so after this failure an earlier
    // file of that name is still there with its old contents.
    if (!formatfiles::writeText(path, text))
        return Outcome::failure(ExitFailed, QStringLiteral("%1: cannot be written").arg(QDir::toNativeSeparators(path)));
    terminal::out(QStringLiteral("Wrote %1's %2 bands to %3").arg(names::channelName(chn)).arg(bands.size()).arg(QDir::toNativeSeparators(path)));
    return Outcome::success();
}

// The channel is the second argument here and the first in export-filters, hence at(1).
Outcome checkImportFilters(const Request& request)
{
    if (names::channelIndex(request.args.at(1)) < 0)
        return Outcome::failure(ExitUsage, QStringLiteral("import-filters: \"%1\" is no output channel (CH1, CH2, ...)").arg(request.args.at(1)));
    return Outcome::success();
}

// Whatever can stop the import (channel, file, refused list, nothing to play, bypassed equaliser,
// the user's no) is settled before importFilters is called, so those exits leave the tune as it
// was. Keep new checks above that call.
Outcome runImportFilters(ProcessorSession& session, const Request& request)
{
    DataManager& dm = *session.data();
    const QString path = request.args.at(0);
    const QString shown = QDir::toNativeSeparators(path);
    int chn = -1;
    const Outcome known = formatfiles::channelOf(session, QStringLiteral("import-filters"), request.args.at(1), &chn);
    if (!known.ok())
        return known;
    QString text;
    if (!formatfiles::readText(path, &text))
        return Outcome::failure(ExitFailed, QStringLiteral("%1: cannot be read").arg(shown));

    // The same text can give another result for another model, because the parser is told what the
    // connected one offers.
    const filterlist::Result list = filterlist::parse(text, formatfiles::offerOf(dm.model()));
    // The preview comes before the refusal is tested, so the user sees what became of the lines
    // even when the list as a whole is turned down.
    printPreview(list);
    if (list.isRefused())
        return Outcome::failure(ExitInvalidFile, QStringLiteral("%1: %2 Nothing was written.").arg(shown, list.refusal));
    const DataManager::FilterImport import = formatfiles::importOf(list, request.crossovers, request.preamp);
    // A list without a single band can still be worth writing: a crossover filter or a change of
    // output gain is enough.
    const bool anything = !import.bands.isEmpty() || import.highPass || import.lowPass || import.outputGainChange != 0.0;
    if (!anything) {
        // The reasons are given again through terminal::error with file and line number, so that
        // they are also told apart from the preview.
        for (const filterlist::Line& line : list.lines) {
            if (line.kind == filterlist::LineKind::Refused)
                terminal::error(QStringLiteral("%1 line %2: %3").arg(shown).arg(line.number).arg(line.reason));
        }
        return Outcome::failure(ExitInvalidFile, QStringLiteral("%1 holds no filter the processor can play: nothing was written").arg(shown));
    }
    // Tested before the question, so that the user does not agree to a write that cannot go ahead.
    if (dm.isEqBypassed(chn))
        return Outcome::failure(ExitFailed, QStringLiteral("%1's equaliser is bypassed: switch it on to import filters").arg(names::channelName(chn)));

    // A line has one kind and is counted once. A file of 12 lines may give 8 taken, 1 changed, 1
    // crossover, 0 refused and 2 ignored.
    terminal::out(QStringLiteral("%1 taken, %2 changed, %3 crossover, %4 refused, %5 ignored")
                      .arg(countOf(list, filterlist::LineKind::Taken))
                      .arg(countOf(list, filterlist::LineKind::Changed))
                      .arg(countOf(list, filterlist::LineKind::Crossover))
                      .arg(countOf(list, filterlist::LineKind::Refused))
                      .arg(countOf(list, filterlist::LineKind::Ignored)));
    // A graphic import is announced with the full band count of the equaliser, another one with
    // the number of bands it brings. The three strings go in with one arg() call, so a percent
    // sign in the path is not read as a placeholder.
    const QString question = QStringLiteral("Write %1 band(s) from %2 to %3 of the %4, flattening the other bands?")
                                 .arg(import.graphic ? DataManager::eqBandCount() : import.bands.size())
                                 .arg(shown, names::channelName(chn), QLatin1String(session.model().name));
    // With assumeYes set the question is not asked at all, so a script does not wait for an
    // answer.
    if (!request.assumeYes && !terminal::askYesNo(question))
        return Outcome::failure(ExitDeclined, QStringLiteral("declined: nothing was written"));
    if (!dm.importFilters({chn}, import))
        return Outcome::failure(ExitDeclined, QStringLiteral("declined: nothing was written"));
    // The change may still be queued when importFilters returns. waitIdle holds the success
    // message back until no command is pending, and turns a lost connection into the exit code.
    const Outcome sent = session.waitIdle();
    if (sent.ok())
        terminal::out(QStringLiteral("Wrote %1 to %2").arg(shown, names::channelName(chn)));
    return sent;
}
