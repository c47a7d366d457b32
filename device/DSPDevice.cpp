#include "device/DSPDevice.h"

#include "device/CustomEvent.h"
#include "device/DataTransfer.h"
#include "device/DeviceUi.h"
#include "device/HidDevice.h"
#include "device/HidPermissionNotice.h"
#include "device/HidWatcher.h"
#include "model/DspConfig.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMap>
#include <QPointer>
#include <QTimer>

namespace {

DSPDevice* g_instance = nullptr;

// Every command queued and not yet finished, by serial; serials count up from 0 for the
// whole process. Touched on the GUI thread only.
QMap<int, PendingCommandPtr> g_pendingCommands;
int g_nextSerial = 0;
// Set while a queued command is on the wire: the queue sends one command at a time.
bool g_queueBusy = false;

constexpr int LoadDelayMs = 1000;
constexpr int UpgradeWatchdogMs = 10000;
constexpr int ConfigLoadTimeoutMs = 5000;
constexpr int CommandTimeoutMs = 1000;

QString modelName(quint32 modelWord)
{
    switch (modelWord) {
    case 0x22EDA101: return QStringLiteral("KSL-7A");
    case 0x4600A101: return QStringLiteral("MTQ-7B");
    case 0x6800A001: return QStringLiteral("ULMAR S-3 PRO");
    case 0x6800A002: return QStringLiteral("ULMAR T-5");
    case 0x6800A102: return QStringLiteral("MTQ-9D");
    case 0x6800A103: return QStringLiteral("MTQ-8C");
    case 0x6800AA01: return QStringLiteral("PEX-11");
    case 0x6800AB01: return QStringLiteral("PEX-12");
    case 0x6800AB02: return QStringLiteral("PEX-13");
    case 0x6A00A101: return QStringLiteral("MTQ-9E");
    case 0x6C00A001: return QStringLiteral("ULMAR S-5 PRO");
    default: return QStringLiteral("LUMO");
    }
}

} // namespace

DSPDevice::DSPDevice(int inputCount, int outputCount, QObject* parent)
    : QObject(parent)
    , m_params(std::make_unique<DspConfig>(DspConfig::makeDefault(inputCount, outputCount)))
    , m_flatDefaults(std::make_unique<DspConfig>(DspConfig::makeDefault(inputCount, outputCount)))
    , m_inputCount(inputCount)
    , m_outputCount(outputCount)
    , m_mixInputCount(qMax(6, inputCount))
{
    g_instance = this;

    m_loadTimer = new QTimer(this);
    m_loadTimer->setSingleShot(true);
    m_loadTimer->setInterval(LoadDelayMs);
    m_loadTimer->setTimerType(Qt::PreciseTimer);   // "a second later", not up to 5 % early
    m_upgradeWatchdog = new QTimer(this);
    m_upgradeWatchdog->setSingleShot(true);
    m_upgradeWatchdog->setInterval(UpgradeWatchdogMs);
    m_transfer = new DataTransfer(this);
    m_watcher = new HidWatcher(quint16(m_vendorId), quint16(m_productId));

    connect(m_transfer, &DataTransfer::dataRecieved, this, &DSPDevice::doDataRecieved);
    connect(m_transfer, &DataTransfer::progressChanged, this, &DSPDevice::doProgressChanged);
    connect(m_transfer, &DataTransfer::cmdSendError, this, &DSPDevice::doCmdSendError);
    connect(m_watcher, &HidWatcher::connected, this, &DSPDevice::connectDevice, Qt::QueuedConnection);
    connect(m_watcher, &HidWatcher::removed, this, &DSPDevice::closeDevice, Qt::QueuedConnection);
    connect(m_loadTimer, &QTimer::timeout, this, &DSPDevice::loadDspConfigs);
    connect(m_upgradeWatchdog, &QTimer::timeout, this, &DSPDevice::doUpgradeTimeout);

    // The processor may already be plugged in.
    if (!isConnected())
        connectDevice();
}

DSPDevice::~DSPDevice()
{
    // Nothing may come back into this object once it is going: end the queue and the
    // requests while it is still whole, then join the worker threads.
    HidDevicePtr device = std::move(m_device);
    m_loadTimer->stop();
    m_transfer->abortAll();
    failQueuedCommands();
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

int DSPDevice::pendingCommands()
{
    return int(g_pendingCommands.size());
}

QString DSPDevice::versionText() const
{
    QString text = tr("DSP Version: ");
    if (!isConnected())
        return text + tr("disconnected");
    const quint32 version = m_params->version();
    return text + QStringLiteral("%1-DSP V%2.%3.%4")
                      .arg(modelName(m_params->modelCode()))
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
    auto device = std::make_shared<HidDevice>(quint16(m_vendorId), quint16(m_productId));
    // While the open waited for an earlier device to close, any slot could run, including
    // one that destroys this object: then the new device is let go again right here.
    if (!self)
        return;
    m_connecting = false;

    if (!device->isOpen()) {
        if (device->openError() == HidOpenError::PermissionDenied)
            showHidPermissionNotice();
        qWarning("Device(VendorId:%d, ProductId:%d) open failed !!!", m_vendorId, m_productId);
        return;
    }
    m_device = std::move(device);
    if (!m_upgrading)
        deviceUi().closeMsg();
    emit connectStateChanged();
    m_transfer->setDevice(m_device);
    m_loadTimer->start();
}

void DSPDevice::closeDevice()
{
    if (m_device) {
        // Cleared first, so nothing ended below can start a new request to a device that is gone.
        HidDevicePtr device = std::move(m_device);
        m_loadTimer->stop();
        m_transfer->abortAll();
        failQueuedCommands();
        device.reset();
        if (!m_upgrading)
            deviceUi().showMsg(tr("Device disconnected, waiting connect ..."), QString(), true);
    }
    emit connectStateChanged();
    m_transfer->setDevice(m_device);
}

void DSPDevice::loadDspConfigs()
{
    // Without a device the request could only be re-sent into the void until the next
    // connection, which schedules a load of its own.
    if (m_upgrading || !isConnected())
        return;
    m_transfer->readData(CmdReadConfig, layout::ConfigSize, nullptr, true, ConfigLoadTimeoutMs);
}

void DSPDevice::doDataRecieved(CmdCode cmd, UCharBuffer dat)
{
    switch (cmd) {
    case CmdReadConfig:
        if (!m_params->assign(dat))
            return;   // a block of the wrong length leaves the image as it was
        if (m_loadedScene < 0)
            m_loadedScene = m_params->currentScene();
        emit dspParaLoaded();
        break;
    default:
        break;
    }
}

void DSPDevice::doProgressChanged(CmdCode cmd, int cur, int total)
{
    if (total <= 0)
        return;
    const int percent = int(qint64(cur) * 100 / total);
    switch (cmd) {
    case CmdReadConfig:
        deviceUi().showMsg(tr("Loading ... %1%").arg(percent), QString(), true);
        if (percent >= 100)
            deviceUi().closeAfter(1000);
        break;
    case CmdReadSceneData:
        deviceUi().showMsg(tr("Reading ... %1%").arg(percent), QString(), true);
        if (percent >= 100)
            deviceUi().closeAfter(1000);
        break;
    case CmdWriteSceneData:
        deviceUi().showMsg(tr("Writing ... %1%").arg(percent), QString(), true);
        if (percent >= 100)
            deviceUi().closeAfter(2000);
        break;
    case CmdUpgradeData:
        deviceUi().showMsg(tr("Sending app ... %1%").arg(percent), tr("Upgrading"), false);
        if (percent >= 100) {
            m_upgradeWatchdog->stop();
            deviceUi().closeAfter(2000);
        } else {
            m_upgradeWatchdog->start();
        }
        break;
    default:
        break;
    }
}

void DSPDevice::doCmdSendError(CmdCode cmd)
{
    qWarning("doCmdSendError(): cmd=%#x @@@@@@@@@@@@@@@", uint(cmd));
}

void DSPDevice::doUpgradeTimeout()
{
    m_upgradeTimedOut = true;
}

bool DSPDevice::postCommand(CmdCode code, const void* data, int size)
{
    if (!enqueue(code, data, size))
        return false;
    QCoreApplication::postEvent(this, new CustomEvent(CommandQueueEventType));
    return true;
}

bool DSPDevice::execCommand(CmdCode code, const void* data, int size)
{
    const PendingCommandPtr command = enqueue(code, data, size);
    if (!command)
        return false;
    QCoreApplication::postEvent(this, new CustomEvent(CommandQueueEventType));
    // The queue runs from events and engine replies, never from a caller's stack, so this
    // wait may nest inside any other: it ends as soon as its own command is answered.
    if (g_pendingCommands.contains(command->serial)) {
        QEventLoop loop;
        command->waiter = &loop;
        loop.exec();
        command->waiter = nullptr;
    }
    return command->ok;
}

PendingCommandPtr DSPDevice::enqueue(CmdCode code, const void* data, int size)
{
    if (!isConnected() || size < 0 || (size > 0 && !data))
        return nullptr;
    auto command = std::make_shared<PendingCommand>();
    if (size > 0) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        command->payload = UCharBuffer(bytes, bytes + size);
    }
    command->code = code;
    command->serial = g_nextSerial++;
    g_pendingCommands.insert(command->serial, command);
    m_queue.append(command);
    return command;
}

void DSPDevice::customEvent(QEvent* event)
{
    if (int(event->type()) != CommandQueueEventType)
        return;
    runQueue();
}

void DSPDevice::runQueue()
{
    // While a command is on the wire its answer moves the queue on.
    while (!g_queueBusy && !m_queue.isEmpty() && isConnected()) {
        const PendingCommandPtr command = m_queue.takeFirst();
        g_queueBusy = true;
        QPointer<DSPDevice> self(this);
        const bool sent = m_transfer->sendDataAsync(
            command->code, command->payload.constData(), int(command->payload.size()), CommandTimeoutMs,
            [self, command](bool ok) {
                if (!self)
                    return;
                self->finishCommand(command, ok);
                self->runQueue();
            });
        if (!sent)
            finishCommand(command, false);
    }
}

void DSPDevice::finishCommand(const PendingCommandPtr& command, bool ok)
{
    command->ok = ok;
    g_pendingCommands.remove(command->serial);
    g_queueBusy = false;
    if (command->waiter)
        command->waiter->exit(0);
}

void DSPDevice::failQueuedCommands()
{
    // A command on the wire is ended by the engine's abort; these never reached it.
    const QList<PendingCommandPtr> queued = std::exchange(m_queue, {});
    for (const PendingCommandPtr& command : queued) {
        command->ok = false;
        g_pendingCommands.remove(command->serial);
        if (command->waiter)
            command->waiter->exit(0);
    }
}
