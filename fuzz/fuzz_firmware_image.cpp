// Firmware files of any size and content, judged as the upgrade judges them: from the bytes and
// from a file on disk. With the first input byte's bit 0 set, the file is shaped like a scene
// file (its size and format word), so that the run reaches the refusal of tuning files. An
// image taken as firmware is then sent, chunk by chunk as the link frames it, to the virtual
// processor's loader, which must hold it back byte for byte and agree with its word sum.
//
// Input format:
//   byte 0   flags: bit 0 shape the rest like a scene file
//   rest     the file

#include "device/CmdCode.h"
#include "device/FirmwareImage.h"
#include "device/SceneFile.h"
#include "device/WireRecords.h"
#include "vproc/VirtualProcessor.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

QTemporaryDir& workDir()
{
    static QTemporaryDir dir;
    return dir;
}

// The sum the loader verifies, computed here on its own: whole little-endian words only.
quint32 wordSum(const QByteArray& bytes)
{
    quint32 sum = 0;
    for (qsizetype at = 0; at + 4 <= bytes.size(); at += 4) {
        const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData() + at);
        sum += quint32(b[0]) | quint32(b[1]) << 8 | quint32(b[2]) << 16 | quint32(b[3]) << 24;
    }
    return sum;
}

// The record in the loader's only answer.
template <typename T>
T answer(const VirtualProcessor::Result& result)
{
    check(result.replies.size() == 1);
    const UCharBuffer& reply = result.replies.first();
    const auto report = wire::decode<wire::Report>(reply.constData(), int(reply.size()));
    return wire::decode<T>(report.payload, wire::PayloadSize);
}

// One report to the loader (report ID first); its answers.
VirtualProcessor::Result send(VirtualProcessor& loader, quint32 command, const void* payload, int size)
{
    static quint32 sequence = 0;
    unsigned char report[1 + wire::ReportSize] = {};
    check(wire::frameReport(++sequence, command, payload, size, report + 1));
    return loader.handle(report, int(sizeof report));
}

// The image through the loader as the upgrade sends it: chunks of eight words with the total
// word count, a last partial word padded with zero bytes; then verify and finish.
void roundTrip(const FirmwareImage& image)
{
    // One processor for every input (building one takes long): the first chunk starts a new image.
    static VirtualProcessor loader(4, 6);
    loader.setMode(VirtualProcessor::Mode::Loader);
    const QByteArray& bytes = image.bytes();
    const quint32 totalWords = quint32((bytes.size() + 3) / 4);
    QByteArray padded = bytes;
    padded.append(QByteArray(qsizetype(totalWords) * 4 - bytes.size(), '\0'));
    for (quint32 offset = 0; offset < totalWords; offset += wire::UpgradeChunkWords) {
        wire::UpgradeChunk chunk{};
        chunk.header.wordOffset = offset;
        chunk.header.wordCount = qMin(quint32(wire::UpgradeChunkWords), totalWords - offset);
        chunk.totalWords = totalWords;
        std::memcpy(chunk.data, padded.constData() + offset * 4, chunk.header.wordCount * 4);
        const auto ack = answer<wire::ChunkHeader>(send(loader, CmdUpgradeData, &chunk, int(sizeof chunk)));
        check(ack.wordOffset == offset && ack.wordCount == chunk.header.wordCount);
    }
    const UCharBuffer held = loader.upgradeImage();
    check(QByteArray(reinterpret_cast<const char*>(held.constData()), qsizetype(held.size())) == padded);

    const wire::UpgradeSummary summary = image.summary();
    const auto verified = answer<wire::UpgradeSummary>(send(loader, CmdUpgradeVerify, &summary, int(sizeof summary)));
    check(verified.checksum == summary.checksum);
    const VirtualProcessor::Result finished = send(loader, CmdUpgradeFinish, &summary, int(sizeof summary));
    check(finished.transition == VirtualProcessor::Transition::LeaveLoader);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    if (data[0] & 1) {
        bytes.resize(scenefile::FileSize, '\0');
        const quint32 format = scenefile::FormatWord;
        std::memcpy(bytes.data(), &format, sizeof format);
    }

    const FirmwareImage image = FirmwareImage::fromBytes(bytes);
    const bool sceneShaped = bytes.size() == scenefile::FileSize
        && wire::wordAt(reinterpret_cast<const unsigned char*>(bytes.constData()), int(bytes.size()), 0)
            == scenefile::FormatWord;
    switch (image.status()) {
    case FirmwareImage::Status::Empty:
        check(bytes.isEmpty());
        break;
    case FirmwareImage::Status::TooLarge:
        check(bytes.size() > FirmwareImage::MaxSize);
        break;
    case FirmwareImage::Status::SceneFile:
        check(sceneShaped);
        break;
    case FirmwareImage::Status::Ok:
        check(!bytes.isEmpty() && bytes.size() <= FirmwareImage::MaxSize && !sceneShaped);
        break;
    }
    if (image.status() == FirmwareImage::Status::Ok) {
        check(image.bytes() == bytes && image.size() == bytes.size());
        check(image.checksum() == wordSum(bytes));
        const wire::UpgradeSummary summary = image.summary();
        check(summary.marker == wire::UpgradeMarker && summary.size == quint32(bytes.size())
              && summary.checksum == image.checksum());
    } else {
        check(image.bytes().isEmpty() && image.size() == 0);
    }

    // The same bytes through a file on disk.
    const QString path = QDir(workDir().path()).filePath(QStringLiteral("image.bin"));
    {
        QFile file(path);
        check(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        check(file.write(bytes) == bytes.size());
    }
    const FirmwareImage read = FirmwareImage::load(path);
    check(read.status() == image.status() && read.bytes() == image.bytes());

    if (image.status() == FirmwareImage::Status::Ok)
        roundTrip(image);
    return 0;
}
