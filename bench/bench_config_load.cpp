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
// Each request's steps are stamped where they cross the HID seam and printed as medians: the
// turnaround from a reply read to the next request's write (for the tool: reader thread -> GUI
// thread -> writer thread), the write (the latency) and the wait for the reply.
//
// Run: build/bench/bench_config_load [loads at 1 ms] [loads at 0 ms]

#include "device/DataTransfer.h"
#include "device/DspConfigLayout.h"
#include "device/HidDevice.h"
#include "device/WireRecords.h"
#include "vproc/VirtualHidBackend.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMutex>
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

using Clock = std::chrono::steady_clock;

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

// The virtual processor's backend with a time stamp at each step of a request that happens on
// the HID seam: a write entered (the writing thread has the report) and returned (the processor
// took it), a read returned with a report (the reading thread has the reply).
class TracingBackend : public HidBackend
{
public:
    struct Trace {
        std::vector<Clock::time_point> writeEntered, writeReturned, readReturned;
    };

    explicit TracingBackend(VirtualHidBackend& inner) : m_inner(inner) {}

    std::unique_ptr<HidHandle> open(unsigned short vendorId, unsigned short productId, HidOpenError* error) override
    {
        std::unique_ptr<HidHandle> handle = m_inner.open(vendorId, productId, error);
        return handle ? std::make_unique<Handle>(std::move(handle), this) : nullptr;
    }
    void exit() override { m_inner.exit(); }

    void start()
    {
        QMutexLocker lock(&m_mutex);
        m_trace = {};
    }
    Trace trace() const
    {
        QMutexLocker lock(&m_mutex);
        return m_trace;
    }

private:
    class Handle : public HidHandle
    {
    public:
        Handle(std::unique_ptr<HidHandle> inner, TracingBackend* owner) : m_inner(std::move(inner)), m_owner(owner) {}
        int read(unsigned char* data, int length, int timeoutMs) override
        {
            const int n = m_inner->read(data, length, timeoutMs);
            if (n > 0)
                m_owner->stamp(&Trace::readReturned, Clock::now());
            return n;
        }
        int write(const unsigned char* data, int length) override
        {
            const Clock::time_point entered = Clock::now();
            const int n = m_inner->write(data, length);
            const Clock::time_point returned = Clock::now();
            m_owner->stamp(&Trace::writeEntered, entered);
            m_owner->stamp(&Trace::writeReturned, returned);
            return n;
        }
        void interruptRead() override { m_inner->interruptRead(); }

    private:
        std::unique_ptr<HidHandle> m_inner;
        TracingBackend* m_owner;
    };

    void stamp(std::vector<Clock::time_point> Trace::*which, Clock::time_point at)
    {
        QMutexLocker lock(&m_mutex);
        (m_trace.*which).push_back(at);
    }

    VirtualHidBackend& m_inner;
    mutable QMutex m_mutex;
    Trace m_trace;
};

TracingBackend* g_tracing = nullptr;

// Where the time of one request goes, median microseconds per step over a whole load.
struct Steps {
    double turnaround = 0;   // the reading thread has a reply -> the writing thread has the next
                             // request (tool: two hand-overs and the GUI thread's work)
    double write = 0;        // write entered -> the processor took it (the latency)
    double replyWait = 0;    // the processor took it -> the reading thread has the reply
};

double medianUs(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double usBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::micro>(to - from).count();
}

// Pairs the stamps of the load's requests (the last `Requests` of each kind).
Steps steps(const TracingBackend::Trace& t)
{
    const auto tail = [](const std::vector<Clock::time_point>& v) {
        return std::vector<Clock::time_point>(v.end() - std::min<size_t>(v.size(), Requests), v.end());
    };
    const auto we = tail(t.writeEntered), wr = tail(t.writeReturned), rr = tail(t.readReturned);
    std::vector<double> turnaround, write, wait;
    for (size_t k = 0; k < std::min({we.size(), wr.size(), rr.size()}); ++k) {
        write.push_back(usBetween(we[k], wr[k]));
        wait.push_back(usBetween(wr[k], rr[k]));
        if (k > 0)
            turnaround.push_back(usBetween(rr[k - 1], we[k]));
    }
    return {medianUs(turnaround), medianUs(write), medianUs(wait)};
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
double toolLoadMs(const UCharBuffer& expected, Steps* stepsOut = nullptr)
{
    Link link;
    UCharBuffer buffer(layout::ConfigSize, 0);
    for (int i = 0; i < WarmUpRequests; ++i)
        check(link.engine->readData(CmdReadConfig, wire::ChunkWords * wire::WordSize, buffer.data(), true, 5000),
              "warm-up");
    std::fill(buffer.begin(), buffer.end(), 0);
    g_tracing->start();
    QElapsedTimer clock;
    clock.start();
    const bool ok = link.engine->readData(CmdReadConfig, layout::ConfigSize, buffer.data(), true, 5000);
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    check(ok && buffer == expected, "tool load");
    if (stepsOut)
        *stepsOut = steps(g_tracing->trace());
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
double idealLoadMs(const UCharBuffer& expected, Steps* stepsOut = nullptr)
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
        g_tracing->start();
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
    if (stepsOut)
        *stepsOut = steps(g_tracing->trace());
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
    TracingBackend tracing(backend);
    g_tracing = &tracing;
    setHidBackend(&tracing);
    backend.plug();
    const UCharBuffer expected = backend.configBytes();
    QTextStream out(stdout);
    out << "configuration load, " << Requests << " requests of 10 words; tool and ideal client alternate\n";

    for (const unsigned long slackNs : {50000ul, 1000ul}) {
        setTimerSlack(slackNs);
        backend.setLatency(std::chrono::milliseconds(1));
        std::vector<double> tool, ideal, ratios;
        std::vector<Steps> toolSteps, idealSteps;
        for (int i = 0; i < slowLoads; ++i) {
            Steps ts, is;
            tool.push_back(toolLoadMs(expected, &ts));
            ideal.push_back(idealLoadMs(expected, &is));
            ratios.push_back(tool.back() / ideal.back());
            toolSteps.push_back(ts);
            idealSteps.push_back(is);
        }
        const auto stepMedian = [](const std::vector<Steps>& v, double Steps::*field) {
            std::vector<double> x;
            for (const Steps& s : v)
                x.push_back(s.*field);
            return medianUs(x);
        };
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
        out << QString::asprintf("    per request, median us: tool  turnaround %.1f, write %.1f, reply %.1f\n"
                                 "                            ideal turnaround %.1f, write %.1f, reply %.1f\n",
                                 stepMedian(toolSteps, &Steps::turnaround), stepMedian(toolSteps, &Steps::write),
                                 stepMedian(toolSteps, &Steps::replyWait), stepMedian(idealSteps, &Steps::turnaround),
                                 stepMedian(idealSteps, &Steps::write), stepMedian(idealSteps, &Steps::replyWait));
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
    g_tracing = nullptr;
    return 0;
}
