#pragma once

#include <QString>

// The local endpoint a running window listens on, shared by the window's single-instance
// check and the command-line tool, which must not take the processor from the window.
namespace instance {

// The window's server name.
inline QString serverName() { return QStringLiteral("TUVO"); }

// Where the endpoint lives: the server name within a directory only this user can reach
// (on Windows the plain name of a named pipe). Empty when no such directory is available.
QString endpointPath(const QString& serverName);

// Whether something answers on the endpoint within waitMs milliseconds.
bool answers(const QString& endpoint, int waitMs);

} // namespace instance
