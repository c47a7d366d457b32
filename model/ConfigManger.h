#pragma once

#include "device/SceneFile.h"

#include <QObject>
#include <QPointer>
#include <QSettings>

class DataManager;

// The user's lasting choices (interface language, EQ editing mode, response curves, delay units,
// microphone calibration, tweeter protection) in the per-user settings store, written through
// at once so that a crash loses nothing; and the scene actions of the File menu: the default
// scene and scene files.
class ConfigManger : public QObject
{
    Q_OBJECT

public:
    explicit ConfigManger(QObject* parent = nullptr);
    ~ConfigManger() override;

    // The parameter facade the EQ mode and the tweeter protection are handed to (see below);
    // the shell attaches each facade it builds. None: the settings are only stored.
    void attach(DataManager* dm);

    // "Start/Language": 0 English, 1 Chinese, anything else the untranslated texts. 0 when absent.
    int languageSetting() const;
    void setLanguageSetting(int language);
    // The compiled catalogue of a language setting (a resource path); empty for the untranslated
    // texts.
    static QString catalogue(int language);

    // "Setup/EQType": 0 PEQ, 1 GEQ. 0 when absent. Both also hand the mode to the parameter facade.
    int eqTypeSetting();
    void setEqTypeSetting(int eqType);

    // "Display/Curve": how the response display draws: 0 the exact responses of the processor's
    // filters, 1 the classic illustrative shapes. 0 when absent; anything else reads as 0.
    enum Curve { ExactCurve = 0, ClassicCurve = 1 };
    int curveSetting() const;
    void setCurveSetting(int curve);
    // "DelayUnit/<panel>": whether a panel shows its delays as distances (cm) instead of ms.
    bool delayAsDistance(const QString& panel) const;
    void setDelayAsDistance(const QString& panel, bool distance);

    // "Measure/Calibration": the microphone calibration file's path; empty for none.
    QString calibrationSetting() const;
    void setCalibrationSetting(const QString& path);

    // "Protection/TweeterFloorHz": the lowest high-pass a tweeter may run at without a
    // question; 0 for no protection, 1000 when absent. Both also hand it to the facade.
    int tweeterFloorSetting();
    void setTweeterFloorSetting(int hz);

    // A scene file checked against the selected model; position -1 when it is not one.
    static scenefile::Entry readSceneFile(const QString& path);
    // Writes a scene file for the selected model (replacing the target only when complete).
    static bool writeSceneFile(const QString& path, const UCharBuffer& data, int position);

    // The default scene (the processor's current scene).
    void loadDefaultScene();
    void saveAsDefaultScene();
    void delDefaultScene();
    // Scene files: one scene into a position (or the interface while no processor is
    // connected), one scene to a file, every file into its position, every scene to files.
    void importScene();
    void exportScene();
    void importAllScene();
    void exportAllScene();
    // Writes a scene into a position as the import does (its messages and pauses) and loads it
    // again when it is the current scene; false when the write failed. The offline tune file
    // goes to the processor this way.
    bool writeSceneToPosition(const UCharBuffer& data, int pos);

signals:
    // The curve setting changed (also when set to the value it had).
    void curveSettingChanged(int curve);

private:
    void exportLiveScene();
    void exportStoredScene();
    void importIntoInterface();
    // Says that a scene write failed: not written completely when the position was touched.
    void notWritten(int pos);
    // Loads the current scene again after it was overwritten, and reads the image back.
    void refreshCurrentScene(int current);

    int readInt(const QString& key) const;

    QSettings m_settings;
    QPointer<DataManager> m_data;
};
