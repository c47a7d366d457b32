#pragma once

#include "device/CmdCode.h"
#include "device/HidBackend.h"
#include "device/MeasureResults.h"
#include "device/UCharBuffer.h"

#include <QObject>
#include <QString>
#include <QVector>

#include <array>
#include <memory>

class CommandQueue;
class DataTransfer;
class DspConfig;
class FirmwareImage;
class HidDevice;
class HidWatcher;
class LongOperation;
class QTimer;
struct UpgradeRun;

// The one object through which the tool talks to the processor: owns the HID link, keeps the
// live parameter image, loads the configuration after every connection, turns transfer
// progress into notices and runs the queue that sends parameter commands one at a time.
class DSPDevice : public QObject
{
    Q_OBJECT

public:
    // The selected model's counts, passed in so the link does not depend on the shell.
    DSPDevice(int inputCount, int outputCount, QObject* parent = nullptr);
    ~DSPDevice() override;

    DSPDevice(const DSPDevice&) = delete;
    DSPDevice& operator=(const DSPDevice&) = delete;

    // The process-wide instance, or null before it is created / after it is gone.
    static DSPDevice* instance();

    // A device is held and its handle is open.
    bool isConnected() const;
    // The connected processor answered the loader's ready probe: an earlier upgrade did not
    // finish and it waits for firmware. Its configuration is not read, and nothing but the
    // upgrade's own commands is sent to it, until it leaves the loader.
    bool isInLoader() const { return m_inLoader; }
    // Why the last open of the processor failed (None after a successful one).
    HidOpenError openError() const { return m_openError; }
    // Gives the device connection the counts of another model without letting the processor
    // go: the configuration read stays, the channel-count-dependent parts follow the counts.
    void setChannelCounts(int inputCount, int outputCount);
    // Connected, and the processor answers: false once requests have waited three seconds
    // without any report coming back (they are still re-sent), true again with the next report.
    bool isResponding() const;
    // "DSP Version: " then the model and firmware version, or "disconnected".
    QString versionText() const;

    // The live parameter image, replaced by every successful configuration load.
    DspConfig& params();
    const DspConfig& params() const;
    // The defaults, never changed after construction.
    const DspConfig& flatDefaults() const;

    int inputCount() const { return m_inputCount; }
    int outputCount() const { return m_outputCount; }

    // Queues a parameter command and returns at once; false when not connected.
    bool postCommand(CmdCode code, const void* data, int size);
    // Queues a parameter command and waits (in a local event loop) until it has been sent
    // and answered; its outcome, or false at once when not connected.
    bool execCommand(CmdCode code, const void* data, int size);

    // The scene position last saved or loaded, -1 for none.
    int loadedScene() const { return m_loadedScene; }
    void setLoadedScene(int scene) { m_loadedScene = scene; }

    // Scene positions 0..9 (others are refused before anything is sent). Each waits for the
    // processor's answer and keeps the bookkeeping (current scene, occupancy, loaded scene)
    // only when it confirmed. Deleting the current scene makes a neighbour current and loads it.
    bool saveScene(int pos);
    bool loadScene(int pos);
    bool deleteScene(int pos);
    // A position's scene data (11908 bytes) from or to the processor, with the transfer's
    // progress and a message on failure. A confirmed write marks the position occupied.
    bool readSceneData(UCharBuffer* out, int pos);
    // A write is read back and compared; a difference, or a write that did not get through
    // (cable pulled, stopped), says "Scene %1 was not written completely." and leaves the
    // position not reliable until it is written again or read successfully.
    bool writeSceneData(const UCharBuffer& data, int pos);
    // Reads a position back and compares it with what it should hold; the same message and
    // mark when it differs.
    bool verifySceneData(int pos, const UCharBuffer& expected);
    bool isSceneReliable(int pos) const;
    static QString incompleteSceneText(int pos);

    // How long after a connection the configuration is read: 1000 ms, which gives the
    // processor time to settle. Tests whose subject is not that wait shorten it; a load already
    // scheduled is rescheduled with the new delay.
    void setLoadDelay(int ms);
    // Scales the pauses that give the processor time to settle or the user time to read: after
    // a scene switch, before a scene transfer, between a measurement's requests, and the sweep
    // display's step (1 = as designed). The virtual processor needs none of them: tests and
    // the command line's demo shorten them as they do the load delay.
    void setPauseScale(double scale);
    // Scales the time limits of operations behind a notice: 10 s for a processor that does not
    // answer, 20 s for sweep points that never become usable (1 = as designed). Tests shorten
    // them to see them run out.
    void setTimeLimitScale(double scale);

    // Firmware upgrade and factory reset, each the whole dialogue with the user and the
    // processor. Before anything is erased, the live configuration and every stored scene are
    // saved as scene files in a new folder under backupRoot().
    // The file is asked for unless given. A processor in its loader is finished without the
    // question and the backup: it holds no configuration, and it has restarted already.
    bool firmwareUpgrade(const QString& chosenPath = QString());
    bool factoryReset();
    // A firmware upgrade, a factory reset or a scene operation runs: another of them would
    // interleave its commands with it, so the callers refuse to start one meanwhile.
    static bool isBusy();
    // Asks whether to finish the upgrade a processor waiting in its loader needs, and does it
    // when the user agrees; false when not in the loader, declined, or not finished.
    bool offerToFinishUpgrade();

    // How the last firmware upgrade ended, for callers that report it in their own words.
    enum class UpgradeResult {
        Upgraded,            // the processor holds the image and agrees on its sum
        Cancelled,           // no file, declined, or stopped after a failed backup
        InvalidFile,         // empty, too large, or a scene file
        NotEntered,          // the processor refused to restart into its loader, or is not there
        Failed,              // a step was refused or the processor went away
        TimedOut,            // the processor went silent for the watchdog's time
        ChecksumMismatch,    // every step done, but the processor's sum differs from the file's
    };
    struct UpgradeReport {
        UpgradeResult result = UpgradeResult::Cancelled;
        QString backupFolder;          // empty: none was made
        quint32 fileChecksum = 0;
        quint32 processorChecksum = 0;
    };
    const UpgradeReport& lastUpgrade() const { return m_lastUpgrade; }
    // The last factory reset was declined (at its question, or after a failed backup).
    bool factoryResetDeclined() const { return m_resetDeclined; }
    // The folder of the last backup made before an erase (empty: none).
    QString lastBackupFolder() const { return m_lastBackupFolder; }
    // A firmware upgrade has been started in this run; stays set until the program ends.
    bool upgradeStarted() const { return m_upgradeStarted; }
    bool isUpgrading() const { return m_upgrading; }

    // The folder that receives the backups: the user's data folder unless set.
    static QString backupRoot();
    static void setBackupRoot(const QString& root);
    // Scales the pauses of the upgrade and the reset (1 = as designed), and sets how long the
    // upgrade watchdog waits for a sign of life (10000 ms as designed).
    static void setUpgradeTimeScale(double scale);
    static void setUpgradeWatchdogMs(int ms);

    // ---- measurements ----
    // The microphone's spectrum: 64 points, percent of full scale, low to high frequency.
    QVector<double> micSpectrum() const { return m_micSpectrum; }
    // A channel's sweep curve and speaker-test finding (defaults for other indices).
    SweepCurve sweepCurve(int channel) const;
    SpeakerReading speakerReading(int channel) const;
    // The channel of the last sweep, -1 before the first.
    int sweepChannel() const { return m_sweepChannel; }
    // A sweep or a speaker test is running; microphone polls are skipped meanwhile.
    bool isMeasuring() const { return m_measuring; }
    // Live microphone levels every 50 ms while the measurement page is shown; stopping also
    // ends a poll still waiting for its answer.
    void startMicReading();
    void stopMicReading();
    bool isMicReading() const;
    // Plays a sweep on one output channel and records its 400-point curve; returns when the
    // sweep has ended. False at once when a measurement runs, the channel does not exist or
    // the processor refused to start.
    bool startFreqSweep(int channel);
    // Measures every output's distance and polarity at the given test level; returns when the
    // test has ended. False when a measurement runs or the processor refused to start.
    bool startSpeakerTest(double level);

    DataTransfer* transfer() { return m_transfer; }
    // Commands queued and not yet finished (sent and answered, or failed).
    static int pendingCommands();

public slots:
    void loadDspConfigs();
    void connectDevice();
    void closeDevice();

signals:
    void connectStateChanged();
    // isResponding() changed while connected.
    void respondingChanged();
    void dspParaLoaded();
    // isInLoader() changed.
    void loaderChanged();
    void micSpectrumChanged();
    void freqSweepChanged();
    void speakerStateChanged();
    // An upgrade started or ended: meanwhile the processor takes no edits.
    void upgradingChanged(bool upgrading);

protected:
    void customEvent(QEvent* event) override;

private slots:
    void doDataRecieved(CmdCode cmd, UCharBuffer dat);
    void doProgressChanged(CmdCode cmd, int cur, int total);
    void doCmdSendError(CmdCode cmd);
    void doRequestEnded(CmdCode cmd, bool ok);
    // The processor has not answered an operation's request for the stall limit.
    void doStalled(bool responding);
    // The upgrade watchdog ran out: the processor went silent while taking the image.
    void doUpgradeTimeout();
    // The loader probe's time is up without an answer: the processor runs its application.
    void doProbeTimeout();
    // The configuration load's first chunk is still unanswered: the processor may be a loader.
    void doFirstChunkLate();
    // One microphone poll (the microphone timer).
    void readMicAmps();
    // Reveals one more point of the sweep curve (the sweep display timer).
    void notifyFreqSweepResult();

private:
    // A processor connected (or an upgrade that did not finish let go of it): probes for the
    // loader and schedules the configuration load.
    void checkConnectedProcessor();
    // One CmdUpgradeReady read, ended after ProbeMs when unanswered.
    void startProbe();
    // Ends the probe and the scheduled load of a connection: an upgrade takes over.
    void endConnectionChecks();
    // The probe was answered: no load, only upgrade commands from now on.
    void recogniseLoader();
    void setInLoader(bool inLoader);
    // Whether a command may go to the processor in its present state.
    bool maySend(CmdCode code) const;
    // Waits ms (scaled by the pause scale) in a local event loop.
    void settle(int ms);
    // ms scaled by the pause scale.
    int scaledPause(int ms) const;

    // After a cancelled operation that may have changed the processor's live parameters: reads
    // them again once the operation has unwound.
    void reloadWhenStopped();
    // Checks the connected processor as on a connection, once a stopped operation has unwound.
    void checkWhenStopped();
    // Sends a scene command for a valid position and waits; false for others.
    bool sceneCommand(CmdCode code, int pos);
    // After the current scene was deleted: the position that takes its place, or -1.
    int replacementScene(int deleted) const;
    // Selects the position the next scene-data transfer works on; a message when refused.
    bool selectSceneSlot(int pos);
    // The bodies of firmwareUpgrade() and factoryReset(), which keep m_inOperation around them.
    bool upgradeFrom(const QString& chosenPath);
    bool resetToFactory();
    // Saves the live configuration and every occupied position as scene files; when that
    // fails the user decides whether to go on. False: stop.
    bool backupBeforeErase();
    // The steps of a firmware upgrade, in their order.
    enum class UpgradeStep { Enter, ReadyWait, Image, Verify, Finish };
    // The upgrade from the confirmed image on, from the given step to the result message: reset
    // into the loader, wait until it answers, send, verify, finish. A processor that is in its
    // loader already is taken from the image on.
    bool runUpgrade(const FirmwareImage& image, UpgradeStep first = UpgradeStep::Enter);
    // The enter step: the processor is told to restart into its loader; false, with the
    // message shown, when it refused or is not there.
    bool enterLoader();
    // The steps after it; each false when the upgrade stops there (refused, gone, timed out).
    bool waitLoaderReady(UpgradeRun& run);
    bool sendImage(UpgradeRun& run);
    bool verifyImage(UpgradeRun& run);
    bool finishUpgrade(UpgradeRun& run);
    // One of those steps by its name.
    bool runUpgradeStep(UpgradeStep step, UpgradeRun& run);
    // Tells the image size and restarts the watchdog: the image transfer is next.
    void announceImage(const UpgradeRun& run);
    // The result and closing messages and the quiet period; whether the processor holds the image.
    bool endUpgrade(const UpgradeRun& run, bool allDone);
    // Turns a microphone level record into the 64-point spectrum.
    void takeMicLevels(const UCharBuffer& dat);
    // One batch of sweep points into the curve; false when any of them is not ready yet.
    bool takeSweepPoints(SweepCurve& curve, const unsigned char* answer);

    std::array<bool, 10> m_sceneDoubtful{};   // positions whose content is not known for sure
    std::unique_ptr<DspConfig> m_params;
    std::unique_ptr<DspConfig> m_flatDefaults;
    CommandQueue* m_commands = nullptr;
    std::shared_ptr<HidDevice> m_device;
    HidWatcher* m_watcher = nullptr;
    DataTransfer* m_transfer = nullptr;
    QTimer* m_loadTimer = nullptr;
    QTimer* m_probeTimer = nullptr;
    QTimer* m_firstChunkTimer = nullptr;
    QTimer* m_upgradeWatchdog = nullptr;
    QTimer* m_micTimer = nullptr;
    QTimer* m_sweepTimer = nullptr;
    QVector<double> m_micSpectrum;
    QVector<SweepCurve> m_sweepCurves;
    QVector<SpeakerReading> m_speakers;
    int m_sweepChannel = -1;
    int m_inputCount = 0;
    int m_outputCount = 0;
    int m_loadedScene = -1;
    double m_pauseScale = 1.0;
    double m_timeLimitScale = 1.0;
    LongOperation* m_loadOperation = nullptr;   // the configuration load under way
    HidOpenError m_openError = HidOpenError::NotFound;
    UpgradeReport m_lastUpgrade;
    QString m_lastBackupFolder;
    bool m_probing = false;
    bool m_inOperation = false;   // a firmware upgrade or factory reset is running
    bool m_resetDeclined = false;
    bool m_inLoader = false;
    bool m_upgrading = false;
    bool m_upgradeTimedOut = false;
    bool m_upgradeStarted = false;
    bool m_measuring = false;
    bool m_connecting = false;   // an open is in progress (it may wait in a local loop)
};
