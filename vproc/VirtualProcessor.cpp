/*
 * Plays the processor's end of the USB protocol without hardware. handle() checks a raw output
 * report and passes its command, by the current mode, to the processor's or the loader's handler,
 * which return the framed replies and, for a restart, a transition for the caller to carry out.
 * Live parameters sit in m_config, stored scenes in m_scenes, and a scene being uploaded in
 * m_sceneStaging until its last word arrives. Order matters: a slot is selected before its scene
 * is read or written, a sweep is started before its points are asked for, and an image begins with
 * the chunk at offset 0. Nothing here locks; VirtualLink's mutex guards its processor.
 */
#include "vproc/VirtualProcessor.h"

#include "device/CmdCode.h"
#include "device/WireRecords.h"

#include <QBitArray>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int SceneWords = layout::SceneSize / wire::WordSize;     // 2977
// The marker for a sweep point without a measurement. As a float these bits are a NaN, which
// compares unequal even to itself, so it has to be recognised by its bits and not by a float
// comparison.
constexpr quint32 NotReady = 0xFFFFFFFF;

// Guards the parameter block against NaN and infinity. The callers pass all floats of a record at
// once and return before writing, so one bad value refuses the whole record and the block is never
// half updated.
bool finite(std::initializer_list<float> values)
{
    for (float v : values) {
        if (!std::isfinite(v))
            return false;
    }
    return true;
}

} // namespace

VirtualProcessor::VirtualProcessor(int inputCount, int outputCount)
    : m_config(DspConfig::makeDefault(inputCount, outputCount))
{
}

// Builds one reply report. The sequence number is shared by both modes and advances with each
// reply, whatever its command. The size is capped at the payload's, so a larger record would be
// cut off rather than overrun the report.
UCharBuffer VirtualProcessor::frame(quint32 command, const void* payload, int size)
{
    UCharBuffer out(wire::ReportSize, 0);
    wire::frameReport(m_sequence++, command, payload, qMin(size, wire::PayloadSize), out.data());
    return out;
}

// A report that fails a check gets an empty result: no reply, no transition, and no change of
// state. The length is tested before decoding because decode reads a full report starting one byte
// in, after the report ID.
VirtualProcessor::Result VirtualProcessor::handle(const unsigned char* report, int length)
{
    // Report ID 0, then exactly one 64-byte report whose magic and checksum hold.
    if (!report || length != wire::OutputReportSize || report[0] != 0)
        return {};
    const auto r = wire::decode<wire::Report>(report + 1, wire::ReportSize);
    if (r.magic != wire::ReportMagic || !wire::isValidReport(report + 1, wire::ReportSize))
        return {};
    // The mode alone decides which command set is understood. A loader command sent to the running
    // processor, or a parameter command sent to the loader, falls into the other handler's default
    // case and stays unanswered.
    return m_mode == Mode::Loader ? handleLoader(r.command, r.payload) : handleProcessor(r.command, r.payload);
}

VirtualProcessor::Result VirtualProcessor::handleProcessor(quint32 command, Payload payload)
{
    Result result;
    switch (command) {
    // Serves the live block, so a change accepted between two chunk requests already shows in the
    // second one. A host that needs a consistent copy must not send changes while it reads.
    case CmdReadConfig: {
        const auto* block = reinterpret_cast<const unsigned char*>(&m_config.block());
        result.replies.append(readChunk(command, payload, block, layout::ConfigSize));
        break;
    }
    // Reads the stored scene of the slot chosen by CmdSelectSceneSlot, not the live parameters and
    // not the staging copy. An upload still in progress is therefore not visible here.
    case CmdReadSceneData: {
        const SceneData& scene = m_scenes[size_t(m_sceneSlot)];
        result.replies.append(readChunk(command, payload, reinterpret_cast<const unsigned char*>(&scene),
                                        layout::SceneSize));
        break;
    }
    case CmdWriteSceneData:
        result.replies.append(writeSceneChunk(payload));
        break;
    case CmdReadMicLevels: {
        wire::MicLevelRecord rec{};
        // Scripted levels take precedence, and while they are set the room is not asked, so its
        // sequence of levels does not advance.
        const auto levels = m_script.micLevels() ? *m_script.micLevels() : m_room.nextMicLevels(m_config);
        std::memcpy(rec.levels, levels.data(), sizeof rec.levels);
        result.replies.append(frame(command, &rec, sizeof rec));
        break;
    }
    case CmdReadSweepPoints:
        result.replies.append(sweepPoints(payload));
        break;
    case CmdReadSpeakerDistances:
    case CmdReadSpeakerPhases:
        result.replies.append(speakerReading(command));
        break;
    case CmdStartFreqSweep: {
        const auto rec = wire::decode<wire::SweepStartRecord>(payload, wire::PayloadSize);
        // The range check comes before the conversion because turning a NaN or a huge float into
        // an int is undefined. 2.7 becomes channel 2; -0.5, 64 or NaN become -1, for which
        // sweepPoints() marks all points not ready.
        m_sweepChannel = std::isfinite(rec.channel) && rec.channel >= 0.0f && rec.channel < 64.0f
            ? int(rec.channel) : -1;
        // A new sweep forgets how often each batch was asked and restarts the count that picks the
        // reply codes, so each sweep goes through the same pattern of late tails and alternative
        // codes.
        m_sweepReplies = 0;
        m_sweepAsked.clear();
        m_room.startSweep();
        result.replies.append(frame(command, payload, wire::PayloadSize));
        break;
    }
    case CmdStartSpeakerTest:
        ++m_speakerTests;
        result.replies.append(frame(command, payload, wire::PayloadSize));
        break;
    case CmdEnterUpgrade:
        // It answers, then restarts into its loader, whatever happens to the cable meanwhile.
        result.replies.append(frame(command, payload, wire::PayloadSize));
        // m_mode is left alone here: the transition tells the caller to act, while m_restarting
        // and m_restartInto keep the pending restart and its target in the processor itself.
        result.transition = Transition::EnterLoader;
        m_restarting = true;
        m_restartInto = Mode::Loader;
        break;
    case CmdFactoryReset:
        factoryReset();
        result.replies.append(frame(command, payload, wire::PayloadSize));
        break;
    case CmdLoadScene:
    case CmdSaveScene:
    case CmdSetDefaultScene:
    case CmdDeleteScene:
    case CmdSelectSceneSlot:
    case CmdSetOutputVolume:
    case CmdSetInputVolume:
    case CmdSetMixSwitches:
    case CmdSetMixLevel:
    case CmdSetEqBand:
    case CmdSetHighPass:
    case CmdSetLowPass:
    case CmdSetChannelGain:
    case CmdSetRelayMask:
    case CmdSetInputSource:
    case CmdSetSpeakerRole:
        // The processor acknowledges every queued command it knows, also one whose values it
        // refuses; the block changes only for a record that makes sense.
        applyCommand(command, payload);
        // The reply echoes the payload as it came and applyCommand()'s result is dropped, so a
        // host cannot tell a refusal from the acknowledgement. It has to read the block back to
        // know.
        result.replies.append(frame(command, payload, wire::PayloadSize));
        break;
    default:
        // Unknown codes, and the loader's commands, go unanswered.
        break;
    }
    return result;
}

VirtualProcessor::Result VirtualProcessor::handleLoader(quint32 command, Payload payload)
{
    Result result;
    switch (command) {
    case CmdUpgradeReady: {
        const unsigned char ready[6] = {'L', 'O', 'A', 'D', 1, 0};
        result.replies.append(frame(command, ready, sizeof ready));
        break;
    }
    case CmdUpgradeData:
        result.replies.append(writeImageChunk(payload));
        break;
    case CmdUpgradeVerify:
        result.replies.append(verifyImage(payload));
        break;
    case CmdUpgradeFinish:
        // The finish is answered either way; only an image received whole, whose sum is the
        // one announced, is started. Anything less stays in the loader, across unplugging,
        // until a finish that holds.
        result.replies.append(frame(command, payload, wire::PayloadSize));
        if (receivedImageHolds(wire::decode<wire::UpgradeSummary>(payload, int(sizeof(wire::UpgradeSummary))))) {
            m_upgradeFinished = true;
            result.transition = Transition::LeaveLoader;
            m_restarting = true;
            m_restartInto = Mode::Processor;
        }
        break;
    default:
        break;
    }
    return result;
}

// Returns whether the record was accepted. The scene commands reach applyScene() through the
// default case, so a new command needs its own case here as well as one in handleProcessor().
bool VirtualProcessor::applyCommand(quint32 command, Payload payload)
{
    switch (command) {
    case CmdSetEqBand:
    case CmdSetHighPass:
    case CmdSetLowPass:
        return applyBand(command, payload);
    case CmdSetChannelGain:
        return applyChannelValues(payload);
    case CmdSetMixSwitches:
        return applyMixSwitches(payload);
    case CmdSetMixLevel:
        return applyMixLevel(payload);
    case CmdSetInputVolume:
    case CmdSetOutputVolume:
        return applyVolumes(payload);
    case CmdSetInputSource:
        return m_config.setInputSource(int(wire::decode<quint32>(payload, wire::PayloadSize)));
    case CmdSetSpeakerRole:
        return applySpeakerRole(payload);
    case CmdSetRelayMask:
        return applyRelayMask(payload);
    default:
        return applyScene(command, payload);
    }
}

// Stores one filter band of one output. Channel and band are used as array indices below, so both
// must be checked first; they are unsigned, which makes a negative number from the host a huge one
// that fails the same test.
bool VirtualProcessor::applyBand(quint32 command, Payload payload)
{
    const auto rec = wire::decode<wire::BandRecord>(payload, wire::PayloadSize);
    // The code names the kind of filter; a band index of another kind is refused.
    const bool matches = command == CmdSetHighPass ? rec.band == quint32(layout::HighPassBand)
        : command == CmdSetLowPass ? rec.band == quint32(layout::LowPassBand)
                                   : rec.band < quint32(layout::EqBandCount);
    if (!matches || rec.channel >= quint32(outputCount())
        || !finite({rec.order, rec.frequency, rec.gain, rec.q, rec.reserved}))
        return false;
    m_config.block().channels[rec.channel].bands[rec.band]
        = {rec.order, rec.frequency, rec.gain, rec.q, rec.reserved};
    return true;
}

// One record carries all five values of a channel and all five are written. To change only the
// gain, a host must send the other four as they currently are.
bool VirtualProcessor::applyChannelValues(Payload payload)
{
    const auto rec = wire::decode<wire::ChannelValueRecord>(payload, wire::PayloadSize);
    if (rec.channel >= quint32(outputCount())
        || !finite({rec.gainDb, rec.delayMs, rec.phaseDeg, rec.outputOn, rec.eqBypass}))
        return false;
    layout::ChannelConfig& ch = m_config.block().channels[rec.channel];
    ch.gain = rec.gainDb;
    ch.delay = rec.delayMs;
    ch.phase = rec.phaseDeg;
    ch.outputOn = rec.outputOn;
    ch.eqBypass = rec.eqBypass;
    return true;
}

// Channel and source are checked while still unsigned, before the conversion to int could turn a
// large value negative.
bool VirtualProcessor::applyMixSwitches(Payload payload)
{
    const auto rec = wire::decode<wire::MixSwitchRecord>(payload, wire::PayloadSize);
    if (rec.channel >= quint32(outputCount()) || rec.source >= quint32(DspConfig::SourceCount))
        return false;
    return m_config.setMixMask(int(rec.channel), rec.inputMask, int(rec.source));
}

bool VirtualProcessor::applyMixLevel(Payload payload)
{
    const auto rec = wire::decode<wire::MixLevelRecord>(payload, wire::PayloadSize);
    if (rec.channel >= quint32(outputCount()) || rec.source >= quint32(DspConfig::SourceCount)
        || rec.input >= quint32(layout::InputSlots) || !std::isfinite(rec.levelDb))
        return false;
    return m_config.setMixLevel(int(rec.channel), int(rec.input), rec.levelDb, int(rec.source));
}

// Serves both volume commands: each record holds the input and the output side, and both are
// written whichever code it came under.
bool VirtualProcessor::applyVolumes(Payload payload)
{
    const auto rec = wire::decode<wire::VolumeRecord>(payload, wire::PayloadSize);
    if (!finite({rec.inputDb, rec.outputDb, rec.inputOn, rec.outputOn}))
        return false;
    layout::DspConfigBlock& b = m_config.block();
    b.inputVolume = rec.inputDb;
    b.outputVolume = rec.outputDb;
    b.inputVolumeOn = rec.inputOn;
    b.outputVolumeOn = rec.outputOn;
    return true;
}

bool VirtualProcessor::applySpeakerRole(Payload payload)
{
    const auto rec = wire::decode<wire::SpeakerRoleRecord>(payload, wire::PayloadSize);
    if (rec.channel >= quint32(outputCount()))
        return false;
    return m_config.setSpeakerRole(int(rec.channel), int(rec.role), int(rec.argument));
}

// Bit j of the mask selects input j. With mask 5 (binary 101), inputs 0 and 2 get 1.0 and the
// other inputs 0.0; bits at or above the input count are ignored.
bool VirtualProcessor::applyRelayMask(Payload payload)
{
    const auto mask = wire::decode<quint32>(payload, wire::PayloadSize);
    for (int j = 0; j < inputCount(); ++j)
        m_config.block().inputLevelSelect[j] = (mask & (1u << j)) ? 1.0f : 0.0f;
    return true;
}

// Handles the commands whose payload begins with a scene position. The position is compared as
// unsigned before it becomes an int, so 0xFFFFFFFF is refused rather than turning into -1 and
// indexing before the array.
bool VirtualProcessor::applyScene(quint32 command, Payload payload)
{
    const auto raw = wire::decode<quint32>(payload, wire::PayloadSize);   // the scene position
    if (raw >= quint32(DspConfig::SceneCount))
        return false;
    const int pos = int(raw);
    switch (command) {
    case CmdSaveScene:
        // Saving stores the live scene, marks the position occupied so that it can be loaded
        // later, and makes it the current one.
        m_scenes[size_t(pos)] = m_config.scene();
        m_config.setSceneOccupied(pos, true);
        m_config.setCurrentScene(pos);
        return true;
    case CmdLoadScene:
        // An empty position holds nothing to load; the live parameters stay.
        if (!m_config.isSceneOccupied(pos))
            return false;
        m_config.setScene(m_scenes[size_t(pos)]);
        return true;
    case CmdDeleteScene:
        // Clears the stored scene and its occupied mark only. The live parameters keep playing,
        // and a staging copy already taken from this position stays as it was.
        m_scenes[size_t(pos)] = SceneData{};
        m_config.setSceneOccupied(pos, false);
        return true;
    case CmdSetDefaultScene:
        return m_config.setCurrentScene(pos);
    case CmdSelectSceneSlot:
        m_sceneSlot = pos;
        // Staging starts as a copy of the stored scene, so an upload that sends only some words
        // changes just those. Selecting a slot, even the same one again, also throws away an
        // unfinished upload.
        m_sceneStaging = m_scenes[size_t(pos)];
        return true;
    default:
        return false;
    }
}

// Answers a request for a run of words with as many as fit a chunk and remain in the data. For a
// scene of 2977 words, offset 2970 with 10 words asked leaves at most 7, and offset 3000 gives a
// reply with count 0. The reply repeats the offset, so the host can match it to its request.
UCharBuffer VirtualProcessor::readChunk(quint32 command, Payload payload, const unsigned char* data, int bytes)
{
    const auto request = wire::decode<wire::ChunkHeader>(payload, wire::PayloadSize);
    const quint32 totalWords = quint32(bytes / wire::WordSize);
    const quint32 offset = request.wordOffset;
    // The comparison comes first because the subtraction is unsigned: an offset past the end would
    // wrap to a huge remainder and let the copy run outside the data.
    const quint32 remaining = offset < totalWords ? totalWords - offset : 0;
    wire::DataChunk reply{};
    reply.header.wordOffset = offset;
    reply.header.wordCount = qMin(qMin(request.wordCount, quint32(wire::ChunkWords)), remaining);
    if (reply.header.wordCount > 0)
        std::memcpy(reply.data, data + offset * wire::WordSize, reply.header.wordCount * wire::WordSize);
    return frame(command, &reply, sizeof reply);
}

// Writes a chunk into staging and acknowledges the number of words taken, which can be fewer than
// were sent. Only reaching the end is tested, not that the earlier words came: words never sent
// keep what staging held. So the chunk with the last word must be sent last, as anything written
// after it stays in staging until the end is reached again.
UCharBuffer VirtualProcessor::writeSceneChunk(Payload payload)
{
    const auto chunk = wire::decode<wire::DataChunk>(payload, wire::PayloadSize);
    const quint32 offset = chunk.header.wordOffset;
    const quint32 remaining = offset < quint32(SceneWords) ? quint32(SceneWords) - offset : 0;
    const quint32 count = qMin(qMin(chunk.header.wordCount, quint32(wire::ChunkWords)), remaining);
    if (count > 0) {
        auto* staging = reinterpret_cast<unsigned char*>(&m_sceneStaging);
        std::memcpy(staging + offset * wire::WordSize, chunk.data, count * wire::WordSize);
    }
    // The chunk that reaches the end completes the scene: the position now holds it.
    if (count > 0 && offset + count == quint32(SceneWords)) {
        // Example: offset 2970 with a count of 7 makes 2977, which stores the scene. The live
        // parameters do not change until CmdLoadScene.
        m_scenes[size_t(m_sceneSlot)] = m_sceneStaging;
        m_config.setSceneOccupied(m_sceneSlot, true);
    }
    const wire::ChunkHeader ack{offset, count};
    return frame(CmdWriteSceneData, &ack, sizeof ack);
}

// Takes one chunk of a firmware image. Only the chunk at offset 0 sets the image's size, from its
// totalWords; in later chunks that field has no effect, and words beyond the size are dropped and
// left out of the acknowledged count.
UCharBuffer VirtualProcessor::writeImageChunk(Payload payload)
{
    const auto chunk = wire::decode<wire::UpgradeChunk>(payload, wire::PayloadSize);
    const quint32 total = qMin(chunk.totalWords, MaxImageWords);
    const quint32 offset = chunk.header.wordOffset;
    // The first chunk starts a new image.
    if (offset == 0) {
        // Sending offset 0 again discards everything received so far, so a host that repeats its
        // first chunk must repeat the rest too. The size was capped at MaxImageWords, so a wild
        // total cannot ask for an enormous allocation.
        m_image = QList<quint32>(qsizetype(total), 0u);
        m_received = QBitArray(qsizetype(total));
        m_upgradeFinished = false;
    }
    const quint32 size = quint32(m_image.size());
    const quint32 remaining = offset < size ? size - offset : 0;
    const quint32 count = qMin(qMin(chunk.header.wordCount, quint32(wire::UpgradeChunkWords)), remaining);
    for (quint32 i = 0; i < count; ++i) {
        m_image[qsizetype(offset + i)] = chunk.data[i];
        // Records arrival separately from the value, because a word that is legitimately 0 looks
        // just like one that never came. A repeated chunk overwrites its words and leaves the bits
        // set.
        m_received.setBit(qsizetype(offset + i));
    }
    const wire::ChunkHeader ack{offset, count};
    return frame(CmdUpgradeData, &ack, sizeof ack);
}

// Returns the host's summary with the checksum replaced by the processor's own sum, a 32-bit one
// that wraps on overflow. Nothing is judged here: the host compares the sums, and a word that
// reads back differently from what was sent shows up in this reply.
UCharBuffer VirtualProcessor::verifyImage(Payload payload)
{
    auto summary = wire::decode<wire::UpgradeSummary>(payload, int(sizeof(wire::UpgradeSummary)));
    // The sum over the image's whole words, as many as the stated size holds.
    // The sum of what the flash holds, as it reads back.
    const qsizetype words = qMin(qsizetype(summary.size / wire::WordSize), m_image.size());
    quint32 sum = 0;
    for (qsizetype i = 0; i < words; ++i)
        sum += storedWord(i);
    summary.checksum = sum;
    return frame(CmdUpgradeVerify, &summary, sizeof summary);
}

// Answers with ten consecutive points from the requested start. A scripted answer or a never-ready
// script returns early and leaves both sweep counters alone, so neither shifts the pattern of the
// ordinary replies.
UCharBuffer VirtualProcessor::sweepPoints(Payload payload)
{
    const quint32 start = wire::decode<wire::SweepPointRequest>(payload, wire::PayloadSize).start;
    if (const auto scripted = m_script.takeSweepAnswer()) {
        wire::SweepPointRecord rec{};
        rec.start = scripted->start;
        std::copy(scripted->values.begin(), scripted->values.end(), rec.values);
        return frame(scripted->code ? scripted->code : quint32(CmdReadSweepPoints), &rec, sizeof rec);
    }
    wire::SweepPointRecord rec{};
    rec.start = start;
    if (m_script.sweepNeverReady()) {
        // Copied as bytes, since assigning the integer would convert it to about 4.29e9 and lose
        // the marker's bit pattern.
        for (float& value : rec.values)
            std::memcpy(&value, &NotReady, sizeof value);
        return frame(CmdReadSweepPoints, &rec, sizeof rec);
    }
    // While the sweep is still playing the last points of some batches are not measured yet:
    // the first answer for every fifth batch (and the very first) marks its tail not ready.
    const int asked = m_sweepAsked[start]++;
    // Batches starting at 0, 50, 100 and so on qualify. The first request for start 50 gives
    // points 50 to 54 and marks 55 to 59 not ready; asking for 50 again gives all ten. A host must
    // therefore ask again for a batch with unready points.
    const bool tailPending = m_sweepChannel >= 0 && asked == 0 && (start / 10) % 5 == 0;
    for (int i = 0; i < 10; ++i) {
        const quint32 index = start + quint32(i);
        float value = 0.0f;
        if (m_sweepChannel < 0 || index >= quint32(VirtualRoom::SweepPoints) || (tailPending && i >= 5))
            std::memcpy(&value, &NotReady, sizeof value);
        else
            value = m_room.sweepValue(m_config, m_sweepChannel, int(index));
        rec.values[i] = value;
    }
    // Some firmware answers under either of the two alternative codes; the host takes all three.
    const int n = m_sweepReplies++;
    const quint32 code = n % 6 == 2 ? CmdSweepAltA : n % 6 == 4 ? CmdSweepAltB : CmdReadSweepPoints;
    return frame(code, &rec, sizeof rec);
}

// Chooses the source of the reading: scripted values first, then the room's once a speaker test
// has been started, and otherwise zeros from the cleared record.
UCharBuffer VirtualProcessor::speakerReading(quint32 command)
{
    wire::SpeakerReadingRecord rec{};
    const auto& scripted = command == CmdReadSpeakerDistances ? m_script.distances() : m_script.phases();
    if (scripted) {
        std::copy(scripted->begin(), scripted->end(), rec.values);
    } else if (m_speakerTests > 0) {
        for (int c = 0; c < layout::MaxOutputs; ++c) {
            rec.values[c] = command == CmdReadSpeakerDistances ? VirtualRoom::speakerDistance(m_config, c)
                                                               : VirtualRoom::speakerPhase(m_config, c);
        }
    }
    // Every second test answers its phases under the alternative code.
    const bool alternative = command == CmdReadSpeakerPhases && m_speakerTests % 2 == 0;
    return frame(alternative ? quint32(CmdSpeakerTestAlt) : command, &rec, sizeof rec);
}

// Copies out a stored scene without looking at whether the position is occupied; a position out of
// range gives an empty buffer.
UCharBuffer VirtualProcessor::sceneBytes(int pos) const
{
    if (!DspConfig::isScene(pos))
        return {};
    const auto* data = reinterpret_cast<const unsigned char*>(&m_scenes[size_t(pos)]);
    return UCharBuffer(data, data + layout::SceneSize);
}

// Puts a scene in place directly, without the chunk protocol. Only an exact size is taken, since
// the copy always spans a whole scene. Staging is not refreshed, so an upload to this position
// should begin with a new select.
bool VirtualProcessor::storeScene(int pos, const UCharBuffer& scene)
{
    if (!DspConfig::isScene(pos) || scene.size() != layout::SceneSize)
        return false;
    std::memcpy(&m_scenes[size_t(pos)], scene.constData(), layout::SceneSize);
    m_config.setSceneOccupied(pos, true);
    return true;
}

void VirtualProcessor::factoryReset()
{
    // Model code and version identify the device, not its settings, so they are saved before the
    // whole block is replaced and put back afterwards.
    const quint32 model = m_config.modelCode();
    const quint32 version = m_config.version();
    m_config = DspConfig::makeDefault(inputCount(), outputCount());
    m_config.block().modelCode = model;
    m_config.block().version = version;
    m_scenes.fill(SceneData{});
    // After a reset, position 0 holds the default scene and is the only one occupied, which is
    // what mask 1 says. Slot and staging are reset with it, so that an upload begun before the
    // reset cannot complete on top of old words.
    m_scenes[0] = m_config.scene();
    m_config.setSceneMask(1u);
    m_config.setCurrentScene(0);
    m_sceneSlot = 0;
    m_sceneStaging = m_scenes[0];
}

// Returns the image as it reads back, through storedWord() like the verify sum, so it can differ
// from what the host sent. Its length is a whole number of words, not the size in bytes announced
// in the summary.
UCharBuffer VirtualProcessor::upgradeImage() const
{
    UCharBuffer out(m_image.size() * wire::WordSize, 0);
    for (qsizetype i = 0; i < m_image.size(); ++i) {
        const quint32 word = storedWord(i);
        std::memcpy(out.data() + i * wire::WordSize, &word, sizeof word);
    }
    return out;
}

// Stands in for the flash: one position can be stuck at a fixed value whatever was written there,
// while m_image keeps the word as received.
quint32 VirtualProcessor::storedWord(qsizetype index) const
{
    return index == m_stuckIndex ? m_stuckValue : m_image.at(index);
}

// Decides whether a finish may start the image. The word count is rounded up for the arrival check
// but down for the sum: with 4-byte words, a size of 10 needs three words received and sums two,
// matching verifyImage(). The rounding up is done in 64 bits so that a size near the 32-bit limit
// cannot wrap to a small count.
bool VirtualProcessor::receivedImageHolds(const wire::UpgradeSummary& summary) const
{
    if (summary.marker != wire::UpgradeMarker)
        return false;
    // Every word the announced size takes, received since the image started.
    const qsizetype words = qsizetype((quint64(summary.size) + wire::WordSize - 1) / wire::WordSize);
    // Has to precede the loop, which would otherwise test bits beyond the end of m_received.
    if (words > m_image.size())
        return false;
    for (qsizetype i = 0; i < words; ++i) {
        if (!m_received.testBit(i))
            return false;
    }
    quint32 sum = 0;
    // Sums the words as received, not through storedWord(), so a stuck word does not make this
    // check fail; it shows only in the verify reply and in upgradeImage().
    for (qsizetype i = 0; i < qsizetype(summary.size / wire::WordSize); ++i)
        sum += m_image.at(i);
    return sum == summary.checksum;
}
