#pragma once

#include "cli/ExitCode.h"
#include "cli/SessionOptions.h"
#include "device/HidBackend.h"

#include <QObject>

class DataManager;
class DSPDevice;
class ProgressLine;
struct ProcessorModel;

// One connection to the processor for the length of a command: the virtual one or the one on
// the bus, with the configuration loaded and the model checked; then the parameter facade
// and the device connection exactly as the window builds them. A processor that stops
// answering ends the connection, so that no wait lasts for ever.
class ProcessorSession : public QObject
{
    Q_OBJECT

public:
    explicit ProcessorSession(const SessionOptions& options, QObject* parent = nullptr);
    ~ProcessorSession() override;

    // Connects, loads the configuration and checks the model; a processor waiting in its
    // firmware loader is connected without either.
    Outcome open();
    bool inLoader() const;
    // Waits for the queued commands, lets the processor go and, in the demo, keeps its state.
    Outcome close();

    DataManager* data() const { return m_data; }
    DSPDevice* device() const { return m_device; }
    const ProcessorModel& model() const { return *m_model; }
    ProgressLine* progress() const { return m_progress; }

    // Reads the whole configuration again and waits for it.
    Outcome reload();
    // Waits for a configuration load already under way.
    Outcome waitForLoad();
    // Waits until every queued command has been answered.
    Outcome waitIdle();
    // The failure that ended the connection, for a step that returned false.
    Outcome transferFailure(const QString& what) const;

private slots:
    void doRespondingChanged();

private:
    Outcome startDemo();
    static Outcome openFailure(HidOpenError error);
    Outcome connectWith(int inputCount, int outputCount);
    Outcome checkModel(const ProcessorModel** model) const;
    void dropDevice();

    SessionOptions m_options;
    DSPDevice* m_device = nullptr;
    DataManager* m_data = nullptr;
    ProgressLine* m_progress = nullptr;
    const ProcessorModel* m_model = nullptr;
    bool m_stalled = false;
    bool m_keepDemoState = false;
};
