#pragma once

#include <QString>
#include <QStringList>

// The names tuvo-cli reads and prints: input sources, models, channels.
namespace names {

// 0 "HIGH-IN", 1 "LOW-IN", 2 "BT", 3 "SPDIF", 4 "DSD"; empty for another code.
QString sourceName(int code);
// The code of a source name (any case), -1 for none.
int sourceCode(const QString& name);
QStringList sourceNames();

// The type of a model the user can choose ("MTQ-7B", any case), -1 for none.
int modelType(const QString& name);
QStringList modelNames();

// "CH3" (any case, also "3") to the 0-based index 2; -1 when it is no channel name.
int channelIndex(const QString& name);
QString channelName(int index);

} // namespace names
