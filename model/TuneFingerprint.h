#pragma once

#include "device/UCharBuffer.h"

#include <QString>

// A short name for a tuning, so that an installer can tell at a glance whether a car still
// carries the tune delivered: the first eight hex digits (lower case) of the SHA-256 of the
// scene's 11908 bytes. The same bytes always give the same fingerprint, on the processor, in a
// scene file and in a report; a scene file's last 11908 bytes hash to it with any SHA-256 tool.
namespace tune {

constexpr int FingerprintDigits = 8;

// Empty unless the buffer holds a whole scene.
QString fingerprint(const UCharBuffer& scene);

} // namespace tune
