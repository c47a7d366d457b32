#pragma once

#include "cli/ExitCode.h"
#include "cli/Request.h"

#include <QStringList>

// Reads the command line into a request. Prints the help (of the tool or of one command) or
// the version and sets *done when that was asked for; a usage error comes back as ExitUsage.
Outcome parseCommandLine(const QStringList& arguments, Request* request, bool* done);

// Whether the command the arguments name draws (report), read before the application object
// exists: the first argument that is not an option or an option's value.
bool commandDraws(const QStringList& arguments);
