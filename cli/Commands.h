#pragma once

#include "cli/ExitCode.h"
#include "cli/Request.h"

class ProcessorSession;

// The commands: what each takes, what it does, and its checks before anything is connected.
struct Command {
    const char* name;
    const char* synopsis;     // its arguments, as the usage line shows them
    const char* summary;      // one line for the command list
    const char* details;      // the rest of its --help
    int argCount;             // -1: the command's check counts them
    bool takesYes;            // --yes applies
    bool takesJson;           // --json applies
    bool takesRange;          // --from, --to, --points and --sum apply
    bool runsOnLoader;        // also for a processor waiting in its firmware loader
    Outcome (*check)(const Request&);
    Outcome (*run)(ProcessorSession&, const Request&);
    // A command that may do without the processor: whether this request needs it, and the
    // run without one. Null for a command that always needs it.
    bool (*needsProcessor)(const Request&) = nullptr;
    Outcome (*runAlone)(const Request&) = nullptr;
};

// Every command, in the order the help lists them; null at the end.
const Command* commands();
const Command* findCommand(const QString& name);

// The command implementations (one file each).
Outcome checkStatus(const Request&);
Outcome runStatus(ProcessorSession&, const Request&);
Outcome checkSet(const Request&);
Outcome runSet(ProcessorSession&, const Request&);
Outcome checkMute(const Request&);
Outcome runMute(ProcessorSession&, const Request&);
Outcome checkResponse(const Request&);
// The response command's options as given (an empty text: not given) into *range.
Outcome parseResponseRange(const QString& from, const QString& to, const QString& points, bool sumGiven,
                           const QString& sum, ResponseRange* range);
Outcome runResponse(ProcessorSession&, const Request&);
Outcome checkBackup(const Request&);
Outcome runBackup(ProcessorSession&, const Request&);
Outcome checkRestore(const Request&);
Outcome runRestore(ProcessorSession&, const Request&);
Outcome checkExportScene(const Request&);
Outcome runExportScene(ProcessorSession&, const Request&);
Outcome checkImportScene(const Request&);
Outcome runImportScene(ProcessorSession&, const Request&);
Outcome checkUpgrade(const Request&);
Outcome runUpgrade(ProcessorSession&, const Request&);
Outcome checkReset(const Request&);
Outcome runReset(ProcessorSession&, const Request&);
Outcome checkDiff(const Request&);
Outcome runDiff(ProcessorSession&, const Request&);
bool diffNeedsProcessor(const Request&);
Outcome runDiffAlone(const Request&);
Outcome checkReport(const Request&);
Outcome runReport(ProcessorSession&, const Request&);
bool reportNeedsProcessor(const Request&);
Outcome runReportAlone(const Request&);

Outcome checkExportFilters(const Request&);
Outcome runExportFilters(ProcessorSession&, const Request&);
Outcome checkImportFilters(const Request&);
Outcome runImportFilters(ProcessorSession&, const Request&);
Outcome checkExportSweep(const Request&);
Outcome runExportSweep(ProcessorSession&, const Request&);
Outcome checkAutoEq(const Request&);
Outcome runAutoEq(ProcessorSession&, const Request&);

// "1" .. "10" to the position 0..9; -1 for anything else.
int positionArgument(const QString& text);
