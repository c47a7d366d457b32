#include "vproc/DemoMode.h"

#include "device/ProcessorModels.h"
#include "vproc/DemoSeed.h"
#include "vproc/VirtualHidBackend.h"

#include <QtGlobal>

#include <memory>

namespace {

std::unique_ptr<VirtualHidBackend> g_demo;
bool g_offline = false;               // g_demo carries a tune file
HidBackend* g_bus = nullptr;          // what g_demo was installed in front of

bool presentOn(HidBackend& hid)
{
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

// Puts the backend in front of the bus, in place of any virtual processor there was.
void install(std::unique_ptr<VirtualHidBackend> backend, bool offline)
{
    if (g_demo)
        demo::stop();
    g_bus = &hidBackend();
    setHidBackend(backend.get());
    g_demo = std::move(backend);
    g_offline = offline;
    g_demo->plug();
}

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
    return presentOn(hidBackend());
}

bool processorOnBus()
{
    return presentOn(g_demo && g_bus ? *g_bus : hidBackend());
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
    install(std::move(backend), false);
    return true;
}

void startOffline(const ProcessorModel& model, const UCharBuffer& scene)
{
    auto backend = std::make_unique<VirtualHidBackend>(model.inputs, model.outputs);
    backend->withProcessor([&model, &scene](VirtualProcessor& p) {
        p.setModelCode(model.modelWord);
        p.setVersion(DemoSeed::FirmwareVersion);
        p.config().assignScene(scene);
        p.config().setVolumes(0.0, 0.0, true, true);
        p.storeScene(0, scene);
        p.config().setCurrentScene(0);
    });
    install(std::move(backend), true);
}

bool offlineActive()
{
    return g_demo && g_offline;
}

void stop()
{
    if (!g_demo)
        return;
    g_demo->unplug();
    setHidBackend(g_bus);
    g_bus = nullptr;
    g_offline = false;
    g_demo.reset();   // handles still held elsewhere keep the link alive and fail cleanly
}

VirtualHidBackend* backend()
{
    return g_demo.get();
}

} // namespace demo

bool demoActive()
{
    return g_demo != nullptr && !g_offline;
}
