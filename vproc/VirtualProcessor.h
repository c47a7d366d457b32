#pragma once

#include "device/DspConfig.h"
#include "device/UCharBuffer.h"
#include "device/WireRecords.h"
#include "vproc/MeasureScript.h"
#include "vproc/VirtualRoom.h"

#include <QBitArray>
#include <QList>
#include <QMap>

#include <array>

// The processor, as the link sees it: a configuration block, ten scene positions and the
// measurement and upgrade machinery, driven by output reports. Pure logic: one 65-byte output
// report in, zero or more 64-byte input reports out; timing, plugging and faults belong to
// the link around it (VirtualLink).
//
// Queued commands are applied to the block and echoed under their own code. Chunked reads
// answer with the requested word offset and up to ten words; chunked writes are acknowledged
// with the offset and the words accepted. A report with a wrong report ID, length, magic or
// checksum gets no answer, as do codes the processor does not know. CmdEnterUpgrade restarts it
// as its loader, which knows only the upgrade commands, and asks the link to re-enumerate it;
// it stays the loader (also across unplugging) until a CmdUpgradeFinish whose summary the
// received image holds to (every word received, the same word sum), which restarts the
// processor's application.
class VirtualProcessor
{
public:
    enum class Mode { Processor, Loader };
    // A change of USB identity the processor asks for after answering a report.
    enum class Transition { None, EnterLoader, LeaveLoader };

    struct Result {
        QList<UCharBuffer> replies;
        Transition transition = Transition::None;
    };

    // Largest firmware image the loader takes, in words (16 MiB).
    static constexpr quint32 MaxImageWords = 4u << 20;

    // A processor with the new-image defaults of a model with these counts.
    VirtualProcessor(int inputCount, int outputCount);

    // Handles one output report (report ID first) and returns what the processor answers.
    Result handle(const unsigned char* report, int length);

    int inputCount() const { return m_config.inputCount(); }
    int outputCount() const { return m_config.outputCount(); }
    Mode mode() const { return m_mode; }
    void setMode(Mode mode)
    {
        m_mode = mode;
        m_restarting = false;
    }
    // After CmdEnterUpgrade, or a finish that holds, the processor restarts into its loader or
    // its application. It goes on answering as it is until it drops off the bus: the link
    // completes the restart then, as its reboot or a pulled cable does.
    bool isRestarting() const { return m_restarting; }
    // What it runs once started again: what it restarts into, or what it runs.
    Mode modeOnNextStart() const { return m_restarting ? m_restartInto : m_mode; }
    void completeRestart()
    {
        if (m_restarting)
            setMode(m_restartInto);
    }

    // The live configuration block, as CmdReadConfig reads it.
    const DspConfig& config() const { return m_config; }
    DspConfig& config() { return m_config; }
    UCharBuffer configBytes() const { return m_config.bytes(); }
    void setModelCode(quint32 code) { m_config.block().modelCode = code; }
    void setVersion(quint32 version) { m_config.block().version = version; }

    // Scene positions 0..9: what each holds (11908 bytes; zeros for an empty position).
    UCharBuffer sceneBytes(int pos) const;
    // Stores scene data in a position and marks it occupied; false for a bad position or size.
    bool storeScene(int pos, const UCharBuffer& scene);
    // The position CmdReadSceneData and CmdWriteSceneData work on.
    int selectedSceneSlot() const { return m_sceneSlot; }

    // Restores the factory state: new-image defaults (model and version kept), every scene
    // erased but position 0, which holds the defaults and is current.
    void factoryReset();

    // The firmware image the loader has received, and the 32-bit word sum it verifies.
    UCharBuffer upgradeImage() const;
    quint32 upgradeImageWords() const { return quint32(m_image.size()); }
    bool upgradeFinished() const { return m_upgradeFinished; }
    // A flash fault: the flash holds `value` instead of the image word at `index`, which is what
    // the verify sums and upgradeImage() shows; the words as received still decide whether the
    // finish holds. A negative index clears the fault.
    void setStuckImageWord(int index, quint32 value) { m_stuckIndex = index; m_stuckValue = value; }

    VirtualRoom& room() { return m_room; }
    // Exact measurement answers for tests; the room answers whatever is not scripted.
    MeasureScript& measureScript() { return m_script; }
    // The channel of the last sweep start (-1 before the first).
    int sweepChannel() const { return m_sweepChannel; }
    // How many speaker tests have been started.
    int speakerTests() const { return m_speakerTests; }

private:
    using Payload = const unsigned char*;

    Result handleProcessor(quint32 command, Payload payload);
    Result handleLoader(quint32 command, Payload payload);

    // Queued commands: apply to the block; false when the record is refused (still echoed).
    bool applyCommand(quint32 command, Payload payload);
    bool applyBand(quint32 command, Payload payload);
    bool applyChannelValues(Payload payload);
    bool applyMixSwitches(Payload payload);
    bool applyMixLevel(Payload payload);
    bool applyVolumes(Payload payload);
    bool applySpeakerRole(Payload payload);
    bool applyRelayMask(Payload payload);
    bool applyScene(quint32 command, Payload payload);

    UCharBuffer readChunk(quint32 command, Payload payload, const unsigned char* data, int bytes);
    UCharBuffer writeSceneChunk(Payload payload);
    UCharBuffer writeImageChunk(Payload payload);
    UCharBuffer sweepPoints(Payload payload);
    UCharBuffer speakerReading(quint32 command);
    UCharBuffer verifyImage(Payload payload);

    UCharBuffer frame(quint32 command, const void* payload, int size);
    // The image word at index as the flash holds it (the stuck fault applied).
    quint32 storedWord(qsizetype index) const;
    // Whether the image received since the last start matches the summary.
    bool receivedImageHolds(const wire::UpgradeSummary& summary) const;

    DspConfig m_config;
    std::array<SceneData, DspConfig::SceneCount> m_scenes{};
    int m_sceneSlot = 0;
    SceneData m_sceneStaging{};   // a scene being written, committed with its last chunk
    Mode m_mode = Mode::Processor;
    bool m_restarting = false;
    Mode m_restartInto = Mode::Processor;
    quint32 m_sequence = 1;

    VirtualRoom m_room;
    MeasureScript m_script;
    int m_sweepChannel = -1;
    int m_sweepReplies = 0;              // answers since the sweep started
    QMap<quint32, int> m_sweepAsked;     // start index -> times asked since the sweep started
    int m_speakerTests = 0;

    QList<quint32> m_image;              // firmware words received by the loader
    QBitArray m_received;                // which of them have arrived
    bool m_upgradeFinished = false;
    int m_stuckIndex = -1;
    quint32 m_stuckValue = 0;
};
