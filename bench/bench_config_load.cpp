// The full configuration load (301 chunk requests) through the real reader and writer threads
// against the virtual processor. At 1 ms latency each way the link itself needs 301 x 2 ms;
// the ratio to that floor shows what the engine adds. At zero latency the time per request is
// the engine's own cost (framing, thread hand-over, matching, reassembly).
//
// The virtual processor models the latency by sleeping on the writer and reader threads, so
// Linux's timer slack (50 us per sleep by default) lands on top of the floor. The 1 ms figures
// are therefore given twice: with the default slack, and with the slack of the worker threads
// set to 1 us (they inherit it from the thread that starts them), which is closer to a USB
// host controller's polling.
//
// Run: build/bench/bench_config_load [loads at 1 ms] [loads at 0 ms]

#include "device/DataTransfer.h"
#include "device/DspConfigLayout.h"
#include "device/HidDevice.h"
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
#include <memory>
#include <vector>

namespace {

constexpr int Requests = 301;

struct Figures {
    double minMs = 0;
    double medianMs = 0;
};

Figures measure(DataTransfer& engine, const UCharBuffer& expected, int loads)
{
    std::vector<double> times;
    UCharBuffer buffer(layout::ConfigSize, 0);
    for (int i = 0; i < loads; ++i) {
        std::fill(buffer.begin(), buffer.end(), 0);
        QElapsedTimer clock;
        clock.start();
        const bool ok = engine.readData(CmdReadConfig, layout::ConfigSize, buffer.data(), true, 5000);
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        if (!ok || buffer != expected) {
            std::fprintf(stderr, "load %d failed or differs\n", i);
            std::exit(1);
        }
        times.push_back(ms);
    }
    std::sort(times.begin(), times.end());
    return {times.front(), times[times.size() / 2]};
}

} // namespace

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

void setTimerSlack(unsigned long ns)
{
#ifdef Q_OS_LINUX
    prctl(PR_SET_TIMERSLACK, ns);
#else
    Q_UNUSED(ns);
#endif
}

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
    out << "configuration load, " << Requests << " requests of 10 words\n";

    for (const unsigned long slackNs : {50000ul, 1000ul}) {
        setTimerSlack(slackNs);
        Link link;
        backend.setLatency(std::chrono::microseconds(0));
        measure(*link.engine, expected, 1);   // warm-up: threads running, caches filled

        backend.setLatency(std::chrono::milliseconds(1));
        const Figures slow = measure(*link.engine, expected, slowLoads);
        out << QString::asprintf("  1 ms latency each way, timer slack %lu us, %d loads: min %.1f ms, median %.1f ms; "
                                 "floor %.0f ms; ratio min %.3f, median %.3f (goal <= 1.05)\n",
                                 slackNs / 1000, slowLoads, slow.minMs, slow.medianMs, floorMs,
                                 slow.minMs / floorMs, slow.medianMs / floorMs);
        out.flush();
    }

    Link link;
    backend.setLatency(std::chrono::microseconds(0));
    const Figures fast = measure(*link.engine, expected, fastLoads);
    out << QString::asprintf("  0 ms latency, %d loads: min %.1f ms, median %.1f ms; per request min %.1f us, "
                             "median %.1f us\n",
                             fastLoads, fast.minMs, fast.medianMs, fast.minMs * 1000 / Requests,
                             fast.medianMs * 1000 / Requests);
    out.flush();
    setHidBackend(nullptr);
    return 0;
}
