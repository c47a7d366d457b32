/*
 * Runs one connection to a real or virtual processor from start to end and turns asynchronous
 * device signals into blocking calls that return an Outcome. Opening starts the virtual processor
 * if asked, connects, waits in a local event loop for the configuration and then settles the
 * model. Commands queue their changes through the data facade and wait until none is pending. A
 * processor that falls silent is disconnected by a slot, which ends such a wait, and a flag
 * records the cause for the message. Closing waits, drops facade and device, and saves the demo
 * state before the virtual processor is stopped.
 */
#include "cli/ProcessorSession.h"

#include "cli/Names.h"
#include "cli/ProgressLine.h"
#include "device/DSPDevice.h"
#include "device/DeviceUi.h"
#include "device/DspConfig.h"
#include "device/HidBackend.h"
#include "device/HidPermissionNotice.h"
#include "device/ProcessorModels.h"
#include "model/DataManager.h"
#include "vproc/DemoMode.h"
#include "vproc/DemoState.h"
#include "vproc/VirtualHidBackend.h"
#include "vproc/VirtualProcessor.h"

#include <QEventLoop>
#include <QFile>
#include <QPointer>
#include <QTimer>

namespace {

constexpr int DefaultType = 0;   // MTQ-7B: the counts to connect with before the model is known
constexpr int IdlePollMs = 5;
// 24 hours are 86,400,000 ms, which still fits the int that dropRepliesFor is given.
constexpr quint32 SilentForeverMs = 24u * 3600u * 1000u;

QString noProcessorText()
{
    return QStringLiteral("No processor found: connect it by USB (vendor 0x2018, product 0x0101), "
                          "or try the virtual one with --demo.");
}

} // namespace

ProcessorSession::ProcessorSession(const SessionOptions& options, QObject* parent)
    : QObject(parent)
    , m_options(options)
    , m_progress(new ProgressLine(options.quiet, this))
{
}

// Covers a session that was not closed: it neither waits nor saves. After close() the pointers are
// null, so dropDevice deletes nothing a second time.
ProcessorSession::~ProcessorSession()
{
    dropDevice();
    demo::stop();
}

Outcome ProcessorSession::open()
{
    // The virtual processor and its faults must be in place before connectWith creates the
    // DSPDevice, which tries to connect as it is built.
    if (m_options.demo) {
        const Outcome demo = startDemo();
        if (!demo.ok())
            return demo;
    }
    // One open and one configuration load per run: the connection is made once, with the
    // counts of the model asked for (or the first), and follows the model it finds.
    const ProcessorModel* asked = processorModel(m_options.modelType >= 0 ? m_options.modelType : DefaultType);
    Outcome outcome = connectWith(asked->inputs, asked->outputs);
    if (!outcome.ok())
        return outcome;
    if (m_device->isInLoader()) {
        // Nothing was read: the model stays the one asked for.
        m_model = asked;
        return Outcome::success();
    }
    const ProcessorModel* model = nullptr;
    outcome = checkModel(&model);
    if (!outcome.ok())
        return outcome;
    // The configuration block is the same for every model, but the channels and the scene
    // files follow the counts: the facade is built again over the same connection.
    if (model->inputs != m_device->inputCount() || model->outputs != m_device->outputCount()) {
        // The facade goes first, while the device it was built on still has the old counts. A
        // pointer taken from data() before this point is no longer valid afterwards.
        delete m_data;
        m_device->setChannelCounts(model->inputs, model->outputs);
        m_data = new DataManager(m_device, this);
    }
    // Set after the possible rebuild, so that the facade in use is the one that learns the model.
    m_data->setModel(model);
    m_model = model;

    // The silence starts after the load. Set any earlier, it would make open() itself fail instead
    // of the command under test.
    if (m_options.demo && m_options.demoFault == QLatin1String("silent"))
        demo::backend()->dropRepliesFor(int(SilentForeverMs));
    return Outcome::success();
}

bool ProcessorSession::inLoader() const
{
    return m_device && m_device->isInLoader();
}

Outcome ProcessorSession::startDemo()
{
    int type = m_options.modelType >= 0 ? m_options.modelType : DefaultType;
    quint32 identity = 0;
    if (!m_options.demoModel.isEmpty()) {
        // A model name, or the identity word of a processor this tool does not tune.
        const int named = names::modelType(m_options.demoModel);
        // A model name wins over a hexadecimal reading of the same text. A word such as "1234"
        // that names no model becomes identity 0x1234, while the channel counts stay those of the
        // type chosen above.
        bool isWord = false;
        const quint32 word = m_options.demoModel.toUInt(&isWord, 16);
        if (named >= 0)
            type = named;
        else if (isWord)
            identity = word;
        else
            return Outcome::failure(ExitUsage, QStringLiteral("--demo-model: unknown model \"%1\"").arg(m_options.demoModel));
    }
    const ProcessorModel* model = processorModel(type);
    demo::start(type, model->inputs, model->outputs, demo::Choice::Always);
    VirtualHidBackend* backend = demo::backend();
    QString why;
    bool loaded = true;
    // A state file that does not exist yet is no failure: the run begins with a new processor, and
    // close() creates the file.
    if (!m_options.demoState.isEmpty() && QFile::exists(m_options.demoState)) {
        backend->withProcessor([&](VirtualProcessor& p) { loaded = demostate::load(p, m_options.demoState, &why); });
    }
    if (!loaded)
        return Outcome::failure(ExitFailed, QStringLiteral("%1: %2").arg(m_options.demoState, why));
    // Only a processor that came from the file (or a new one) may replace it at the end.
    m_keepDemoState = !m_options.demoState.isEmpty();
    // Applied after the state was loaded, so that the identity asked for has the last word.
    if (identity != 0)
        backend->withProcessor([identity](VirtualProcessor& p) { p.setModelCode(identity); });
    if (m_options.demoLatencyUs >= 0)
        backend->setLatency(std::chrono::microseconds(m_options.demoLatencyUs));
    // "silent" is missing from this chain because open() applies it once the configuration has
    // been loaded.
    if (m_options.demoFault == QLatin1String("unplugged"))
        backend->unplug();
    else if (m_options.demoFault == QLatin1String("denied"))
        backend->setPermissionDenied(true);
    else if (m_options.demoFault == QLatin1String("loader"))
        backend->withProcessor([](VirtualProcessor& p) { p.setMode(VirtualProcessor::Mode::Loader); });
    else if (m_options.demoFault == QLatin1String("flash"))
        backend->withProcessor([](VirtualProcessor& p) { p.setStuckImageWord(0, 0xFFFFFFFFu); });
    else if (m_options.demoFault == QLatin1String("pulled-in-image"))
        backend->unplugOn(CmdUpgradeData, 10);
    return Outcome::success();
}

// The causes share one exit code, and the text alone tells the user which of them it was.
Outcome ProcessorSession::openFailure(HidOpenError error)
{
    switch (error) {
    case HidOpenError::PermissionDenied:
        return Outcome::failure(ExitNoProcessor, hidPermissionNoticeText());
    case HidOpenError::NotFound:
        return Outcome::failure(ExitNoProcessor, noProcessorText());
    default:
        return Outcome::failure(ExitNoProcessor, QStringLiteral("The processor is connected but could not be opened "
                                                                "(is another program using it?)."));
    }
}

Outcome ProcessorSession::connectWith(int inputCount, int outputCount)
{
    m_stalled = false;
    m_device = new DSPDevice(inputCount, outputCount, this);
    m_data = new DataManager(m_device, this);
    // Progress and the silence slot are connected before the load is awaited, so the first
    // transfer is already shown and a processor that does not answer it is noticed.
    m_progress->follow(m_device->transfer());
    connect(m_device, &DSPDevice::respondingChanged, this, &ProcessorSession::doRespondingChanged);
    if (!m_device->isConnected())
        return openFailure(m_device->openError());
    // The virtual processor needs no time to settle, after the connection or any other step.
    if (m_options.demo) {
        m_device->setLoadDelay(0);
        m_device->setPauseScale(0.0);
    }
    return waitForLoad();
}

// The loop ends with 1 when the configuration is loaded or the processor sits in its loader, and
// with 0 when the connection or the answers are lost. The loop is the context of the connections,
// so they vanish with it on return.
Outcome ProcessorSession::waitForLoad()
{
    QEventLoop loop;
    // The QPointer turns null if the device is deleted while the loop runs, and the lambdas then
    // count it as lost.
    const QPointer<DSPDevice> device(m_device);
    connect(m_device, &DSPDevice::dspParaLoaded, &loop, [&loop] { loop.exit(1); });
    // A processor waiting in its loader has no configuration to load.
    connect(m_device, &DSPDevice::loaderChanged, &loop, [&loop, device] {
        // The signal tells of a change either way, so leaving the loader must not end the wait.
        if (device && device->isInLoader())
            loop.exit(1);
    });
    connect(m_device, &DSPDevice::connectStateChanged, &loop, [&loop, device] {
        if (!device || !device->isConnected())
            loop.exit(0);
    });
    // doRespondingChanged was connected to this signal earlier, in connectWith, and so runs first:
    // m_stalled is already set when transferFailure picks its text.
    connect(m_device, &DSPDevice::respondingChanged, &loop, [&loop, device] {
        if (!device || !device->isResponding())
            loop.exit(0);
    });
    if (loop.exec() == 1)
        return Outcome::success();
    return transferFailure(QStringLiteral("Loading the configuration"));
}

Outcome ProcessorSession::reload()
{
    if (!m_device || !m_device->isConnected())
        return transferFailure(QStringLiteral("Loading the configuration"));
    m_progress->setSubject(QString());
    // waitForLoad connects its signals after this call has returned, so it relies on the load
    // finishing later, from the event loop.
    m_data->reloadParams();
    return waitForLoad();
}

Outcome ProcessorSession::checkModel(const ProcessorModel** model) const
{
    // The identity is part of the loaded configuration, so this check makes sense only after
    // waitForLoad has succeeded.
    const quint32 identity = m_device->params().modelCode();
    const ProcessorModel* connected = processorModelForWord(identity);
    if (!connected || !connected->isSelectable() || !connected->isNamed()) {
        return Outcome::failure(ExitWrongModel,
                                QStringLiteral("Wrong model: the processor reports \"%1\" (identity 0x%2), which is not "
                                               "a model this tool tunes (%3).")
                                    .arg(m_device->versionText())
                                    .arg(identity, 8, 16, QLatin1Char('0'))
                                    .arg(names::modelNames().join(QStringLiteral(", "))));
    }
    // A negative modelType means that no model was asked for, and any model that passed the test
    // above will do.
    if (m_options.modelType >= 0 && connected->type != m_options.modelType) {
        return Outcome::failure(ExitWrongModel, QStringLiteral("Wrong model: the processor is an %1, not the %2 given with --model.")
                                                    .arg(QLatin1String(connected->name),
                                                         QLatin1String(processorModel(m_options.modelType)->name)));
    }
    *model = connected;
    return Outcome::success();
}

// Polls the count of pending commands every 5 ms. With nothing pending the loop is not entered and
// the call returns at once.
Outcome ProcessorSession::waitIdle()
{
    QEventLoop loop;
    QTimer poll;
    connect(&poll, &QTimer::timeout, &loop, [&loop, this] {
        if (DSPDevice::pendingCommands() == 0 || !m_device || !m_device->isConnected())
            loop.quit();
    });
    poll.start(IdlePollMs);
    if (DSPDevice::pendingCommands() > 0 && m_device && m_device->isConnected())
        loop.exec();
    // The loop also ends when the connection is lost, so its end alone proves nothing and the
    // state is tested again. m_stalled counts as a failure even with an empty queue.
    if (DSPDevice::pendingCommands() > 0 || m_stalled || !m_device || !m_device->isConnected())
        return transferFailure(QStringLiteral("Sending the change"));
    return Outcome::success();
}

void ProcessorSession::doRespondingChanged()
{
    // Requests are re-sent for as long as the processor stays silent: a command-line tool
    // gives up instead, which ends every wait with a failure. An upgrade has its own watchdog,
    // and its loader may take a while to answer.
    if (!m_device || m_device->isResponding() || !m_device->isConnected() || m_device->isUpgrading())
        return;
    // Set before closing, so that whatever the close sets off already finds the reason recorded.
    m_stalled = true;
    m_device->closeDevice();
}

Outcome ProcessorSession::transferFailure(const QString& what) const
{
    // A stalled device has been closed as well, so this test must come before the one for a lost
    // connection. The other way round, silence would be reported as an unplugged processor.
    if (m_stalled)
        return Outcome::failure(ExitTransferFailed,
                                QStringLiteral("%1 failed: the processor stopped answering.").arg(what));
    if (!m_device || !m_device->isConnected())
        return Outcome::failure(ExitTransferFailed,
                                QStringLiteral("%1 failed: the processor went away.").arg(what));
    return Outcome::failure(ExitTransferFailed, QStringLiteral("%1 failed: the processor did not confirm it.").arg(what));
}

// The first failure is the one returned: a save that fails after a failed wait does not replace
// it. The state is saved even when the wait failed. Afterwards data() and device() return null.
Outcome ProcessorSession::close()
{
    Outcome outcome = Outcome::success();
    if (m_device && m_device->isConnected())
        outcome = waitIdle();
    dropDevice();
    if (m_keepDemoState && demo::backend()) {
        bool saved = false;
        demo::backend()->withProcessor([&](VirtualProcessor& p) { saved = demostate::save(p, m_options.demoState); });
        if (!saved && outcome.ok())
            outcome = Outcome::failure(ExitFailed, QStringLiteral("%1: the demo state could not be saved.").arg(m_options.demoState));
    }
    // Comes after the save, which still needs the virtual processor behind demo::backend().
    demo::stop();
    return outcome;
}

void ProcessorSession::dropDevice()
{
    // The facade was built on the device, so it is deleted first. Both pointers are cleared
    // because later code tests them for null.
    delete m_data;
    m_data = nullptr;
    delete m_device;
    m_device = nullptr;
}
