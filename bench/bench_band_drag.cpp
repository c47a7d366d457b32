// A band dragged over twelve linked channels against the virtual processor at full-speed timing
// (1 ms each way): 120 mouse moves a second for 2 s through the parameter facade, each move
// one band command per channel. Prints how long after the last move the processor holds every
// channel's final values, and how many commands went out against how many were posted and how
// many the link could carry in the time.
//
// The baseline, measured in the same run on the same link: one band command's round trip on
// an idle queue. Settling after the last move needs at least the twelve commands of that move,
// plus the one that may still be on the wire: about 13 round trips.
//
// Run: build/bench/bench_band_drag [drags]

#include "device/DSPDevice.h"
#include "device/DeviceUi.h"
#include "device/DspConfig.h"
#include "device/HidBackend.h"
#include "device/WireRecords.h"
#include "model/DataManager.h"
#include "model/MementoManager.h"
#include "model/OutputChannel.h"
#include "vproc/VirtualHidBackend.h"

#include "common/WaitUntil.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMutex>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int Inputs = 8;
constexpr int Outputs = 12;
constexpr int Band = 10;
constexpr int MovesPerSecond = 120;
constexpr int DragMs = 2000;
constexpr int Moves = MovesPerSecond * DragMs / 1000;
constexpr double SettleGoalMs = 30.0;

double msBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// The virtual processor's backend, with the time each band report was taken by the processor:
// its write returns once the processor has handled it.
class TimedBackend : public HidBackend
{
public:
    struct Taken {
        quint32 channel;
        Clock::time_point at;
    };

    explicit TimedBackend(VirtualHidBackend& inner) : m_inner(inner) {}

    std::unique_ptr<HidHandle> open(unsigned short vendorId, unsigned short productId, HidOpenError* error) override
    {
        std::unique_ptr<HidHandle> handle = m_inner.open(vendorId, productId, error);
        return handle ? std::make_unique<Handle>(std::move(handle), this) : nullptr;
    }
    void exit() override { m_inner.exit(); }

    QList<Taken> taken() const
    {
        QMutexLocker lock(&m_mutex);
        return m_taken;
    }
    void clear()
    {
        QMutexLocker lock(&m_mutex);
        m_taken.clear();
    }

private:
    class Handle : public HidHandle
    {
    public:
        Handle(std::unique_ptr<HidHandle> inner, TimedBackend* owner) : m_inner(std::move(inner)), m_owner(owner) {}
        int read(unsigned char* data, int length, int timeoutMs) override { return m_inner->read(data, length, timeoutMs); }
        void interruptRead() override { m_inner->interruptRead(); }
        int write(const unsigned char* data, int length) override
        {
            const int n = m_inner->write(data, length);
            const auto report = wire::decode<wire::Report>(data + 1, length - 1);
            if (n == length && report.command == CmdSetEqBand) {
                const auto band = wire::decode<wire::BandRecord>(report.payload, wire::PayloadSize);
                QMutexLocker lock(&m_owner->m_mutex);
                m_owner->m_taken.append({band.channel, Clock::now()});
            }
            return n;
        }

    private:
        std::unique_ptr<HidHandle> m_inner;
        TimedBackend* m_owner;
    };

    VirtualHidBackend& m_inner;
    mutable QMutex m_mutex;
    QList<Taken> m_taken;
};

// Keeps the load's notices off the output.
class QuietUi : public DeviceUi
{
public:
    void showMsg(const QString&, const QString&, bool) override {}
    void closeAfter(int) override {}
    void closeMsg() override {}
    bool confirm(const QString&) override { return false; }
    QString askOpenFile(const QString&) override { return {}; }
};

struct Rig {
    QuietUi ui;
    VirtualHidBackend backend{Inputs, Outputs};
    TimedBackend timed{backend};
    std::unique_ptr<DSPDevice> device;
    std::unique_ptr<MementoManager> mementos;
    std::unique_ptr<DataManager> data;

    Rig()
    {
        setDeviceUi(&ui);
        setHidBackend(&timed);
        backend.setLatency(std::chrono::milliseconds(1));
        backend.plug();
        device = std::make_unique<DSPDevice>(Inputs, Outputs);
        device->setLoadDelay(0);
        mementos = std::make_unique<MementoManager>(Outputs, Inputs, device.get());
        data = std::make_unique<DataManager>(device.get());
    }
    ~Rig()
    {
        data.reset();
        mementos.reset();
        device.reset();
        setHidBackend(nullptr);
        setDeviceUi(nullptr);
    }
    bool loaded()
    {
        bool done = false;
        QObject::connect(device.get(), &DSPDevice::dspParaLoaded, device.get(), [&] { done = true; });
        return waitUntil([&] { return done; }, 30000);
    }
    bool drained() { return waitUntil([] { return DSPDevice::pendingCommands() == 0; }, 30000); }
};

// One band command's round trip on an idle queue, median of a few.
double roundTripMs(Rig& rig)
{
    std::vector<double> trips;
    for (int i = 0; i < 40; ++i) {
        wire::BandRecord r{};
        r.channel = 0;
        r.band = Band;
        r.order = 1.0f;
        r.frequency = 1000.0f + float(i);
        r.q = 2.0f;
        const Clock::time_point start = Clock::now();
        if (!rig.device->execCommand(CmdSetEqBand, &r, int(sizeof r)))
            return -1;
        trips.push_back(msBetween(start, Clock::now()));
    }
    std::sort(trips.begin(), trips.end());
    return trips[trips.size() / 2];
}

struct DragFigures {
    bool ok = false;
    double settleMs = 0;   // last move -> the processor holds every final value
    int posted = 0;
    int sent = 0;
    double spanMs = 0;     // first move -> last command received
};

DragFigures drag(Rig& rig)
{
    DragFigures f;
    DataManager& data = *rig.data;
    QList<OutputChannel*> linked;
    for (int ch = 0; ch < Outputs; ++ch)
        linked.append(data.outputChannel(ch));
    data.setSelectedChannel(linked.first());
    data.setEqChannels(linked);
    const int dragged = data.selectedChannel()->index();
    rig.drained();
    rig.timed.clear();

    // Moves at their due times on the GUI thread, as the mouse delivers them.
    const Clock::time_point start = Clock::now();
    Clock::time_point lastMove;
    int move = 0;
    QEventLoop loop;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setSingleShot(true);
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        const double t = double(move) / (Moves - 1);
        const int freq = int(std::lround(200.0 * std::pow(20.0, t)));   // 200 Hz .. 4 kHz
        const double gain = -6.0 + 12.0 * t;
        data.moveBand(dragged, Band, freq, gain, data.bandQ(dragged, Band));
        lastMove = Clock::now();
        if (++move == Moves) {
            loop.quit();
            return;
        }
        const auto due = start + std::chrono::microseconds(qint64(move) * 1000000 / MovesPerSecond);
        tick.start(int(std::max<qint64>(0, std::chrono::duration_cast<std::chrono::milliseconds>(
                                               due - Clock::now()).count())));
    });
    tick.start(0);
    loop.exec();
    f.posted = Moves * Outputs;
    if (!rig.drained())
        return f;

    // The processor's band must equal the image's on every channel; it holds it since it took
    // the last band report of that channel.
    const DspConfig& image = rig.device->params();
    layout::FilterBand held[Outputs];
    rig.backend.withProcessor([&](VirtualProcessor& p) {
        for (int ch = 0; ch < Outputs; ++ch)
            held[ch] = p.config().band(ch, Band);
    });
    Clock::time_point settled = lastMove;
    const QList<TimedBackend::Taken> reports = rig.timed.taken();
    for (int ch = 0; ch < Outputs; ++ch) {
        const layout::FilterBand want = image.band(ch, Band);
        if (held[ch].frequency != want.frequency || held[ch].gain != want.gain || held[ch].q != want.q) {
            std::fprintf(stderr, "channel %d does not hold the final value\n", ch + 1);
            return f;
        }
        for (auto it = reports.crbegin(); it != reports.crend(); ++it) {
            if (it->channel == quint32(ch)) {
                settled = std::max(settled, it->at);
                break;
            }
        }
    }
    f.ok = true;
    f.settleMs = msBetween(lastMove, settled);
    f.sent = int(reports.size());
    f.spanMs = msBetween(start, reports.isEmpty() ? start : reports.last().at);
    return f;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    registerLinkMetaTypes();
    const int drags = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    QTextStream out(stdout);

    Rig rig;
    if (!rig.loaded()) {
        std::fprintf(stderr, "the virtual processor did not load\n");
        return 1;
    }
    const double tripMs = roundTripMs(rig);
    out << QString::asprintf("band drag over %d linked channels, %d moves/s for %d ms, 1 ms latency each way\n",
                             Outputs, MovesPerSecond, DragMs);
    out << QString::asprintf("  baseline: one command's round trip on an idle queue %.2f ms\n", tripMs);
    std::vector<double> settles;
    for (int i = 0; i < drags; ++i) {
        const DragFigures f = drag(rig);
        if (!f.ok) {
            std::fprintf(stderr, "drag %d failed\n", i);
            return 1;
        }
        const double capacity = f.spanMs / tripMs;
        out << QString::asprintf("  drag %d: settled %.1f ms after the last move (%.1f round trips, goal <= %.0f ms); "
                                 "commands posted %d, sent %d, link capacity in %.0f ms %.0f (sent/capacity %.2f)\n",
                                 i + 1, f.settleMs, f.settleMs / tripMs, SettleGoalMs, f.posted, f.sent, f.spanMs,
                                 capacity, f.sent / capacity);
        out.flush();
        settles.push_back(f.settleMs);
    }
    std::sort(settles.begin(), settles.end());
    out << QString::asprintf("  settle median %.1f ms, worst %.1f ms\n", settles[settles.size() / 2], settles.back());
    return 0;
}
