#pragma once

#include <QString>

class VirtualProcessor;

// What a virtual processor keeps across power cycles (its configuration block, the ten scene
// positions, and whether it waits in its loader), in a file, so that a demo can span several runs of a program: each run
// loads the processor from the file and saves it back when it ends.
namespace demostate {

// Replaces p's block and positions with the file's; false (p unchanged) when the file cannot
// be read, is not a state file, or was saved for other input or output counts.
bool load(VirtualProcessor& p, const QString& path, QString* why = nullptr);

// Writes p's block and positions; the file is replaced only once it is complete.
bool save(const VirtualProcessor& p, const QString& path);

} // namespace demostate
