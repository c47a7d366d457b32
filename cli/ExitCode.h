#pragma once

#include <QString>

// The exit codes of tuvo-cli, one per kind of failure, so that scripts can tell them apart.
enum ExitCode {
    ExitOk = 0,
    ExitFailed = 1,          // anything else: a file that cannot be written, an empty position
    ExitDifferent = 1,       // diff: the two tunes differ (an answer, not a failure)
    ExitUsage = 2,           // unknown command, missing or malformed argument
    ExitNoProcessor = 3,     // none on the bus, or present but this user may not open it
    ExitWrongModel = 4,      // a processor this tool cannot tune, or not the model asked for
    ExitInvalidFile = 5,     // a file that is not a scene file for the connected model
    ExitTransferFailed = 6,  // the processor refused, stopped answering or went away
    ExitWindowOpen = 7,      // the window holds the processor
    ExitDeclined = 8,        // the user answered no: nothing was written
};

// What a step ended with: a code and, unless it is ExitOk, the message for the user.
struct Outcome {
    int code = ExitOk;
    QString message;

    bool ok() const { return code == ExitOk; }
    static Outcome success() { return {}; }
    static Outcome failure(int code, const QString& message) { return {code, message}; }
};
