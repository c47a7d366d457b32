// What keeping the edit history costs a drag: one band moved over twelve linked channels,
// the facade's own work per mouse move (image update and twelve band commands, dropped because
// no processor is connected) without the history, against the same with the history recording
// and folding each move into the drag's one step. Runs alternate, so both see the same machine;
// the figure is the ratio of the medians.
//
// Run: build/bench/bench_edit_history [rounds]

#include "device/DSPDevice.h"
#include "device/HidBackend.h"
#include "model/DataManager.h"
#include "model/OutputChannel.h"
#include "model/history/EditHistory.h"
#include "vproc/VirtualHidBackend.h"

#include <QCoreApplication>
#include <QTextStream>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

constexpr int Outputs = 12;
constexpr int Band = 10;
constexpr int Moves = 500;

// Microseconds per move of one drag; the history, when given, closes a step per move as the
// event loop would.
double dragUs(DataManager& data, EditHistory* history)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < Moves; ++i) {
        data.moveBand(0, Band, 500 + (i % 200) * 10, -6.0 + (i % 120) * 0.1, 2.0);
        if (history)
            history->flush();
    }
    const auto end = std::chrono::steady_clock::now();
    if (history)
        history->clear();
    return std::chrono::duration<double, std::micro>(end - start).count() / Moves;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 15;

    VirtualHidBackend backend(8, Outputs);   // never plugged: the edits stay in the tool
    setHidBackend(&backend);
    auto device = std::make_unique<DSPDevice>(8, Outputs);
    auto data = std::make_unique<DataManager>(device.get());
    data->setSelectedChannel(data->outputChannel(0));
    data->setEqChannels(QList<OutputChannel*>(data->outputChannels().cbegin(), data->outputChannels().cend()));

    std::vector<double> plain, recorded;
    for (int r = 0; r < rounds; ++r) {
        plain.push_back(dragUs(*data, nullptr));
        auto history = std::make_unique<EditHistory>(data.get());
        recorded.push_back(dragUs(*data, history.get()));
    }
    QTextStream out(stdout);
    out << QString::asprintf("band drag over %d linked channels, %d moves, %d rounds\n", Outputs, Moves, rounds);
    out << QString::asprintf("  baseline, no history:   %8.2f us per move (median)\n", median(plain));
    out << QString::asprintf("  with the edit history:  %8.2f us per move (median)\n", median(recorded));
    out << QString::asprintf("  ratio:                  %8.2f\n", median(recorded) / median(plain));

    data.reset();
    device.reset();
    setHidBackend(nullptr);
    return 0;
}
