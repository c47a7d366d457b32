// Arbitrary input reports, of any length and content, with valid and invalid checksums, fed
// through the input check and into the request engine while requests of every kind are
// outstanding: chunked reads, single reads, reads answered under alternative codes, a queued
// write, and two waited chunked writes (configuration scene and firmware image) whose local
// event loops nest. Whatever arrives, the engine must not crash, read or write out of bounds,
// or leave a request behind once everything is aborted.
//
// Input format, repeated until the data runs out:
//   byte 0   length L of the report (taken modulo 81, so 0..80 bytes)
//   byte 1   flags: bit 0 put a code in use into word 3, bit 1 set the chunk offset word,
//            bit 2 fix up the checksum, bit 3 claim the opposite of the input check,
//            bit 4 cancel the request under the code afterwards
//   byte 2   which code in use (bit 0) / chunk offset in tens of words (bit 1)
//   L bytes  the report

#include "device/DataTransfer.h"
#include "device/DspConfigLayout.h"
#include "device/WireRecords.h"

#include <QCoreApplication>

#include <cstdint>
#include <cstring>

namespace {

const CmdCode CodesInUse[] = {
    CmdReadConfig, CmdReadSceneData, CmdWriteSceneData, CmdUpgradeData, CmdReadMicLevels,
    CmdReadSpeakerDistances, CmdReadSpeakerPhases, CmdSpeakerTestAlt, CmdReadSweepPoints,
    CmdSweepAltA, CmdSweepAltB, CmdUpgradeReady, CmdUpgradeVerify, CmdSetEqBand,
};
constexpr int CodeCount = int(sizeof(CodesInUse) / sizeof(CodesInUse[0]));
// Long enough that no time-out fires during one input: the run stays deterministic.
constexpr int NoTimeout = 3600 * 1000;

DataTransfer* g_engine = nullptr;

void feed(const uint8_t* data, size_t size)
{
    size_t pos = 0;
    while (pos + 3 <= size) {
        const int length = data[pos] % 81;
        const uint8_t flags = data[pos + 1];
        const uint8_t selector = data[pos + 2];
        pos += 3;
        UCharBuffer report(length, 0);
        const int available = int(std::min<size_t>(size_t(length), size - pos));
        if (available > 0)
            std::memcpy(report.data(), data + pos, size_t(available));
        pos += size_t(available);

        const CmdCode code = CodesInUse[selector % CodeCount];
        if ((flags & 1) && length >= 16) {
            const quint32 command = code;
            std::memcpy(report.data() + 12, &command, 4);
        }
        if ((flags & 2) && length >= 24) {
            const quint32 offset = quint32(selector) * 10;
            std::memcpy(report.data() + 16, &offset, 4);
        }
        if ((flags & 4) && length == wire::ReportSize) {
            const quint32 sum = wire::checksum(report.constData());
            std::memcpy(report.data() + 8, &sum, 4);
        }
        // What the reader thread does with a report it has read.
        bool bError = length != wire::ReportSize || !wire::isValidReport(report.constData(), length);
        if (flags & 8)
            bError = !bError;
        g_engine->doDataRecieved(report, bError);
        if (flags & 16)
            g_engine->cancel(code);
    }
}

void startUnwaitedRequests()
{
    DataTransfer& engine = *g_engine;
    engine.readData(CmdReadConfig, layout::ConfigSize, nullptr, true, NoTimeout);
    engine.readData(CmdReadSceneData, layout::SceneSize, nullptr, true, NoTimeout);
    engine.readData(CmdReadMicLevels, 40, nullptr, false, NoTimeout);
    engine.transfer({CmdReadSpeakerDistances, CmdSpeakerTestAlt}, {}, false, 48, nullptr, nullptr, false, NoTimeout);
    engine.transfer({CmdReadSpeakerPhases, CmdSpeakerTestAlt}, {}, false, 48, nullptr, nullptr, false, NoTimeout);
    const wire::SweepPointRequest sweep{30};
    UCharBuffer sweepRequest(sizeof sweep, 0);
    std::memcpy(sweepRequest.data(), &sweep, sizeof sweep);
    engine.transfer({CmdReadSweepPoints, CmdSweepAltA, CmdSweepAltB}, sweepRequest, false, 48, nullptr, nullptr,
                    false, NoTimeout);
    engine.readData(CmdUpgradeReady, 6, nullptr, false, NoTimeout);
    const wire::UpgradeSummary summary{};
    UCharBuffer verifyRequest(sizeof summary, 0);
    std::memcpy(verifyRequest.data(), &summary, sizeof summary);
    engine.transfer({CmdUpgradeVerify}, verifyRequest, false, 28, nullptr, nullptr, false, NoTimeout);
    const wire::BandRecord band{};
    engine.sendDataAsync(CmdSetEqBand, &band, sizeof band, NoTimeout, [](bool) {});
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    registerLinkMetaTypes();
    g_engine = new DataTransfer;
    // Receivers that re-enter the engine, as the device connection's slots may.
    QObject::connect(g_engine, &DataTransfer::dataRecieved, g_engine, [](CmdCode cmd, UCharBuffer dat) {
        if (dat.size() % 7 == 3)
            g_engine->readData(cmd, int(dat.size()), nullptr, false, NoTimeout);
    });
    QObject::connect(g_engine, &DataTransfer::progressChanged, g_engine, [](CmdCode cmd, int cur, int) {
        if (cur == 20)
            g_engine->cancel(cmd);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    startUnwaitedRequests();

    static const UCharBuffer scene(layout::SceneSize, 0x5A);
    static const UCharBuffer image(1001, 0xC3);
    // Two waited writes, the second inside the first one's wait; the reports arrive inside
    // the inner wait, and everything left is aborted there.
    QMetaObject::invokeMethod(g_engine, [data, size] {
        QMetaObject::invokeMethod(g_engine, [data, size] {
            feed(data, size);
            g_engine->abortAll();
        }, Qt::QueuedConnection);
        g_engine->sendData(CmdUpgradeData, image.constData(), int(image.size()), true, NoTimeout);
    }, Qt::QueuedConnection);
    g_engine->sendData(CmdWriteSceneData, scene.constData(), int(scene.size()), true, NoTimeout);

    g_engine->abortAll();
    if (g_engine->outstanding() != 0)
        __builtin_trap();
    return 0;
}
