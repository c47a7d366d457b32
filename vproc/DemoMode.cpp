#include "vproc/DemoMode.h"

#include "vproc/DemoSeed.h"
#include "vproc/VirtualHidBackend.h"

#include <QtGlobal>

#include <memory>

namespace {

std::unique_ptr<VirtualHidBackend> g_demo;

} // namespace

namespace demo {

Choice choiceFrom(const QStringList& arguments)
{
    if (arguments.contains(QStringLiteral("--no-demo")))
        return Choice::Never;
    if (arguments.contains(QStringLiteral("--demo")))
        return Choice::Always;
    const QByteArray env = qgetenv("TUVO_DEMO");
    if (env == "1")
        return Choice::Always;
    if (env == "0")
        return Choice::Never;
    return Choice::Auto;
}

bool processorPresent()
{
    HidBackend& hid = hidBackend();
    HidOpenError error = HidOpenError::None;
    std::unique_ptr<HidHandle> handle = hid.open(VirtualHidBackend::VendorId, VirtualHidBackend::ProductId, &error);
    if (handle) {
        // Let go at once: the device connection opens it properly.
        handle.reset();
        hid.exit();
        return true;
    }
    return error != HidOpenError::NotFound;
}

bool start(int modelType, int inputCount, int outputCount, Choice choice)
{
    if (g_demo)
        return true;
    if (choice == Choice::Never || (choice == Choice::Auto && processorPresent()))
        return false;
    auto backend = std::make_unique<VirtualHidBackend>(inputCount, outputCount);
    // TUVO_DEMO_LOADER=1: the processor waits in its loader, as an upgrade cut short leaves it.
    const bool inLoader = qgetenv("TUVO_DEMO_LOADER") == "1";
    backend->withProcessor([modelType, inLoader](VirtualProcessor& p) {
        DemoSeed::apply(p, modelType);
        if (inLoader)
            p.setMode(VirtualProcessor::Mode::Loader);
    });
    setHidBackend(backend.get());
    g_demo = std::move(backend);
    g_demo->plug();
    return true;
}

void stop()
{
    if (!g_demo)
        return;
    g_demo->unplug();
    setHidBackend(nullptr);
    g_demo.reset();   // handles still held elsewhere keep the link alive and fail cleanly
}

VirtualHidBackend* backend()
{
    return g_demo.get();
}

} // namespace demo

bool demoActive()
{
    return g_demo != nullptr;
}
