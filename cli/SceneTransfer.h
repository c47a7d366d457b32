#pragma once

#include "cli/ExitCode.h"
#include "device/UCharBuffer.h"

class ProcessorSession;

// A position's scene data through the parameter facade (the window's scene-data transfer),
// with the progress line and the failure told in words.
Outcome readScene(ProcessorSession& session, int pos, UCharBuffer* data);
Outcome writeScene(ProcessorSession& session, const UCharBuffer& data, int pos);
// After the current scene was overwritten: the processor loads it again and the image is
// read back, as the window's import does.
Outcome reloadCurrentScene(ProcessorSession& session);
