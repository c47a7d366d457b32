// Recognising a processor that waits in its loader: an upgrade that did not finish leaves it
// there, answering only the upgrade's own commands under the same USB identity. One ready
// read tells it from a processor running its application; the loader gets no configuration
// load and no edits, only the rest of the upgrade.
#include "device/DSPDevice.h"

#include "device/CommandQueue.h"
#include "device/DataTransfer.h"
#include "device/DeviceUi.h"
#include "device/DspConfig.h"

#include <QTimer>

namespace {

// As long as the upgrade's ready wait asks; the ready answer's content is not examined.
constexpr int ReadyAnswerSize = 6;
// The probe's one report is not re-sent within its time (see ProbeMs in DSPDevice.cpp).
constexpr int ProbeResendMs = 60000;

bool isUpgradeCommand(CmdCode code)
{
    return code == CmdUpgradeReady || code == CmdUpgradeData || code == CmdUpgradeVerify || code == CmdUpgradeFinish;
}

} // namespace

void DSPDevice::checkConnectedProcessor()
{
    startProbe();
    m_loadTimer->start();
}

void DSPDevice::startProbe()
{
    if (m_probing || m_upgrading || m_inLoader || !isConnected())
        return;
    // Without a buffer the read does not wait: its answer arrives in doDataRecieved().
    m_probing = m_transfer->readData(CmdUpgradeReady, ReadyAnswerSize, nullptr, false, ProbeResendMs);
    if (m_probing)
        m_probeTimer->start();
}

void DSPDevice::endConnectionChecks()
{
    m_loadTimer->stop();
    m_firstChunkTimer->stop();
    doProbeTimeout();
}

void DSPDevice::doProbeTimeout()
{
    m_probeTimer->stop();
    if (!m_probing)
        return;
    m_probing = false;
    m_transfer->cancel(CmdUpgradeReady);
}

void DSPDevice::doFirstChunkLate()
{
    if (isConnected() && m_transfer->isOutstanding(CmdReadConfig))
        startProbe();
}

void DSPDevice::recogniseLoader()
{
    m_probing = false;
    m_probeTimer->stop();
    m_loadTimer->stop();
    m_firstChunkTimer->stop();
    // The loader would leave the load and any edit unanswered, and they would be sent again
    // for as long as it stays.
    m_transfer->cancel(CmdReadConfig);
    m_commands->failQueued();
    deviceUi().closeMsg();
    qWarning("The processor is in its firmware loader: an earlier upgrade did not finish !!!");
    setInLoader(true);
}

void DSPDevice::setInLoader(bool inLoader)
{
    if (m_inLoader == inLoader)
        return;
    m_inLoader = inLoader;
    emit loaderChanged();
}

bool DSPDevice::maySend(CmdCode code) const
{
    return isConnected() && (!m_inLoader || isUpgradeCommand(code));
}

void DSPDevice::setChannelCounts(int inputCount, int outputCount)
{
    if (inputCount == m_inputCount && outputCount == m_outputCount)
        return;
    // The block is the same for every model: what was read stays, seen with the new counts.
    const UCharBuffer bytes = m_params->bytes();
    m_params = std::make_unique<DspConfig>(DspConfig::makeDefault(inputCount, outputCount));
    m_params->assign(bytes);
    m_flatDefaults = std::make_unique<DspConfig>(DspConfig::makeDefault(inputCount, outputCount));
    m_sweepCurves = QVector<SweepCurve>(qMax(0, outputCount));
    m_speakers = QVector<SpeakerReading>(qMax(0, outputCount));
    m_inputCount = inputCount;
    m_outputCount = outputCount;
}
