#pragma once

#include "cli/ExitCode.h"
#include "model/TuneDiff.h"

#include <QString>

class ProcessorSession;

// What diff and report are about: a scene file, a stored position ("scene:N", N 1 to 10) or the
// processor's live configuration ("live").
struct TuneOperand {
    enum Kind { File, Scene, Live };
    Kind kind = File;
    QString path;        // File
    int position = -1;   // Scene: 0..9
    QString text;        // as given

    bool needsProcessor() const { return kind != File; }
    // How a line names it: the file's name, "scene 3" or "live".
    QString label() const;
};

// Reads an argument; false (with a usage message) for "scene:" without a position 1 to 10.
bool parseOperand(const QString& text, TuneOperand* operand, QString* why);

// A scene file read for the counts its own header names (inputs and outputs 0), or for the
// given counts; ExitInvalidFile with the reason when it is not one.
Outcome loadFile(const QString& path, int inputs, int outputs, tune::Tune* tune);
// The tuning an operand names; the processor's counts apply to files when a session is given.
Outcome loadOperand(const TuneOperand& operand, ProcessorSession* session, tune::Tune* tune);
