#pragma once

#include "device/WireRecords.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// A firmware image chosen by the user: the file's bytes, sent unchanged, and the 32-bit word
// sum the loader verifies. A file is read only up to a sane size, and a scene file is told
// apart, so that neither a huge file nor a tuning file is ever sent as firmware.
class FirmwareImage
{
public:
    enum class Status {
        Ok,
        Empty,       // no bytes, or the file cannot be read
        TooLarge,    // more than MaxSize bytes
        SceneFile,   // a scene file (its size and format word), not firmware
    };

    static constexpr qint64 MaxSize = 16 * 1024 * 1024;

    // Reads at most MaxSize + 1 bytes of the file and judges them.
    static FirmwareImage load(const QString& path);
    // Judges bytes already read.
    static FirmwareImage fromBytes(const QByteArray& bytes);

    Status status() const { return m_status; }
    // The bytes to send; empty unless the status is Ok.
    const QByteArray& bytes() const { return m_bytes; }
    int size() const { return int(m_bytes.size()); }
    // Wrapping sum of the whole little-endian words; 1-3 trailing bytes take no part.
    quint32 checksum() const;
    // The record that announces and closes the transfer.
    wire::UpgradeSummary summary() const;

private:
    Status m_status = Status::Empty;
    QByteArray m_bytes;
};
