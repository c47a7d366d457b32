// The full configuration load (301 chunk requests) through the real reader and writer threads
// against the virtual processor, next to an ideal client on the same virtual processor at the
// same latency: one thread that writes a chunk request and blocks reading its reply, with no
// event loop and no hand-over between threads. Their ratio is what the tool's threads, events
// and request engine add per request; the goal is 1.05 at most. Loads of the two alternate, so
// both see the same machine.
//
// The virtual processor models the latency by sleeping on the writing and reading threads, so
// Linux's timer slack (50 us per sleep by default) lands on both the tool and the ideal client.
// The 1 ms figures are given twice: with the default slack, and with the slack of every thread
// set to 1 us (threads inherit it from the thread that starts them), which is closer to a USB
// host controller's polling. At zero latency the time per request is the tool's own cost
// (framing, thread hand-over, matching, reassembly).
//
// Run: build/bench/bench_config_load [loads at 1 ms] [loads at 0 ms]

#include "device/DataTransfer.h"
#include "device/DspConfigLayout.h"
#include "device/HidDevice.h"
#include "device/WireRecords.h"
#include "vproc/VirtualHidBackend.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr int Requests = 301;
constexpr int WarmUpRequests = 5;

struct Figures {
    double minMs = 0;
    double medianMs = 0;
};

Figures figures(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return {times.front(), times[times.size() / 2]};
}

void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "%s failed or differs\n", what);
        std::exit(1);
    }
}

// One engine with fresh worker threads; they inherit the calling thread's timer slack.
struct Link {
    HidDevicePtr device;
    std::unique_ptr<DataTransfer> engine;

    Link()
    {
        device = std::make_shared<HidDevice>(VirtualHidBackend::VendorId, VirtualHidBackend::ProductId);
        engine = std::make_unique<DataTransfer>();
        engine->setDevice(device);
    }
    ~Link()
    {
        engine.reset();
        device.reset();
    }
};

// The tool: one whole load through a fresh link, after a few requests to get its threads going.
double toolLoadMs(const UCharBuffer& expected)
{
    Link link;
    UCharBuffer buffer(layout::ConfigSize, 0);
    for (int i = 0; i < WarmUpRequests; ++i)
        check(link.engine->readData(CmdReadConfig, wire::ChunkWords * wire::WordSize, buffer.data(), true, 5000),
              "warm-up");
    std::fill(buffer.begin(), buffer.end(), 0);
    QElapsedTimer clock;
    clock.start();
    const bool ok = link.engine->readData(CmdReadConfig, layout::ConfigSize, buffer.data(), true, 5000);
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    check(ok && buffer == expected, "tool load");
    return ms;
}

// The ideal client's request for the chunk at `offset`, and whether `reply` answers it.
class IdealClient
{
public:
    explicit IdealClient(std::unique_ptr<HidHandle> handle) : m_handle(std::move(handle)) {}

    // Asks for the ten words at `offset`; copies the words the reply carries; false on failure.
    bool request(quint32 offset, unsigned char* block)
    {
        wire::DataChunk ask{};
        ask.header = {offset, quint32(wire::ChunkWords)};
        unsigned char out[wire::OutputReportSize] = {};
        wire::frameReport(m_sequence++, CmdReadConfig, &ask, int(sizeof ask), out + 1);
        if (m_handle->write(out, int(sizeof out)) != int(sizeof out))
            return false;
        for (;;) {
            unsigned char in[wire::ReportSize];
            if (m_handle->read(in, int(sizeof in), 1000) != wire::ReportSize || !wire::isValidReport(in, sizeof in))
                return false;
            const auto reply = wire::decode<wire::Report>(in, sizeof in);
            const auto chunk = wire::decode<wire::DataChunk>(reply.payload, wire::PayloadSize);
            if (reply.command != CmdReadConfig || chunk.header.wordOffset != offset)
                continue;   // not ours
            const int from = int(offset) * wire::WordSize;
            const int bytes = std::min(int(chunk.header.wordCount) * wire::WordSize, layout::ConfigSize - from);
            std::memcpy(block + from, chunk.data, size_t(std::max(0, bytes)));
            return true;
        }
    }

private:
    std::unique_ptr<HidHandle> m_handle;
    quint32 m_sequence = 1;
};

// The ideal client: one whole load on a thread of its own (started here, so it inherits the
// slack), after the same warm-up requests.
double idealLoadMs(const UCharBuffer& expected)
{
    double ms = -1;
    std::thread thread([&] {
        HidOpenError error = HidOpenError::None;
        IdealClient client(hidBackend().open(VirtualHidBackend::VendorId, VirtualHidBackend::ProductId, &error));
        UCharBuffer block(layout::ConfigSize, 0);
        for (int i = 0; i < WarmUpRequests; ++i) {
            if (!client.request(0, block.data()))
                return;
        }
        std::fill(block.begin(), block.end(), 0);
        const auto start = std::chrono::steady_clock::now();
        for (int r = 0; r < Requests; ++r) {
            if (!client.request(quint32(r * wire::ChunkWords), block.data()))
                return;
        }
        ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (block != expected)
            ms = -1;
    });
    thread.join();
    check(ms >= 0, "ideal load");
    return ms;
}

void setTimerSlack(unsigned long ns)
{
#ifdef Q_OS_LINUX
    prctl(PR_SET_TIMERSLACK, ns);
#else
    Q_UNUSED(ns);
#endif
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    registerLinkMetaTypes();
    const int slowLoads = argc > 1 ? std::max(1, atoi(argv[1])) : 10;
    const int fastLoads = argc > 2 ? std::max(1, atoi(argv[2])) : 30;
    const double floorMs = Requests * 2.0;

    VirtualHidBackend backend(8, 12);
    setHidBackend(&backend);
    backend.plug();
    const UCharBuffer expected = backend.configBytes();
    QTextStream out(stdout);
    out << "configuration load, " << Requests << " requests of 10 words; tool and ideal client alternate\n";

    for (const unsigned long slackNs : {50000ul, 1000ul}) {
        setTimerSlack(slackNs);
        backend.setLatency(std::chrono::milliseconds(1));
        std::vector<double> tool, ideal, ratios;
        for (int i = 0; i < slowLoads; ++i) {
            tool.push_back(toolLoadMs(expected));
            ideal.push_back(idealLoadMs(expected));
            ratios.push_back(tool.back() / ideal.back());
        }
        const Figures t = figures(tool);
        const Figures c = figures(ideal);
        const Figures r = figures(ratios);
        out << QString::asprintf("  1 ms latency each way, timer slack %lu us, %d loads each:\n"
                                 "    tool  min %.1f ms, median %.1f ms (floor %.0f ms: %.3f)\n"
                                 "    ideal min %.1f ms, median %.1f ms (floor: %.3f)\n"
                                 "    tool/ideal: of medians %.3f, of mins %.3f, median of pairs %.3f (goal <= 1.05); "
                                 "extra per request %.1f us\n",
                                 slackNs / 1000, slowLoads, t.minMs, t.medianMs, floorMs, t.medianMs / floorMs,
                                 c.minMs, c.medianMs, c.medianMs / floorMs, t.medianMs / c.medianMs,
                                 t.minMs / c.minMs, r.medianMs, (t.medianMs - c.medianMs) * 1000 / Requests);
        out.flush();
    }

    backend.setLatency(std::chrono::microseconds(0));
    std::vector<double> tool, ideal;
    for (int i = 0; i < fastLoads; ++i) {
        tool.push_back(toolLoadMs(expected));
        ideal.push_back(idealLoadMs(expected));
    }
    const Figures t = figures(tool);
    const Figures c = figures(ideal);
    out << QString::asprintf("  0 ms latency, %d loads each: per request tool median %.1f us, ideal median %.1f us\n",
                             fastLoads, t.medianMs * 1000 / Requests, c.medianMs * 1000 / Requests);
    out.flush();
    setHidBackend(nullptr);
    return 0;
}
