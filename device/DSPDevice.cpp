#include "device/DSPDevice.h"

#include "device/CommandQueue.h"
#include "device/CustomEvent.h"
#include "device/DataTransfer.h"
#include "device/DeviceUi.h"
#include "device/DspConfig.h"
#include "device/HidDevice.h"
#include "device/HidPermissionNotice.h"
#include "device/HidWatcher.h"
#include "device/LongOperation.h"
#include "device/ProcessorModels.h"
#include "device/QEventWaiter.h"
#include "device/ResponseWatch.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <utility>

namespace {

DSPDevice* g_instance = nullptr;

constexpr int LoadDelayMs = 1000;
constexpr int UpgradeWatchdogMs = 10000;
constexpr int ConfigLoadTimeoutMs = 5000;
// The loader probe (DSPDeviceLoader.cpp): one ready read, given up after ProbeMs. A load
// whose first chunk is unanswered for FirstChunkMs probes again: the processor may have come
// up as its loader meanwhile.
constexpr int ProbeMs = 1000;
constexpr int FirstChunkMs = 2000;
constexpr int MicPollIntervalMs = 50;
constexpr int MicSpectrumPoints = 64;
constexpr int StoppedReloadMs = 50;

// How the progress of each long transfer is shown: the notice text (%1 = percent), its title,
// whether the OK button shows, and how long the notice stays once the transfer is complete.
// The firmware image also keeps the upgrade watchdog running while it goes out.
struct ProgressNotice {
    CmdCode code;
    const char* text;
    const char* title;   // null for the notice's default title
    bool okButton;
    int closeDelayMs;
    bool watchesUpgrade;
};

const ProgressNotice kProgressNotices[] = {
    {CmdReadConfig, QT_TRANSLATE_NOOP("DSPDevice", "Loading ... %1%"), nullptr, true, 1000, false},
    {CmdReadSceneData, QT_TRANSLATE_NOOP("DSPDevice", "Reading ... %1%"), nullptr, true, 1000, false},
    {CmdWriteSceneData, QT_TRANSLATE_NOOP("DSPDevice", "Writing ... %1%"), nullptr, true, 2000, false},
    {CmdUpgradeData, QT_TRANSLATE_NOOP("DSPDevice", "Sending app ... %1%"), QT_TRANSLATE_NOOP("DSPDevice", "Upgrading"),
     false, 2000, true},
};

const ProgressNotice* progressNotice(CmdCode code)
{
    for (const ProgressNotice& notice : kProgressNotices) {
        if (notice.code == code)
            return &notice;
    }
    return nullptr;
}

} // namespace

DSPDevice::DSPDevice(int inputCount, int outputCount, QObject* parent)
    : QObject(parent)
    , m_params(std::make_unique<DspConfig>(DspConfig::makeDefault(inputCount, outputCount)))
    , m_flatDefaults(std::make_unique<DspConfig>(DspConfig::makeDefault(inputCount, outputCount)))
    , m_micSpectrum(MicSpectrumPoints, 0.0)
    , m_sweepCurves(qMax(0, outputCount))
    , m_speakers(qMax(0, outputCount))
    , m_inputCount(inputCount)
    , m_outputCount(outputCount)
{
    g_instance = this;

    m_loadTimer = new QTimer(this);
    m_loadTimer->setSingleShot(true);
    m_loadTimer->setInterval(LoadDelayMs);
    m_loadTimer->setTimerType(Qt::PreciseTimer);   // "a second later", not up to 5 % early
    m_probeTimer = new QTimer(this);
    m_probeTimer->setSingleShot(true);
    m_probeTimer->setInterval(ProbeMs);
    m_firstChunkTimer = new QTimer(this);
    m_firstChunkTimer->setSingleShot(true);
    m_firstChunkTimer->setInterval(FirstChunkMs);
    m_upgradeWatchdog = new QTimer(this);
    m_upgradeWatchdog->setSingleShot(true);
    m_upgradeWatchdog->setInterval(UpgradeWatchdogMs);
    m_micTimer = new QTimer(this);
    m_micTimer->setInterval(MicPollIntervalMs);
    m_sweepTimer = new QTimer(this);
    m_transfer = new DataTransfer(this);
    m_commands = new CommandQueue(m_transfer, [this] { return isConnected(); }, this);
    m_watcher = new HidWatcher(ProcessorVendorId, ProcessorProductId);

    connect(m_transfer, &DataTransfer::dataRecieved, this, &DSPDevice::doDataRecieved);
    connect(m_transfer, &DataTransfer::progressChanged, this, &DSPDevice::doProgressChanged);
    connect(m_transfer, &DataTransfer::cmdSendError, this, &DSPDevice::doCmdSendError);
    connect(m_transfer->responseWatch(), &ResponseWatch::respondingChanged, this, &DSPDevice::respondingChanged);
    connect(m_transfer->stallWatch(), &ResponseWatch::respondingChanged, this, &DSPDevice::doStalled);
    connect(m_transfer, &DataTransfer::requestEnded, this, &DSPDevice::doRequestEnded);
    // A stopped operation's requests end at once, and so do the commands queued for it.
    LongOperation::setHalt([this] {
        m_transfer->abortAll();
        m_commands->failQueued();
    });
    connect(m_watcher, &HidWatcher::connected, this, &DSPDevice::connectDevice, Qt::QueuedConnection);
    connect(m_watcher, &HidWatcher::removed, this, &DSPDevice::closeDevice, Qt::QueuedConnection);
    connect(m_loadTimer, &QTimer::timeout, this, &DSPDevice::loadDspConfigs);
    connect(m_probeTimer, &QTimer::timeout, this, &DSPDevice::doProbeTimeout);
    connect(m_firstChunkTimer, &QTimer::timeout, this, &DSPDevice::doFirstChunkLate);
    connect(m_upgradeWatchdog, &QTimer::timeout, this, &DSPDevice::doUpgradeTimeout);
    connect(m_micTimer, &QTimer::timeout, this, &DSPDevice::readMicAmps);
    connect(m_sweepTimer, &QTimer::timeout, this, &DSPDevice::notifyFreqSweepResult);

    // The processor may already be plugged in.
    if (!isConnected())
        connectDevice();
}

DSPDevice::~DSPDevice()
{
    // Nothing may come back into this object once it is going: end the queue and the
    // requests while it is still whole, then join the worker threads.
    HidDevicePtr device = std::move(m_device);
    LongOperation::setHalt({});
    delete m_loadOperation;
    m_loadOperation = nullptr;
    m_loadTimer->stop();
    m_probeTimer->stop();
    m_firstChunkTimer->stop();
    m_micTimer->stop();
    m_sweepTimer->stop();
    m_transfer->abortAll();
    m_commands->failQueued();
    delete m_transfer;
    m_transfer = nullptr;
    delete m_watcher;
    m_watcher = nullptr;
    device.reset();
    if (g_instance == this)
        g_instance = nullptr;
}

DSPDevice* DSPDevice::instance()
{
    return g_instance;
}

bool DSPDevice::isConnected() const
{
    return m_device && m_device->isOpen();
}

bool DSPDevice::isResponding() const
{
    return isConnected() && m_transfer->responseWatch()->isResponding();
}

DspConfig& DSPDevice::params()
{
    return *m_params;
}

const DspConfig& DSPDevice::params() const
{
    return *m_params;
}

const DspConfig& DSPDevice::flatDefaults() const
{
    return *m_flatDefaults;
}

void DSPDevice::setLoadDelay(int ms)
{
    // Restarts a running timer with the new interval.
    m_loadTimer->setInterval(qMax(0, ms));
}

void DSPDevice::setPauseScale(double scale)
{
    m_pauseScale = scale < 0.0 ? 0.0 : scale;
}

void DSPDevice::setTimeLimitScale(double scale)
{
    m_timeLimitScale = scale < 0.0 ? 0.0 : scale;
    m_transfer->stallWatch()->setLimitMs(int(ResponseWatch::StallLimitMs * m_timeLimitScale));
}

int DSPDevice::scaledPause(int ms) const
{
    return int(ms * m_pauseScale);
}

void DSPDevice::settle(int ms)
{
    QEventWaiter{scaledPause(ms)};
}

int DSPDevice::pendingCommands()
{
    return g_instance ? g_instance->m_commands->pending() : 0;
}

QString DSPDevice::versionText() const
{
    QString text = tr("DSP Version: ");
    if (!isConnected())
        return text + tr("disconnected");
    const quint32 version = m_params->version();
    return text + QStringLiteral("%1-DSP V%2.%3.%4")
                      .arg(QLatin1String(processorModelName(m_params->modelCode())))
                      .arg((version >> 16) & 0xFF)
                      .arg((version >> 8) & 0xFF)
                      .arg(version & 0xFF);
}

void DSPDevice::connectDevice()
{
    // Arrivals repeat (one per HID interface), and an open may wait in a local event loop
    // during which the next arrival is delivered.
    if (m_device || m_connecting)
        return;
    m_connecting = true;
    const QPointer<DSPDevice> self(this);
    auto device = std::make_shared<HidDevice>(ProcessorVendorId, ProcessorProductId);
    // While the open waited for an earlier device to close, any slot could run, including
    // one that destroys this object: then the new device is let go again right here.
    if (!self)
        return;
    m_connecting = false;

    m_openError = device->openError();
    if (!device->isOpen()) {
        if (device->openError() == HidOpenError::PermissionDenied)
            showHidPermissionNotice();
        qWarning("Device(VendorId:%d, ProductId:%d) open failed !!!", int(ProcessorVendorId), int(ProcessorProductId));
        return;
    }
    m_device = std::move(device);
    if (!m_upgrading)
        deviceUi().closeMsg();
    emit connectStateChanged();
    m_transfer->setDevice(m_device);
    // During an upgrade the processor comes and goes as it restarts: the upgrade's own steps
    // talk to it, and nothing is loaded.
    if (!m_upgrading)
        checkConnectedProcessor();
}

void DSPDevice::closeDevice()
{
    if (m_device) {
        // Cleared first, so nothing ended below can start a new request to a device that is gone.
        HidDevicePtr device = std::move(m_device);
        m_loadTimer->stop();
        m_probeTimer->stop();
        m_firstChunkTimer->stop();
        m_probing = false;
        m_transfer->abortAll();
        m_commands->failQueued();
        device.reset();
        if (!m_upgrading)
            deviceUi().showMsg(tr("Device disconnected, waiting connect ..."), QString(), true);
    }
    setInLoader(false);
    emit connectStateChanged();
    m_transfer->setDevice(m_device);
}

void DSPDevice::loadDspConfigs()
{
    // Without a device the request could only be re-sent into the void until the next
    // connection, which schedules a load of its own.
    if (m_upgrading || m_inLoader || !isConnected())
        return;
    if (!m_transfer->readData(CmdReadConfig, layout::ConfigSize, nullptr, true, ConfigLoadTimeoutMs))
        return;
    m_firstChunkTimer->start();
    // The load shows its progress: the user may cancel it, and a processor that stops
    // answering ends it. It ends with its request.
    if (!m_loadOperation && m_transfer->isOutstanding(CmdReadConfig)) {
        m_loadOperation = new LongOperation;
        m_loadOperation->setBackground(true);
        // On screen from the start, with its Cancel, not only once the first chunk is in.
        doProgressChanged(CmdReadConfig, 0, 1);
    }
}

void DSPDevice::doRequestEnded(CmdCode cmd, bool)
{
    if (cmd != CmdReadConfig || !m_loadOperation)
        return;
    LongOperation* op = std::exchange(m_loadOperation, nullptr);
    delete op;
}

void DSPDevice::doStalled(bool responding)
{
    if (responding)
        return;
    LongOperation::stopSilent();
    // Counted afresh: the next operation gets the whole limit, not what is left of this one.
    m_transfer->stallWatch()->reset();
}

void DSPDevice::checkWhenStopped()
{
    if (!LongOperation::isStopping()) {
        checkConnectedProcessor();
        return;
    }
    QTimer::singleShot(scaledPause(StoppedReloadMs), this, [this] {
        if (isConnected())
            checkWhenStopped();
    });
}

void DSPDevice::reloadWhenStopped()
{
    // Once the stopped operation has unwound the engine takes requests again.
    QTimer::singleShot(scaledPause(StoppedReloadMs), this, [this] {
        if (LongOperation::isStopping())
            reloadWhenStopped();
        else
            loadDspConfigs();
    });
}

bool DSPDevice::isBusy()
{
    return LongOperation::isBusy();
}

void DSPDevice::doDataRecieved(CmdCode cmd, UCharBuffer dat)
{
    switch (cmd) {
    case CmdUpgradeReady:
        // Only the probe reads the ready state without waiting for it.
        if (m_probing)
            recogniseLoader();
        break;
    case CmdReadConfig:
        // The processor answered a configuration read: it runs its application.
        m_firstChunkTimer->stop();
        if (m_probing)
            doProbeTimeout();
        if (!m_params->assign(dat))
            return;   // a block of the wrong length leaves the image as it was
        if (m_loadedScene < 0)
            m_loadedScene = m_params->currentScene();
        emit dspParaLoaded();
        break;
    case CmdReadMicLevels:
        takeMicLevels(dat);
        break;
    default:
        break;
    }
}

void DSPDevice::doProgressChanged(CmdCode cmd, int cur, int total)
{
    // A chunk in: the processor runs its application. (The load shows 0 % before any.)
    if (cmd == CmdReadConfig && cur > 0)
        m_firstChunkTimer->stop();
    const ProgressNotice* notice = progressNotice(cmd);
    if (!notice || total <= 0)
        return;
    const int percent = int(qint64(cur) * 100 / total);
    deviceUi().showMsg(tr(notice->text).arg(percent), notice->title ? tr(notice->title) : QString(),
                       notice->okButton);
    if (percent >= 100)
        deviceUi().closeAfter(notice->closeDelayMs);
    if (notice->watchesUpgrade) {
        if (percent >= 100)
            m_upgradeWatchdog->stop();
        else
            m_upgradeWatchdog->start();
    }
}

void DSPDevice::doCmdSendError(CmdCode cmd)
{
    qWarning("doCmdSendError(): cmd=%#x @@@@@@@@@@@@@@@", uint(cmd));
}


bool DSPDevice::postCommand(CmdCode code, const void* data, int size)
{
    // A newer edit of a field takes the place of an older one still waiting (CommandQueue).
    // A processor in its loader takes no edits: none goes out while an upgrade runs.
    if (!maySend(code) || m_upgrading || LongOperation::isStopping() || !m_commands->enqueue(code, data, size))
        return false;
    QCoreApplication::postEvent(this, new CustomEvent(CommandQueueEventType));
    return true;
}

bool DSPDevice::execCommand(CmdCode code, const void* data, int size)
{
    // Nothing more goes out for an operation that was stopped.
    if (!maySend(code) || LongOperation::isStopping())
        return false;
    const PendingCommandPtr command = m_commands->enqueue(code, data, size, true);
    if (!command)
        return false;
    QCoreApplication::postEvent(this, new CustomEvent(CommandQueueEventType));
    // The queue runs from events and engine replies, never from a caller's stack, so this
    // wait may nest inside any other: it ends as soon as its own command is answered.
    return m_commands->wait(command);
}

void DSPDevice::customEvent(QEvent* event)
{
    if (int(event->type()) != CommandQueueEventType)
        return;
    m_commands->run();
}
