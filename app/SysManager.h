#pragma once

#include "ui/WindowShell.h"

#include <QFont>
#include <QPointer>

#include <functional>
#include <memory>

class ConfigManger;
class DataManager;
class DevManager;
class DialogSceneUi;
class DSPDevice;
class EditHistory;
class MainWindow;
class MementoManager;
class QTranslator;
class TuneFileQuestions;
class TuneFileSession;

// The application shell, and the one place that builds the long-lived objects: once the user
// has chosen the processor model, the device connection, the parameter model, the settings,
// the edit history and the main window, whose pages are handed what they need. Owner of the
// base font and the window scale ratios (kept in the widgets' ScaleService, which every widget
// reads) and of the translator; answers the window's requests (language, quitting, tune files).
class SysManager : public WindowShell
{
    Q_OBJECT

public:
    explicit SysManager(QObject* parent = nullptr);
    ~SysManager() override;

    // The model choice, kept as long as the shell.
    DevManager& devices() const { return *m_devices; }
    // What init() built; null before it ran (and the parameter model while it is rebuilt).
    ConfigManger* config() const;
    DataManager* data() const;
    EditHistory* history() const;
    TuneFileSession* tuneFiles() const;
    MainWindow* window() const;

    // The shared font; widgets copy it and set their own pixel size.
    const QFont& baseFont() const;

    // The main window's size over its 1169 x 750 design size, and the smaller of the two.
    double widthRatio() const;
    double heightRatio() const;
    double minRatio() const;
    // Stores the ratios and emits windowRatioChanged() when any of them differs.
    void setWindowRatio(double width, double height, double min) override;

    // Stores the language (0 English, 1 Chinese) and applies it.
    void setLanguage(int language) override;
    // Applies the stored language: installs or removes the translator.
    void loadTranslator();

    // Builds the window and everything made for the model's channel counts again for another
    // model: the old ones go, then `between` runs (the old device connection has let go of the
    // processor), then init() builds the new ones. Runs from the event loop, since the request
    // comes from a window that goes.
    void rebuild(int type, const std::function<void()>& between);

    // ---- the window's requests ----
    bool confirmQuit() override;
    bool isTuneFileOpen() const override;
    QString tuneFileName() const override;
    bool isTuneFileModified() const override;
    void openTuneFile() override;
    void saveTuneFile() override;
    void saveTuneFileAs() override;
    void closeTuneFile() override;

signals:
    void windowRatioChanged();

public slots:
    // Builds the long-lived objects in their fixed order; runs when the model is chosen.
    void init();

private:
    void buildWindow();

    DevManager* m_devices = nullptr;
    QTranslator* m_translator = nullptr;
    std::unique_ptr<DialogSceneUi> m_sceneUi;
    std::unique_ptr<TuneFileQuestions> m_tuneQuestions;
    // Children of the shell (the history a child of the facade), held weakly: a rebuild
    // deletes them.
    QPointer<ConfigManger> m_config;
    QPointer<DSPDevice> m_device;
    QPointer<MementoManager> m_mementos;
    QPointer<DataManager> m_data;
    QPointer<EditHistory> m_history;
    QPointer<TuneFileSession> m_tuneFiles;
    QPointer<MainWindow> m_window;
};
