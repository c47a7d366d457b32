#pragma once

// The parameter model on top of the virtual processor: a DSPDevice talking to a
// VirtualHidBackend, the memento manager and the parameter facade, built in start-up order.
// The cable has no latency, the configuration is read right after a connection and the
// settling pauses are short: what these tests check is what the model sends and shows, not when. Header-only, because only the tests
// that link the whole tool use it.

#include "common/WaitUntil.h"
#include "device/DSPDevice.h"
#include "device/DspConfig.h"
#include "device/HidBackend.h"
#include "model/DataManager.h"
#include "model/MementoManager.h"
#include "vproc/VirtualHidBackend.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

struct ModelRig {
    static constexpr int WaitMs = 20000;   // generous: the machine may be busy
    // The processor's settling pauses, a hundredth as long: they keep their order.
    static constexpr double PauseScale = 0.01;

    VirtualHidBackend backend;
    std::unique_ptr<DSPDevice> device;
    std::unique_ptr<MementoManager> mementos;
    std::unique_ptr<DataManager> data;

    // With plugged set, the processor is connected before the model is built; call
    // waitLoaded() before editing. With inLoader set it waits in its firmware loader, as an
    // upgrade cut short leaves it.
    ModelRig(int inputs, int outputs, bool plugged, bool inLoader = false)
        : backend(inputs, outputs)
    {
        setHidBackend(&backend);
        backend.setLatency(std::chrono::microseconds(0));
        if (inLoader)
            backend.withProcessor([](VirtualProcessor& p) { p.setMode(VirtualProcessor::Mode::Loader); });
        if (plugged)
            backend.plug();
        device = std::make_unique<DSPDevice>(inputs, outputs);
        device->setLoadDelay(0);
        device->setPauseScale(PauseScale);
        mementos = std::make_unique<MementoManager>(outputs, inputs, device.get());
        data = std::make_unique<DataManager>(device.get());
    }

    ~ModelRig()
    {
        data.reset();
        mementos.reset();
        device.reset();
        setHidBackend(nullptr);
    }

    // Waits for the connection and the first configuration load.
    bool waitLoaded()
    {
        QSignalSpy loaded(device.get(), &DSPDevice::dspParaLoaded);
        if (!waitUntil([&] { return device->isConnected(); }, WaitMs))
            return false;
        return loaded.count() > 0 || loaded.wait(WaitMs);
    }

    // Waits until every queued command has been sent and answered.
    bool drain() { return waitUntil([] { return DSPDevice::pendingCommands() == 0; }, WaitMs); }

    // Starts a test from the defaults: image, EQ mode, no reports recorded.
    bool reset()
    {
        if (!drain())
            return false;
        device->params().assign(device->flatDefaults().bytes());
        data->setEqType(DataManager::Peq);
        backend.recorder().clear();
        return true;
    }

    // Every report the processor received, after the queue has drained.
    QList<RecordedReport> sent(quint32 command)
    {
        drain();
        return backend.recorder().reports(command);
    }
    int sentCount()
    {
        drain();
        return backend.recorder().count();
    }

    OutputChannel* ch(int index) const { return data->outputChannel(index); }
    DspConfig& image() { return device->params(); }
};
