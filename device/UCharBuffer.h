#pragma once

#include <QList>
#include <QMetaType>

// Implicitly shared bytes: reports, transfer data and scene data. Crosses threads in queued
// signals and events; registered under the name "UCharBuffer" at start-up.
using UCharBuffer = QList<unsigned char>;

// Registers UCharBuffer (and the command code) for queued connections. Safe to call repeatedly.
void registerLinkMetaTypes();
