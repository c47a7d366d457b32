#pragma once

#include "device/UCharBuffer.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstddef>

// A scene file: one scene's data behind a 24-byte header, 11932 bytes in all, little-endian.
// The firmware-upgrade backup writes and reads the same files.
namespace scenefile {

constexpr quint32 FormatWord = 0x20180104;
constexpr int DataSize = 11908;     // the scene part of the configuration block
constexpr int HeaderSize = 24;
constexpr int FileSize = HeaderSize + DataSize;   // 11932

#pragma pack(push, 1)
struct Header {
    quint32 format;        // FormatWord
    quint32 reserved;      // 0
    quint32 inputCount;    // of the model the file was made for
    quint32 outputCount;
    quint32 dataLength;    // DataSize
    qint32 position;       // the scene position the data came from; 0 for the live configuration
};
#pragma pack(pop)
static_assert(sizeof(Header) == HeaderSize);
static_assert(offsetof(Header, position) == 20);

// One file as read: the position its header names and its data, or position -1 and no data
// when the file is not a scene file for the model.
struct Entry {
    int position = -1;
    UCharBuffer data;

    // A file that may go into a position: its header names 0..9.
    bool isUsable() const { return quint32(position) < 10u; }
};

// Checks bytes already read (at most FileSize + 1 matter): valid only when there are at least
// FileSize of them and the reserved word, format word, data length and both counts are right.
// The header position is taken as it stands; bytes after the first FileSize are ignored.
Entry parse(const QByteArray& bytes, int inputCount, int outputCount);

// The channel counts the header of a scene file names, whatever model they are for: false
// when the bytes are no scene file at all (too short, or the format, reserved word or data
// length wrong, or counts beyond the block's room). The counts are not checked against any model.
bool headerCounts(const QByteArray& bytes, int* inputCount, int* outputCount);

// The same for a file on disk; false also when it cannot be read.
bool readCounts(const QString& path, int* inputCount, int* outputCount);

// Reads at most FileSize + 1 bytes of the file, whatever its size, and parses them.
Entry read(const QString& path, int inputCount, int outputCount);

// The exact file contents for a scene; empty unless data holds DataSize bytes.
QByteArray compose(const UCharBuffer& data, int position, int inputCount, int outputCount);

// Writes the file so that a good file never gives way to a partial one: the bytes go to a
// temporary file beside it, which replaces the target only once all of them are written and
// flushed. False (target untouched) when the data is not a whole scene or any step fails.
bool write(const QString& path, const UCharBuffer& data, int position, int inputCount, int outputCount);

// The name a backup gives the live configuration. Its header says position 0, as any saved
// scene of it would, but it belongs to no position: whole-scene loads leave it out.
inline QString liveFileName()
{
    return QStringLiteral("current.dspcfg");
}

} // namespace scenefile
