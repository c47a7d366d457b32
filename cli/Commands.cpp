/*
 * Holds the table that ties each command word to its help texts, argument count, option flags and
 * functions, and the lookups into it. A word goes through findCommand to its row; the row's check
 * judges the request without a session, and its run then takes the session with the same request.
 * Rows for commands that may do without the processor also carry a test for that and a run that
 * takes no session. The table has no stored length, so a walk over it must stop at the row whose
 * name is null. positionArgument stands apart from the table and turns a scene number as typed
 * into the index counted from zero.
 */
#include "cli/Commands.h"

namespace {

// The rows are filled by position, in the order of the fields of Command. The four flags are
// takesYes, takesJson, takesRange and runsOnLoader, and two swapped flags would still compile. For
// status, "0, false, true, false, true" means no arguments, no --yes, --json allowed, no range
// options, and usable while the processor waits in its loader. The response row has -1 because
// --sum can stand in place of CHn, so no fixed count fits. Rows that end after run leave the last
// two pointers null, which means the processor is always needed; diff and report fill them.
const Command kCommands[] = {
    {"status", "", "Show the model, firmware, input source, scenes and volumes.",
     "Prints the processor's model, firmware version text, input source, current scene, occupied\n"
     "scene positions, the input and output volumes, the channels' mute state and the fingerprints\n"
     "of the live configuration and of every stored scene (each is read, about a second apiece).\n"
     "With --json the same as one JSON object on stdout.",
     0, false, true, false, true, checkStatus, runStatus},
    {"backup", "DIR", "Save the live configuration and every occupied scene as scene files.",
     "Writes current.dspcfg (the live configuration, which has no position of its own: its header\n"
     "names the first, as the window's export does) and "
     "scene-N.dspcfg for every occupied position N into DIR, which is created when missing and\n"
     "must not hold scene files yet. Every scene is read first; files are written only when all\n"
     "of them were read, each one completely or not at all.",
     1, false, false, false, false, checkBackup, runBackup},
    {"restore", "DIR", "Write the scene files of DIR back to their positions.",
     "Writes every scene file of DIR (*.dspcfg, except current.dspcfg) to the position its header\n"
     "names, after asking (unless --yes). Files that are not scene files for the connected model\n"
     "are named with the reason and left out; the others are still written. The current scene\n"
     "is loaded again when it was written.",
     1, true, false, false, false, checkRestore, runRestore},
    {"export-scene", "N FILE", "Save the scene at position N (1-10) as a scene file.",
     "Reads position N from the processor and writes it to FILE (replaced only once complete).", 2, false, false, false,
     false, checkExportScene, runExportScene},
    {"import-scene", "FILE N", "Write a scene file to position N (1-10).",
     "Writes the scene in FILE to position N, whatever position its header names, and loads it\n"
     "again when N is the current scene.",
     2, false, false, false, false, checkImportScene, runImportScene},
    {"set", "WHAT VALUE", "Set the input source or a volume.",
     "  set source NAME         HIGH-IN, LOW-IN, BT, SPDIF or DSD\n"
     "  set volume PERCENT      the output (master) volume, 0 to 100\n"
     "  set input-volume PERCENT  the input volume, 0 to 100\n"
     "The same commands the window sends for these controls.",
     2, false, false, false, false, checkSet, runSet},
    {"mute", "CHn on|off", "Mute or unmute an output channel.",
     "Switches output CHn (CH1 to the model's last) off (on) or on again (off), with its gain\n"
     "unchanged: the command the window's on/off switch sends.",
     2, false, false, false, false, checkMute, runMute},
    {"response", "CHn", "Print a channel's exact frequency response, or the sum of channels.",
     "Prints the response of output CHn's 31 equaliser bands and its high- and low-pass as the\n"
     "processor's filters give it at 48 kHz: frequency (Hz), magnitude (dB) and phase (degrees)\n"
     "at --points log-spaced frequencies from --from to --to (200 from 20 Hz to 20 kHz unless\n"
     "given). With --sum CH1,CH3 instead of CHn: the complex sum of those channels, each through\n"
     "its output gain, mute, delay and phase, as they add up when they play the same path.\n"
     "With --json one object: {\"channel\": \"CH1\", \"points\": [{\"hz\": 20.0, \"db\": -0.01,\n"
     "\"deg\": 3.2}, ...]}; for a sum \"channel\" is \"SUM\" and \"sum\" lists the channels.",
     -1, false, true, true, false, checkResponse, runResponse},
    {"diff", "A B", "Show what differs between two tunes; exit 1 when they differ.",
     "A and B are each a scene file, scene:N (the stored position N, 1-10) or live (the live\n"
     "configuration). Prints one line per setting that differs, channel by channel, as\n"
     "\"CH3 band 12: gain -3.0 -> -4.5 dB\"; with --json a list of them. Exits 0 when the tunes are\n"
     "the same, 1 when they differ. The processor is connected only for scene:N and live.",
     2, false, true, false, false, checkDiff, runDiff, diffNeedsProcessor, runDiffAlone},
    {"report", "FILE.pdf", "Write a tune report (A4 PDF) for the customer.",
     "Writes the live configuration (or with --scene N a stored position, with --file F a scene\n"
     "file) as a PDF: model, firmware, date and fingerprint; a page per output channel with its\n"
     "role, response curve, crossovers, gain, delay, phase and the bands not at 0 dB; the input\n"
     "source, the mixing and the volumes; and every channel's curve together. In the window's\n"
     "language. --file needs no processor.",
     1, false, false, false, false, checkReport, runReport, reportNeedsProcessor, runReportAlone},
    {"export-filters", "CHn FILE", "Write a channel's equaliser as a filter list.",
     "Writes output CHn's 31 bands to FILE as the measuring program's \"Filter Settings file\"\n"
     "(--format rew, the default) or as the PC equaliser's text (--format apo), one peaking\n"
     "filter per band with the values the processor holds, so that import-filters gives the\n"
     "same bands back.",
     2, false, false, false, false, checkExportFilters, runExportFilters},
    {"import-filters", "FILE CHn", "Write a filter list's peaking filters into a channel's equaliser.",
     "Reads FILE (either program's filter list, decimal commas and tabs allowed) and prints what\n"
     "became of each line: taken, changed (a value moved into the processor's range), crossover,\n"
     "refused or ignored, with the reason. Then, after asking (unless --yes), writes the peaking\n"
     "filters into output CHn's bands in file order and sets the bands left over to 0 dB. A\n"
     "GraphicEQ curve is fitted onto the 31 standard bands. With --crossovers the first high- and\n"
     "low-pass the model offers become the channel's crossover; with --preamp the list's preamp\n"
     "is added to the channel's output gain. A list of more peaking filters than bands, or\n"
     "without one filter the processor can play, is refused whole (exit 5).",
     2, true, false, false, false, checkImportFilters, runImportFilters},
    {"export-sweep", "CHn FILE", "Sweep a channel and write what the microphone heard.",
     "Plays the frequency sweep on output CHn and writes the 400-point curve to FILE as the\n"
     "measuring program's text export (--format txt, the default) or as FRD (--format frd):\n"
     "comment lines naming the tool, model, channel and date, then frequency, dB and phase.\n"
     "The microphone calibration is taken off (see --calibration).",
     2, false, false, false, false, checkExportSweep, runExportSweep},
    {"autoeq", "CHn", "Measure a channel and fit its equaliser to a target.",
     "Sweeps output CHn (at --positions microphone positions, power-averaged; between them it asks\n"
     "you to move the microphone and waits for Enter, unless --yes), then fits the channel's 31\n"
     "bands so that the measurement comes as close to --target as the processor allows: flat, car\n"
     "(+6 dB below 60 Hz to 0 dB at 200 Hz, flat to 2 kHz, -3 dB at 10 kHz, -4 dB at 20 kHz) or a\n"
     "house-curve FILE of \"frequency dB\" lines. Over --from to --to (the channel's pass band\n"
     "between its crossovers unless given), gains -18 dB to --max-boost (6 unless given), Q 0.7\n"
     "to 9. Narrow cancellations are left alone. Prints the bands and the deviation from the\n"
     "target before and as predicted; with --apply writes the bands (one step), sweeps again and\n"
     "prints the deviation measured. Exit 6 when a sweep failed.",
     1, true, true, false, false, checkAutoEq, runAutoEq},
    {"upgrade", "FILE", "Replace the processor's firmware with an image file.",
     "Checks FILE as the window does (over 16 MiB, or a scene file, is refused), asks (unless\n"
     "--yes), saves a backup of the live configuration and every stored scene in a new folder\n"
     "under ~/.local/share/tuvo/backups/ (printed), then restarts the processor into its loader\n"
     "and sends the image, with progress on stderr, and tells whether the processor's checksum\n"
     "agrees with the file's. A processor already waiting in its loader (an upgrade that did\n"
     "not finish) is finished from the image on, without question and without backup.",
     1, true, false, false, true, checkUpgrade, runUpgrade},
    {"reset", "", "Restore the processor's factory settings.",
     "Asks (unless --yes), saves a backup as the upgrade does (printed), then restores the\n"
     "factory settings and loads the first scene.",
     0, true, false, false, false, checkReset, runReset},
    {nullptr, nullptr, nullptr, nullptr, 0, false, false, false, false, nullptr, nullptr},
};

} // namespace

// Gives the first row; a caller steps on with ++ until name is null, and so meets the rows in the
// order in which they stand above. The table is constant and lives as long as the program, so
// pointers to its rows stay valid and must not be freed.
const Command* commands()
{
    // The array turns into a plain pointer here and its length is lost, which is why the null row
    // must stay last.
    return kCommands;
}

// Searches from the top and returns the row itself, not a copy. The match is exact and
// case-sensitive: "backup" finds its row, while "Backup" and "back" find none. If two rows had the
// same name, the first would win and the second could not be reached.
const Command* findCommand(const QString& name)
{
    // The name is tested before the body uses it, so the closing row is never compared. Without
    // that row the loop would run past the end of the array.
    for (const Command* c = kCommands; c->name; ++c) {
        // QLatin1String wraps the table's text without copying it and reads one character per
        // byte, so command names have to stay within Latin-1.
        if (name == QLatin1String(c->name))
            return c;
    }
    // Null tells the caller that the word is no command; it has to be tested before any field is
    // read.
    return nullptr;
}

// People count scene positions from 1 and the code counts from 0, so the shift is made here once.
// "1" gives 0 and "10" gives 9; "0", "11", "-3", "two" and an empty text all give -1. As -1 lies
// outside 0 to 9, a caller can tell a bad text from the first position, but must do so before
// using the result as an index.
int positionArgument(const QString& text)
{
    bool ok = false;
    // toInt reports failure through ok and returns 0; it takes the whole text or nothing, so "3x"
    // is refused and not read as 3.
    const int number = text.toInt(&ok);
    // The three tests together choose the result, since && binds tighter than the conditional
    // operator. For "7", ok is true and 7 is in range, so the result is 6.
    return ok && number >= 1 && number <= 10 ? number - 1 : -1;
}
