#pragma once

#include <QString>

// Plain text on the terminal: results on stdout, messages, questions and progress on stderr.
namespace terminal {

// Whether stderr is a terminal (progress then updates one line in place).
bool stderrIsTerminal();

void out(const QString& line);
void err(const QString& line);
// "tuvo-cli: " and the message, on stderr.
void error(const QString& message);

// Asks a yes/no question on stderr and reads the answer from stdin; anything but "y" or
// "yes" (also the end of the input) is no.
bool askYesNo(const QString& question);

// Shows a prompt on stderr and waits for Enter on stdin; false at the end of the input.
bool waitForEnter(const QString& prompt);

// Keeps the link's log lines (time-outs, re-sends) off the terminal unless verbose.
void installLogFilter(bool verbose);

} // namespace terminal
