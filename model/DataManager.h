#pragma once

#include "device/CmdCode.h"
#include "device/DSPDevice.h"
#include "device/DspConfig.h"
#include "device/ProcessorModels.h"
#include "device/UCharBuffer.h"
#include "dsp/FilterList.h"
#include "dsp/Limits.h"
#include "dsp/MeasurementFile.h"
#include "model/ChannelMeasurement.h"
#include "model/ParamEdit.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QVector>

#include <functional>
#include <optional>

class DspConfig;
class OutputChannel;

// The one object through which every page and panel reads and changes the processor's
// parameters. Each edit queues exactly one device command per affected channel and writes the
// same values into the live image right away; with no processor connected the command is
// dropped and the image still changes, so editing works offline. It owns the output channel
// objects, the selected channel and the set of channels that EQ and crossover edits apply to.
class DataManager : public QObject
{
    Q_OBJECT

public:
    static constexpr double gainMin = dsp::GainMin;   // EQ band gain, dB
    static constexpr double gainMax = dsp::GainMax;
    static constexpr double slopeMin = dsp::SlopeMin; // crossover slope as a gain, dB/oct
    static constexpr double slopeMax = dsp::SlopeMax;
    static constexpr double freqMin = dsp::FreqMin;   // Hz
    static constexpr double freqMax = dsp::FreqMax;
    static constexpr double qMin = dsp::QMin;
    static constexpr double qMax = dsp::QMax;
    static constexpr double outputGainMin = -40.0;   // channel output gain, dB
    static constexpr double outputGainMax = 0.0;
    static constexpr double delayMin = 0.0;    // output delay, ms, set in steps of 0.01 ms
    static constexpr double delayMax = 10.0;
    static constexpr double delayStep = 0.01;
    // The type code every role default sends for its crossovers (Butterworth).
    static constexpr double ButterworthQ = 0.7071067690849304;

    enum EqType { Peq = 0, Geq = 1 };

    // Builds one channel per live output of the device's model.
    explicit DataManager(DSPDevice* device, QObject* parent = nullptr);
    ~DataManager() override;

    // The process-wide instance, null before it is created and after it is gone.
    static DataManager* instance();

    DSPDevice* device() const { return m_device; }
    // The processor model being tuned: every per-model fact (slopes and families offered,
    // subwoofer outputs, names) is asked of it. Until the shell names the chosen model it is
    // the first model with the device's channel counts.
    const ProcessorModel& model() const { return *m_model; }
    void setModel(const ProcessorModel* model);
    int outputCount() const { return m_channels.size(); }
    // The model's analogue inputs (4, 6 or 8); 0 without a device.
    int inputCount() const { return m_device ? m_device->inputCount() : 0; }

    // ---- connection ----
    bool isConnected() const;
    // False while the connected processor leaves requests unanswered.
    bool isResponding() const;
    // The connected processor waits in its firmware loader (an upgrade did not finish).
    bool isInLoader() const;
    // "DSP Version: " then the model and firmware version, or "disconnected".
    QString versionText() const;
    // The identity code in the configuration read from the processor; 0 before any.
    quint32 connectedModelCode() const;

    // ---- channels, selection and EQ set ----
    const QList<OutputChannel*>& outputChannels() const { return m_channels; }
    OutputChannel* outputChannel(int index) const;
    OutputChannel* selectedChannel() const { return m_selected; }
    void setSelectedChannel(OutputChannel* pChn);
    const QList<OutputChannel*>& eqChannels() const { return m_eqChannels; }
    void setEqChannels(const QList<OutputChannel*>& channels);
    int eqType() const { return m_eqType; }
    void setEqType(int type);
    static constexpr int eqBandCount() { return 31; }

    // ---- bands (0..30 EQ, 31 high-pass, 32 low-pass) ----
    double bandGain(int chn, int band) const;
    double bandQ(int chn, int band) const;
    int bandFrequency(int chn, int band) const;
    double bandOrder(int chn, int band) const;
    void setBandGain(int band, double gain);
    void setBandFrequency(int band, int freq);
    void setBandQ(int band, double q);
    void setBandOrder(int band, double order);
    void moveBand(int chn, int band, int freq, double gain, double q);
    void resetEq();

    // ---- channel output values ----
    double outputGain(int chn) const;
    double outputDelay(int chn) const;
    double outputPhase(int chn) const;
    bool isOutputOn(int chn) const;
    bool isEqBypassed(int chn) const;
    void setOutputGain(int chn, double gain, bool on);
    void setOutputDelay(int chn, double ms);
    void setOutputPhase(int chn, double degrees);
    void setEqBypass(int chn, bool bypassed);

    // ---- input source, mixing, volumes ----
    // The sources, by the code the processor keeps.
    enum InputSource {
        HighIn = DspConfig::HighIn,
        LowIn = DspConfig::LowIn,
        Bluetooth = DspConfig::Bluetooth,
        Spdif = DspConfig::Spdif,
        Dsd = DspConfig::Dsd,
    };
    // A digital source plays a left and a right input; the analogue ones every input.
    static bool isStereoSource(int src) { return DspConfig::isStereoSource(src); }
    static bool isStereoPairInput(int src, int input) { return DspConfig::isStereoPairInput(src, input); }
    int inputSource() const;
    void setInputSource(int src);
    double mixLevel(int chn, int input) const;
    bool isMixEnabled(int chn, int input) const;
    void setMixLevel(int chn, int input, double dB);
    void setMixMask(int chn, int mask);
    int inVolume() const;
    int outVolume() const;
    bool isInVolumeOn() const;
    bool isOutVolumeOn() const;
    void setInVolume(int percent, bool on);
    void setOutVolume(int percent, bool on);

    // ---- speaker roles ----
    // One crossover filter as the user reads it: corner, order (0 off, 1..8 = 6..48 dB/oct)
    // and family. Two filters that are off are alike whatever corner they keep.
    struct Filter {
        int hz = 0;
        int order = 0;
        int family = Butterworth;
        bool operator==(const Filter& o) const
        {
            return (order == 0 && o.order == 0) || (hz == o.hz && order == o.order && family == o.family);
        }
        bool operator!=(const Filter& o) const { return !(*this == o); }
    };
    struct Crossover {
        Filter highPass;
        Filter lowPass;
        bool operator==(const Crossover& o) const { return highPass == o.highPass && lowPass == o.lowPass; }
        bool operator!=(const Crossover& o) const { return !(*this == o); }
    };
    Crossover crossover(int chn) const;
    // The crossover a role brings with it (applySpeakerType()).
    static Crossover roleCrossover(int type);
    // Whether the channel's crossover differs from what its role brought, so that a new role
    // would throw tuning away.
    bool isCrossoverTuned(int chn) const;
    int speakerType(int chn) const;
    // Role plus the role's crossover defaults.
    void applySpeakerType(int chn, int type, int arg);
    // Role only; the crossovers stay as they are.
    void setSpeakerType(int chn, int type);

    // ---- copying between channels ----
    // Gives each target the source's equaliser bands, crossovers, output gain and phase, and
    // its delay when withDelay; on/off, EQ bypass and role stay the target's own. One edit;
    // only what differs goes out, as the ordinary band and channel value records.
    bool copyChannelSettings(int from, const QVector<int>& targets, bool withDelay);
    // The channels whose role is chn's on the other side (FL TW for FR TW, RR MR for RL MR);
    // none for a role without a side.
    QVector<int> mirrorChannels(int chn) const;

    // ---- filter lists ----
    // What an imported filter list writes into a channel.
    struct FilterImport {
        QVector<filterlist::Band> bands;   // band k takes bands[k]; the bands beyond go flat (0 dB)
        bool graphic = false;              // bands are the 31 graphic gains: each band keeps its Q
        double outputGainChange = 0.0;     // dB added to the output gain (the list's preamp)
        std::optional<Filter> highPass;
        std::optional<Filter> lowPass;
    };
    // Writes the list into each channel as one edit; only what differs goes out, as the
    // ordinary band and channel value records. A channel whose equaliser is bypassed takes
    // none of it. False when nothing could be written (no such channel, or declined).
    bool importFilters(const QVector<int>& channels, const FilterImport& import);

    // ---- tweeter protection ----
    // The lowest high-pass (Hz) a tweeter role (FL, FR, RL, RR TW) may run at without the
    // installer's word; 0 asks nothing, as until the shell hands the setting on.
    int tweeterFloor() const { return m_tweeterFloor; }
    void setTweeterFloor(int hz);
    // Runs a user action of one or more edits, first worked out on the image with nothing
    // sent: when it would leave a tweeter unprotected that is not now, the installer is asked
    // once (through the device UI). False, with nothing sent, when declined or while another
    // such question is open. The high-pass, role and copy edits check themselves.
    bool protectTweeters(const std::function<void()>& action);
    // Whether images that would replace the live one (a scene, scene files, an edit taken
    // back) may: asked once for all of them when they leave a tweeter newly unprotected.
    bool tweetersAllow(const DspConfig& after);
    bool tweetersAllow(const QList<DspConfig>& afters);
    bool tweetersAllowScenes(const QList<UCharBuffer>& scenes);
    bool tweetersAllowRestore(const ParamEdit& edit, bool before);
    // The same for a scene stored in the processor, read first; true when it cannot be read
    // (the load that follows reports what is wrong).
    bool tweetersAllowStoredScene(int pos);

    // ---- scenes ----
    int currentScene() const;
    int selectedScenePos() const;
    QVector<bool> sceneStates() const;
    // False for a position whose write did not get through or did not read back the same,
    // until it is written again or read successfully; the scene box draws it so.
    bool isSceneReliable(int pos) const;
    // "Scene %1 was not written completely." for the position.
    static QString incompleteSceneText(int pos);
    // A device-wide operation (upgrade, reset, a scene operation) runs: another would
    // interleave with it, so none starts meanwhile.
    bool isBusy() const;
    bool setCurrentScene(int pos);
    bool saveScene(int pos);
    // Reads a saved position back and compares it with the live scene it was saved from; a
    // difference says "Scene %1 was not written completely." and marks it not reliable.
    bool verifySavedScene(int pos);
    // With tweeter protection on and askFirst, the scene is read and checked first; false,
    // with the scene not loaded, when the installer declines.
    bool loadScene(int pos, bool askFirst = true);
    bool deleteScene(int pos);
    void reloadParams();

    // ---- device-wide operations ----
    bool factoryReset();
    bool firmwareUpgrade();
    // For a processor waiting in its loader: asks, and finishes the upgrade (see DSPDevice).
    bool offerToFinishUpgrade();
    // The fingerprint of the live tuning (tune::fingerprint of the image's scene part).
    QString fingerprint() const;
    // A copy of the whole live image, for what reads every value at once (the tune report).
    DspConfig snapshot() const;
    // pos < 0: the live image's scene part. pos >= 0: a position in the processor.
    bool readSceneData(UCharBuffer* out, int pos);
    // A scene that would leave a tweeter unprotected is written only with the installer's
    // word, asked here unless the caller asked already (askFirst false).
    bool writeSceneData(const UCharBuffer& data, int pos, bool askFirst = true);

    // ---- measurements: forwards to the device ----
    // Each runs until it has ended; false when refused (see DSPDevice).
    bool startFreqSweep(int row);
    bool startSpeakerTest(double level);
    // The measurement page's live microphone levels.
    void startMicReading();
    void stopMicReading();
    QVector<double> micSpectrum() const;
    // The channel's measurement: an imported one when there is one, otherwise its last sweep
    // with the microphone's calibration taken off.
    SweepCurve sweepResult(int chn) const;
    SpeakerReading testResults(int chn) const;
    // A measurement read from a file stands for the channel's sweep until the channel is
    // swept again; source is the file's name, shown with the curve.
    void setImportedSweep(int chn, const SweepCurve& curve, const QString& source);
    // The file the channel's measurement came from; empty for a sweep or none.
    QString sweepSource(int chn) const;
    // The microphone's correction (dB taken off at each frequency) applied to sweeps and live
    // levels, and its file's name; an empty one takes nothing off.
    void setCalibration(const measurementfile::Calibration& calibration, const QString& name);
    QString calibrationName() const { return m_calibrationName; }
    // The frequency of a live level point 0..63: spread evenly in octaves from 20 Hz to 20 kHz.
    static double micPointFrequency(int point);

    // ---- equalising from the measurement ----
    // The channel's measurement: its last complete sweep, the positions added to it, or the
    // file read into it; empty before any.
    ChannelMeasurement measurement(int chn) const;
    // Sweeps the channel again and adds the result as another microphone position (the
    // oldest goes beyond eight); false, with the positions kept, when the sweep did not end
    // complete.
    bool addMeasurementPosition(int chn);
    void clearMeasurement(int chn);
    // The channel's filter elements as the processor runs them, and the fit's settings by
    // default for it (its pass band; graphic in the graphic EQ mode).
    response::Elements channelElements(int chn) const;
    autoeq::Settings fitSettings(int chn) const;
    // Writes fitted bands into the channels as one edit (only the gains in graphic mode).
    bool applyFittedBands(const QVector<int>& channels, const autoeq::Bands& bands);
    // The channel's measurement as the response display draws it: (Hz, dB) with its mean over
    // the channel's pass band at 0 dB; empty without one.
    QVector<QPointF> measurementCurve(int chn) const;
    // A fit shown on the response display: its target and predicted response, at the level
    // of the measurement curve above. One channel at a time; a new one replaces it.
    struct FitPreview {
        int channel = -1;
        QVector<QPointF> target;
        QVector<QPointF> predicted;
    };
    void setFitPreview(int chn, const autoeq::Result& fit);
    void clearFitPreview();
    const FitPreview& fitPreview() const { return m_fitPreview; }

    // ---- taking edits back ----
    // Writes the pieces of a recorded edit back into the image as they were before it
    // (before = true) or after it, sends each piece's command (dropped offline, like any
    // edit), then has every panel re-read. Nothing done here is recorded as an edit.
    void restoreEdit(const ParamEdit& edit, bool before);

signals:
    void dspParamLoaded();
    void eqChannelChanged();
    void eqParamChanged();
    void eqTypeChanged();
    void speakerTypeChanged();
    void sourceChanged();
    void paramStateChanged();
    void micSpectrumChanged();
    void freqSweepChanged();
    void speakerStateChanged();
    void selectedChannelChanged(OutputChannel* pChn);
    // An edit that changed the image, once it is complete (connect directly: the edit is
    // passed by reference).
    void edited(const ParamEdit& edit);
    // The processor's parameters were replaced outside the edits (configuration read, scene
    // loaded, factory reset, firmware upgrade, processor connected): earlier edits can no
    // longer be taken back.
    void paramsReplaced();
    // The processor came or went, or stopped or started answering.
    void connectStateChanged();
    void respondingChanged();
    // isInLoader() changed.
    void loaderChanged();
    // A measurement was read into the channel (setImportedSweep).
    void sweepImported(int chn);
    void calibrationChanged();
    // A firmware upgrade started or ended: the pages take no edits meanwhile.
    void upgradingChanged(bool upgrading);
    // The channel's measurement changed: swept, a position added, read from a file or cleared.
    void measurementChanged(int chn);
    void fitPreviewChanged();

public slots:
    void doDspParaLoaded();

private:
    bool isChannel(int chn) const { return chn >= 0 && chn < m_channels.size(); }
    DspConfig* params();
    const DspConfig* params() const;
    const DspConfig* flat() const;
    bool post(CmdCode code, const void* data, int size);

    // One band of one channel, as every band edit sends it; false when refused.
    bool sendBand(int chn, int band, int freq, double gain, double q);
    bool sendBandFrequency(int chn, int band, int freq);
    bool sendBandOrder(int chn, int band, double order);
    void sendBandRecord(int chn, int band, float order, float freq, float gainField, float q);
    // The channel's five output values with one of them replaced.
    void sendChannelValues(int chn, double gain, double delay, double phase, bool on, bool bypass);
    void sendVolumes(CmdCode code, double inDb, double outDb, bool inOn, bool outOn);

    // Recording of edits (EditScope): the image is copied when the outermost edit starts and
    // compared when it ends.
    friend class EditScope;
    bool beginEdit();
    void endEdit(bool recording, const EditField& field);
    QVector<int> eqChannelIndices() const;
    // Sends the command that writes this piece as the image now holds it.
    void sendPiece(const PieceChange& change, bool before);
    // Every panel re-reads its values, as after a load.
    void rereadAll();
    void doConnectStateChanged();

    struct ImportedSweep {
        SweepCurve curve;
        QString source;
    };
    QHash<int, ImportedSweep> m_importedSweeps;
    QHash<int, ChannelMeasurement> m_measurements;
    FitPreview m_fitPreview;
    // The mean level of the channel's measurement over its pass band, which the display puts at 0 dB.
    double measurementLevel(int chn) const;
    // A complete sweep becomes the channel's measurement (one position).
    void keepSweepAsMeasurement(int chn);
    bool writeFilters(const QVector<int>& channels, const FilterImport& import, EditField::Kind kind);
    measurementfile::Calibration m_calibration;
    QString m_calibrationName;
    QList<OutputChannel*> m_channels;
    QList<OutputChannel*> m_eqChannels;
    QPointer<DSPDevice> m_device;
    const ProcessorModel* m_model = nullptr;
    OutputChannel* m_selected = nullptr;
    int m_eqType = Peq;
    QVector<ImagePiece> m_pieces;
    layout::DspConfigBlock m_editStart{};
    int m_editDepth = 0;
    bool m_restoring = false;
    int m_tweeterFloor = 0;
    bool m_tweeterCheck = false;    // inside an action checked or being worked out
    bool m_dryRun = false;          // working an action out: nothing sent or recorded
    bool m_askingTweeters = false;
};
