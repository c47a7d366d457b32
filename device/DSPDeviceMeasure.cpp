// The measurements: the microphone's live spectrum, a channel's frequency sweep and the
// speakers' delay and phase test.
#include "device/DSPDevice.h"

#include "device/DataTransfer.h"
#include "device/DeviceUi.h"
#include "device/LongOperation.h"
#include "device/WireRecords.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <cmath>
#include <cstring>

namespace {

constexpr int MicPollTimeoutMs = 1000;
constexpr int SweepSettleMs = 200;        // the processor starts playing before points exist
constexpr int SweepRequestTimeoutMs = 100;
constexpr int SweepRetryMs = 70;          // a batch with points not measured yet
constexpr int SweepNextMs = 130;          // between complete batches
constexpr int SweepDisplayStepMs = 15;    // the display reveals one point per step
constexpr int SweepBatch = 10;            // points per answer
constexpr int SpeakerReadTimeoutMs = 1000;
constexpr int SpeakerBetweenReadsMs = 500;
constexpr int CompleteNoticeMs = 1000;
constexpr int NoSignalLimitMs = 20000;    // points that stay unusable this long: no signal
constexpr double NoSpeakerPhase = 0.02;   // a raw phase this small means no speaker answered
constexpr float SweepFloorDb = -100.0f;
constexpr float SweepCeilingDb = 0.0f;

bool isNotReadyMark(float value)
{
    quint32 bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits == 0xFFFFFFFFu;
}

} // namespace

SweepCurve DSPDevice::sweepCurve(int channel) const
{
    return channel >= 0 && channel < m_sweepCurves.size() ? m_sweepCurves.at(channel) : SweepCurve();
}

SpeakerReading DSPDevice::speakerReading(int channel) const
{
    return channel >= 0 && channel < m_speakers.size() ? m_speakers.at(channel) : SpeakerReading();
}

void DSPDevice::startMicReading()
{
    m_micTimer->start();
}

void DSPDevice::stopMicReading()
{
    m_transfer->cancel(CmdReadMicLevels);
    m_micTimer->stop();
}

bool DSPDevice::isMicReading() const
{
    return m_micTimer->isActive();
}

void DSPDevice::readMicAmps()
{
    // A poll still unanswered is only sent again, so polls never pile up.
    if (m_upgrading || m_measuring || m_inLoader || !isConnected())
        return;
    m_transfer->readData(CmdReadMicLevels, int(sizeof(wire::MicLevelRecord)), nullptr, false, MicPollTimeoutMs);
}

void DSPDevice::takeMicLevels(const UCharBuffer& dat)
{
    const auto rec = wire::decode<wire::MicLevelRecord>(dat.constData(), int(dat.size()));
    QVector<double>& p = m_micSpectrum;
    // The 32 bands land on the even points; each odd point lies halfway between its
    // neighbours, and the last one halfway between the two before it.
    for (int k = 0; k < 32; ++k)
        p[2 * k] = double(float(rec.levels[k] / 255.0 * 100.0));
    for (int j = 1; j <= 61; j += 2)
        p[j] = (p[j - 1] + p[j + 1]) / 2.0;
    p[63] = (p[61] + p[62]) / 2.0;
    emit micSpectrumChanged();
}

bool DSPDevice::takeSweepPoints(SweepCurve& curve, const unsigned char* answer)
{
    const auto rec = wire::decode<wire::SweepPointRecord>(answer, wire::PayloadSize);
    bool ready = true;
    for (int i = 0; i < SweepBatch; ++i) {
        const quint64 index = quint64(rec.start) + quint64(i);
        if (index >= quint64(SweepCurve::PointCount))
            break;
        const float raw = rec.values[i];
        if (isNotReadyMark(raw)) {
            ready = false;
            continue;
        }
        // 10·log10 of the linear value, in single precision like the processor's own figures.
        const float db = 10.0f * (std::log10(raw) + 1.0f) - 10.0f;
        // Outside the plot's range (or not a number) the microphone has not caught the tone yet.
        if (!(db >= SweepFloorDb && db <= SweepCeilingDb)) {
            ready = false;
            continue;
        }
        curve.points[int(index)] = double(db);
    }
    if (ready)
        curve.received = int(qMin(quint64(rec.start) + SweepBatch, quint64(SweepCurve::PointCount)));
    return ready;
}

bool DSPDevice::startFreqSweep(int channel)
{
    if (m_measuring || channel < 0 || channel >= m_sweepCurves.size())
        return false;
    LongOperation op;
    op.setStoppedHeadline(tr("Frequency sweep stopped before the end."));
    m_sweepChannel = channel;
    m_sweepCurves[channel] = SweepCurve();

    // Measuring from the start command on, so a second request while it waits is refused too.
    m_measuring = true;
    const QPointer<DSPDevice> self(this);
    wire::SweepStartRecord start;
    start.channel = float(channel);
    const bool started = execCommand(CmdStartFreqSweep, &start, int(sizeof start));
    if (!self)
        return false;
    if (!started) {
        m_measuring = false;
        return false;
    }

    deviceUi().showMsg(tr("Frequency sweep in progress ..."), QString(), false);
    settle(SweepSettleMs);
    enum class Ending { Complete, Stopped, NoSignal };
    Ending ending = Ending::Stopped;
    // Points that stay unusable mean the microphone hears nothing of the sweep.
    QElapsedTimer sinceUsable;
    sinceUsable.start();
    const qint64 noSignalMs = qint64(NoSignalLimitMs * m_timeLimitScale);
    // Without a processor a request would only be re-sent into the void: the sweep ends with
    // the curve as far as it got. So does a stopped one.
    while (self && isConnected() && !op.isStopped()) {
        wire::SweepPointRequest request;
        request.start = quint32(m_sweepCurves[channel].received);
        unsigned char answer[wire::PayloadSize] = {};
        const bool answered = m_transfer->transfer({CmdReadSweepPoints, CmdSweepAltA, CmdSweepAltB},
                                                   wire::encode(request), false, wire::PayloadSize, answer,
                                                   nullptr, false, SweepRequestTimeoutMs);
        if (!self || !answered || op.isStopped())
            break;   // the processor went away: the curve stays as far as it got
        SweepCurve& curve = m_sweepCurves[channel];
        if (!takeSweepPoints(curve, answer)) {
            if (sinceUsable.elapsed() >= noSignalMs) {
                ending = Ending::NoSignal;
                break;
            }
            settle(SweepRetryMs);
            continue;
        }
        sinceUsable.restart();
        if (curve.received >= SweepCurve::PointCount) {
            ending = Ending::Complete;
            break;
        }
        if (!m_sweepTimer->isActive()) {
            curve.shown = 0;
            m_sweepTimer->start(qMax(1, scaledPause(SweepDisplayStepMs)));
        }
        settle(SweepNextMs);
    }
    if (!self)
        return false;
    m_measuring = false;
    if (ending == Ending::Complete) {
        deviceUi().showMsg(tr("Frequency sweep is complete!"), QString(), true);
        deviceUi().closeAfter(CompleteNoticeMs);
        return true;
    }
    // What arrived stays; what did not is drawn as missing, at once rather than point by point.
    SweepCurve& curve = m_sweepCurves[channel];
    for (int i = curve.received; i < SweepCurve::PointCount; ++i)
        curve.points[i] = SweepCurve::Unmeasured;
    curve.shown = qMax(0, curve.received - 1);
    m_sweepTimer->stop();
    emit freqSweepChanged();
    // A stopped operation has said so already (its notice carries the same first line).
    const QString stopped = tr("Frequency sweep stopped before the end.");
    if (ending == Ending::NoSignal)
        deviceUi().showMsg(stopped + QLatin1Char('\n')
                               + tr("No usable signal from the microphone: check the microphone and the volume, then "
                                    "try again."),
                           QString(), true);
    else
        deviceUi().showMsg(stopped, QString(), true);
    // It ran: the curve tells how far it got.
    return true;
}

void DSPDevice::notifyFreqSweepResult()
{
    if (m_sweepChannel < 0 || m_sweepChannel >= m_sweepCurves.size()) {
        m_sweepTimer->stop();
        return;
    }
    // One more point per tick, never past the points that have arrived.
    SweepCurve& curve = m_sweepCurves[m_sweepChannel];
    if (curve.shown >= curve.received - 1)
        return;
    ++curve.shown;
    if (curve.shown >= SweepCurve::PointCount - 1)
        m_sweepTimer->stop();
    emit freqSweepChanged();
}

bool DSPDevice::startSpeakerTest(double level)
{
    // One measurement at a time: the processor plays either the sweep or the test signal.
    if (m_measuring)
        return false;
    LongOperation op;
    m_measuring = true;
    const QPointer<DSPDevice> self(this);
    wire::TestStartRecord start;
    start.level = float(level);
    const bool started = execCommand(CmdStartSpeakerTest, &start, int(sizeof start));
    if (!self)
        return false;
    if (!started) {
        m_measuring = false;
        return false;
    }
    deviceUi().showMsg(tr("Delay and phase testing is in progress ..."), QString(), false);

    wire::SpeakerReadingRecord distances{};
    wire::SpeakerReadingRecord phases{};
    // Both readings or none: a test whose reading failed keeps the previous results.
    bool read = isConnected()
        && m_transfer->transfer({CmdReadSpeakerDistances, CmdSpeakerTestAlt}, UCharBuffer(), false,
                                wire::PayloadSize, &distances, nullptr, false, SpeakerReadTimeoutMs);
    if (!self)
        return false;
    if (read && !op.isStopped())
        settle(SpeakerBetweenReadsMs);
    if (!self)
        return false;
    read = read && !op.isStopped() && isConnected()
        && m_transfer->transfer({CmdReadSpeakerPhases, CmdSpeakerTestAlt}, UCharBuffer(), false, wire::PayloadSize,
                                &phases, nullptr, false, SpeakerReadTimeoutMs);
    if (!self)
        return false;
    m_measuring = false;
    if (!read || op.isStopped()) {
        deviceUi().showMsg(tr("Delay and phase test failed."), QString(), true);
        return false;
    }

    const int channels = qMin(int(m_speakers.size()), int(std::size(distances.values)));
    for (int i = 0; i < channels; ++i) {
        const double distance = distances.values[i];
        const double raw = phases.values[i];
        SpeakerReading& s = m_speakers[i];
        if (std::fabs(raw) > NoSpeakerPhase && std::isfinite(distance)) {
            s.distanceM = distance;
            s.phaseDeg = raw > 0.0 ? 180.0 : 0.0;
        } else {
            s = SpeakerReading();
        }
    }
    emit speakerStateChanged();
    deviceUi().showMsg(tr("Delay and phase testing is complete!"), QString(), true);
    deviceUi().closeAfter(CompleteNoticeMs);
    return true;
}
