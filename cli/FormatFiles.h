#pragma once

#include "cli/ExitCode.h"
#include "model/FilterFiles.h"

class ProcessorSession;

// What the commands on filter lists and measurement files share.
namespace formatfiles {

using namespace filterfiles;

// "CH3" to its index, checked against the connected model's outputs.
Outcome channelOf(const ProcessorSession& session, const QString& command, const QString& name, int* chn);
// Text files, read as UTF-8; written whole or not at all.
bool readText(const QString& path, QString* text);
bool writeText(const QString& path, const QString& text);
// Takes the microphone calibration off what the sweeps report: the file given, none for
// "none", or, when nothing is given, the one the window applies (skipped with a word when it
// cannot be read). Names the file on stderr.
Outcome applyCalibration(DataManager& dm, const QString& option);

} // namespace formatfiles
