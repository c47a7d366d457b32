// A whole configuration read (301 chunks) from the virtual processor through the real link:
// HID device, reader and writer threads, request engine. Run with the USB full-speed timing
// (1 ms each way) and with none, to show what the lock-step exchange costs. Prints the
// median and best of several reads per setting.

#include "device/DataTransfer.h"
#include "device/DspConfigLayout.h"
#include "device/HidDevice.h"
#include "vproc/DemoSeed.h"
#include "vproc/VirtualHidBackend.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

void measure(const char* label, std::chrono::microseconds latency, int runs)
{
    VirtualHidBackend backend(6, 8);
    backend.withProcessor([](VirtualProcessor& p) { DemoSeed::apply(p, 1); });
    backend.setLatency(latency);
    setHidBackend(&backend);
    backend.plug();
    {
        auto device = std::make_shared<HidDevice>(VirtualHidBackend::VendorId, VirtualHidBackend::ProductId);
        DataTransfer engine;
        engine.setDevice(device);
        const UCharBuffer expected = backend.configBytes();
        std::vector<double> ms;
        for (int i = 0; i < runs; ++i) {
            UCharBuffer block(layout::ConfigSize, 0);
            QElapsedTimer timer;
            timer.start();
            const bool ok = engine.readData(CmdReadConfig, layout::ConfigSize, block.data(), true, 5000);
            ms.push_back(timer.nsecsElapsed() / 1e6);
            if (!ok || block != expected) {
                std::printf("%s: read %d failed\n", label, i);
                return;
            }
        }
        std::sort(ms.begin(), ms.end());
        std::printf("%-28s median %7.1f ms  best %7.1f ms  (%d reads, %.2f ms per chunk)\n", label,
                    ms[ms.size() / 2], ms.front(), runs, ms[ms.size() / 2] / 301.0);
        engine.setDevice(nullptr);
    }
    setHidBackend(nullptr);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    registerLinkMetaTypes();
    measure("full-speed timing (1 ms)", std::chrono::milliseconds(1), 7);
    measure("no latency", std::chrono::microseconds(0), 7);
    return 0;
}
