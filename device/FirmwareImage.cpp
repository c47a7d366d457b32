/*
 * Reads a candidate firmware file and judges its bytes in one place, fromBytes. Bytes are kept
 * only when the verdict is Ok; a rejected image stays empty, so its size and checksum are both 0.
 * The summary is computed from the kept bytes on each call.
 */
#include "device/FirmwareImage.h"

#include "device/SceneFile.h"

#include <QFile>

#include <cstring>

FirmwareImage FirmwareImage::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return FirmwareImage();
    // One byte past the cap is enough to know the file is too large. Read in pieces, so that
    // a small file does not cost a buffer of the cap's size.
    constexpr qint64 PieceSize = 64 * 1024;
    QByteArray bytes;
    while (bytes.size() <= MaxSize) {
        // At exactly 16777216 bytes this still asks for one more; getting it makes 16777217, which
        // fromBytes rejects as TooLarge.
        const QByteArray piece = file.read(qMin(PieceSize, MaxSize + 1 - bytes.size()));
        if (piece.isEmpty())
            break;
        bytes += piece;
    }
    return fromBytes(bytes);
}

FirmwareImage FirmwareImage::fromBytes(const QByteArray& bytes)
{
    FirmwareImage image;
    if (bytes.isEmpty())
        return image;
    if (bytes.size() > MaxSize) {
        image.m_status = Status::TooLarge;
        return image;
    }
    // The length is compared first, so the format word is only read from a buffer of exactly a
    // scene file's size.
    if (bytes.size() == scenefile::FileSize
        && wire::wordAt(reinterpret_cast<const unsigned char*>(bytes.constData()), int(bytes.size()), 0)
               == scenefile::FormatWord) {
        image.m_status = Status::SceneFile;
        return image;
    }
    image.m_status = Status::Ok;
    image.m_bytes = bytes;
    return image;
}

quint32 FirmwareImage::checksum() const
{
    quint32 sum = 0;
    const qsizetype words = m_bytes.size() / wire::WordSize;
    for (qsizetype i = 0; i < words; ++i) {
        quint32 word;
        // Copied rather than cast, because the byte buffer need not be aligned for a quint32.
        std::memcpy(&word, m_bytes.constData() + i * wire::WordSize, sizeof word);
        sum += word;
    }
    return sum;
}

wire::UpgradeSummary FirmwareImage::summary() const
{
    wire::UpgradeSummary summary;
    summary.size = quint32(m_bytes.size());
    summary.checksum = checksum();
    return summary;
}
