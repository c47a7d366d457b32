// Repaints of the EQ display with twelve channels shown, rendered into an image, at window
// ratio 1 and 2 (the display at 1120 x 260 and at 2240 x 520 pixels), with a band picked so its
// circle, own curve and readout are drawn too:
//   full   every element of every channel changed since the last repaint (a scene load), so
//          every curve is computed afresh;
//   drag   one band of one channel moved since the last repaint, as on every move of a drag;
//   linked the same band moved on all twelve channels (a drag while all of them are edited);
//   still  nothing changed (a repaint for another reason).
// Each drawn with the exact curves and with the classic shapes in the same run, in turn round by
// round; the exact figures are given as a ratio to the classic ones. Also a baseline: filling the same image
// once, the least any repaint costs.

#include "app/SysManager.h"
#include "device/DSPDevice.h"
#include "device/DspConfig.h"
#include "device/HidBackend.h"
#include "eq/EQDisplayPanel.h"
#include "model/ConfigManger.h"
#include "model/DataManager.h"
#include "model/OutputChannel.h"
#include "vproc/VirtualHidBackend.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

namespace {

constexpr int Inputs = 8;
constexpr int Channels = 12;
constexpr int Rounds = 600;

// A busy tuning: every band moved, Q from 0.7 to 9, both crossovers on, families mixed.
void busyTuning(DspConfig& image)
{
    for (int c = 0; c < Channels; ++c) {
        for (int j = 0; j < 31; ++j) {
            const float q = float(0.7 + 8.3 * (((j + c) * 7) % 31) / 30.0);
            const float gain = float((((j * 5 + c * 3) % 31) - 18.0) * 0.6 + 0.5);
            image.setBand(c, j, 1.0f, float(int(20 * std::pow(1000.0, j / 30.0))), gain, q);
        }
        image.setBand(c, 31, float(1 + c % 8), float(40 + 30 * c), DspConfig::CrossoverGainField,
                      float(0.70710677 + 0.013 * (c % 3)));
        image.setBand(c, 32, float(1 + (c + 3) % 8), float(20000 - 1500 * c), DspConfig::CrossoverGainField,
                      float(0.70710677 + 0.013 * ((c + 1) % 3)));
    }
}

struct Figures {
    double median = 0.0;   // wall clock
    double p90 = 0.0;
    double cpu = 0.0;      // median of the thread's own CPU time: what a busy machine takes away
};                         // from the wall clock does not count

Figures summary(std::vector<double> us, std::vector<double> cpu)
{
    std::sort(us.begin(), us.end());
    std::sort(cpu.begin(), cpu.end());
    return {us[us.size() / 2], us[us.size() * 9 / 10], cpu[cpu.size() / 2]};
}

double threadCpuUs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e6 + ts.tv_nsec / 1e3;
}

// Microseconds per call of once(); prepare() runs before each call, outside the clock.
template <typename Prepare, typename Fn>
Figures timed(Prepare&& prepare, Fn&& once)
{
    std::vector<double> us;
    std::vector<double> cpu;
    us.reserve(Rounds);
    cpu.reserve(Rounds);
    for (int r = 0; r < 20; ++r) {
        prepare(r);
        once();
    }
    QElapsedTimer t;
    for (int r = 0; r < Rounds; ++r) {
        prepare(r);
        const double c0 = threadCpuUs();
        t.start();
        once();
        us.push_back(t.nsecsElapsed() / 1000.0);
        cpu.push_back(threadCpuUs() - c0);
    }
    return summary(us, cpu);
}

template <typename Fn>
Figures timed(Fn&& once)
{
    return timed([](int) {}, once);
}

// The same repaint drawn both ways, round by round in turn, so that both meet the same machine:
// prepare(r), then the exact and the classic repaint, which goes first alternating.
template <typename Prepare>
std::pair<Figures, Figures> timedPair(EQDisplayPanel& panel, QImage& image, Prepare&& prepare)
{
    std::vector<double> us[2], cpu[2];
    QElapsedTimer t;
    for (int r = 0; r < 20 + Rounds; ++r) {
        prepare(r);
        for (int turn = 0; turn < 2; ++turn) {
            const int k = (turn + r) % 2;   // 0 exact, 1 classic
            panel.setExact(k == 0);
            const double c0 = threadCpuUs();
            t.start();
            panel.render(&image);
            if (r >= 20) {
                us[k].push_back(t.nsecsElapsed() / 1000.0);
                cpu[k].push_back(threadCpuUs() - c0);
            }
        }
    }
    return {summary(us[0], cpu[0]), summary(us[1], cpu[1])};
}

// Every band of every channel a tenth of a decibel up or down, by round: nothing is as it was.
void nudgeAll(DspConfig& image, int round)
{
    const float step = round % 2 ? 0.1f : -0.1f;
    for (int c = 0; c < Channels; ++c) {
        for (int j = 0; j < 31; ++j) {
            const layout::FilterBand b = image.band(c, j);
            image.setBand(c, j, b.order, b.frequency, b.gain + step, b.q);
        }
    }
}

// One band of the channels first .. last moved, as a drag moves it between two repaints.
void drag(DspConfig& image, int round, int first, int last)
{
    for (int c = first; c <= last; ++c) {
        const layout::FilterBand b = image.band(c, 12);
        image.setBand(c, 12, b.order, float(200 + 37 * (round % 20)), float(-6.0 + 0.5 * (round % 20)), b.q);
    }
}

void pick(EQDisplayPanel* panel, const DataManager& data, int chn, int band)
{
    const response::Geometry& g = panel->plotGeometry();
    const OutputChannel* c = data.outputChannel(chn);
    const QPointF at(g.column(c->bandFrequency(band)), g.row(c->bandGain(band)));
    QMouseEvent press(QEvent::MouseButtonPress, at, panel->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(panel, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, panel->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(panel, &release);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QString styleSheet;
    for (const char* path : {":/styles/common.qss", ":/styles/panels.qss"}) {
        QFile file(QString::fromLatin1(path));
        if (file.open(QIODevice::ReadOnly | QIODevice::Text))
            styleSheet += QString::fromUtf8(file.readAll());
    }
    app.setStyleSheet(styleSheet);

    // The processor stays unplugged: the display reads the image through the facade only.
    VirtualHidBackend backend(Inputs, Channels);
    setHidBackend(&backend);
    auto* sys = new SysManager(&app);
    auto* device = new DSPDevice(Inputs, Channels);
    auto* data = new DataManager(device);
    ConfigManger config;   // only read: each round sets the curves it measures
    busyTuning(device->params());
    QList<OutputChannel*> all;
    for (int c = 0; c < Channels; ++c)
        all << data->outputChannel(c);
    data->setSelectedChannel(all.first());
    data->setEqChannels(all);

    std::printf("repaints of the EQ display, %d channels shown, %d rounds each\n", Channels, Rounds);
    std::printf("%6s %-6s %22s %22s %7s\n", "ratio", "what", "exact us", "classic us", "ratio");
    for (double ratio : {1.0, 2.0}) {
        sys->setWindowRatio(ratio, ratio, ratio);
        EQDisplayPanel panel(*data, config);
        panel.resize(int(1120 * ratio), int(260 * ratio));
        panel.show();
        QApplication::processEvents();
        panel.setSwitchesState(QVector<bool>(Channels, true));
        pick(&panel, *data, 6, 17);

        QImage image(panel.size(), QImage::Format_ARGB32_Premultiplied);
        DspConfig& params = device->params();


        struct Case {
            const char* name;
            std::function<void(int)> prepare;
        };
        const Case cases[] = {
            {"full", [&](int r) { nudgeAll(params, r); }},
            {"drag", [&](int r) { drag(params, r, 3, 3); }},
            {"linked", [&](int r) { drag(params, r, 0, Channels - 1); }},
            {"still", [](int) {}},
        };
        for (const Case& c : cases) {
            const auto [exact, classic] = timedPair(panel, image, c.prepare);
            std::printf("%6.0f %-6s %7.0f/%6.0f cpu %6.0f %7.0f/%6.0f cpu %6.0f %7.2f\n", ratio, c.name, exact.median,
                        exact.p90, exact.cpu, classic.median, classic.p90, classic.cpu, exact.cpu / classic.cpu);
        }
        const Figures fill = timed([&] { image.fill(Qt::white); });
        std::printf("%6.0f %-6s %7.1f/%6.1f cpu %6.1f  (baseline: one fill of the image)\n", ratio, "fill",
                    fill.median, fill.p90, fill.cpu);
        panel.setExact(true);
    }
    std::printf("(wall clock median/90th percentile and median thread CPU time in microseconds;\n"
                " ratio = exact / classic, by CPU time)\n");

    delete data;
    delete device;
    setHidBackend(nullptr);
    return 0;
}
