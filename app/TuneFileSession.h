#pragma once

#include "device/UCharBuffer.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

class ConfigManger;
class DataManager;
class HidWatcher;
struct ProcessorModel;

// A tune file opened for editing without the car. The model comes from the file's header (the
// user picks when two models share its channel counts); a virtual processor of that model
// carries the file's tuning, so every page edits it as it would a processor and nothing reaches
// the hardware; saving writes the edited tune back as a scene file. When a real processor
// arrives meanwhile, the user decides: send the tune to its current scene, keep editing offline,
// or discard the tune. One exists, made by the shell; the window's File menu drives it.
class TuneFileSession : public QObject
{
    Q_OBJECT

public:
    // What the session asks and tells the user. The shell installs the program's dialogs;
    // without them nothing is chosen and every question keeps things as they are.
    class Questions
    {
    public:
        enum Unsaved { Save, Discard, Cancel };
        enum Arrival { Send, KeepOffline, DiscardTune };

        virtual ~Questions() = default;
        // A tune file to open, or a name to save it under; empty for none.
        virtual QString openPath() = 0;
        virtual QString savePath(const QString& suggested) = 0;
        // Which of the models (two or more, the running one first) the file is for; -1: none.
        virtual int chooseModel(const QString& fileName, const std::vector<const ProcessorModel*>& models) = 0;
        // The open tune has changes that are not saved.
        virtual Unsaved askUnsaved(const QString& fileName) = 0;
        // A processor was connected while the tune is open.
        virtual Arrival askArrival(const QString& fileName) = 0;
        // A notice: what failed, or what was done.
        virtual void tell(const QString& text) = 0;
    };

    // Builds the window and the parameter model again for another model type: the old ones
    // go, then `between` runs, then the new ones are built. Installed by the shell.
    using Rebuild = std::function<void(int type, const std::function<void()>& between)>;

    // A tune goes to a processor as the scene actions of the settings write a scene file.
    explicit TuneFileSession(ConfigManger& config, QObject* parent = nullptr);
    ~TuneFileSession() override;

    void setQuestions(Questions* questions);
    void setRebuild(Rebuild rebuild);
    // Works on this facade and follows its edits (whether the tune is modified); the shell
    // calls it for each facade it builds.
    void attach(DataManager* dm);

    bool isOpen() const { return !m_path.isEmpty(); }
    QString path() const { return m_path; }
    QString fileName() const;
    // The tune in the window differs from the file as last opened or saved.
    bool isModified() const { return m_modified; }
    const ProcessorModel* model() const { return m_model; }

    // ---- the File menu ----
    // Asks for a tune file, then opens it.
    void open();
    // Opens the file (asking for the model and about unsaved changes of the tune open now);
    // false when it was not opened (the user was told why, or cancelled).
    bool openPath(const QString& path);
    // Writes the tune to its file, or to a new one (replacing the target only when complete).
    bool save();
    bool saveAs();
    bool saveTo(const QString& path);
    // Closes the tune file after asking about unsaved changes; the window goes back to the
    // processor on the bus, or the demo. False when the user stayed.
    bool close();
    // Before the program ends: asks about unsaved changes; false when the user stayed.
    bool confirmQuit();

signals:
    // Opened, closed, saved, or modified or not any more.
    void stateChanged();

private slots:
    void doArrival();
    void doRemoval();
    void doChanged();

private:
    // True when the tune may be left: saved, discarded, or nothing to lose.
    bool mayLeave();
    // The window switches to the virtual processor carrying the scene, built again first when
    // the model is another.
    void goOffline(const ProcessorModel& model, const UCharBuffer& scene);
    // The virtual processor goes; the processor on the bus (or the demo) comes back.
    void goOnline();
    void forget();
    // Waits until a processor is connected and its configuration read; false after the time
    // limit or when it went away.
    bool waitForProcessor();
    void sendToProcessor();
    UCharBuffer currentScene() const;

    ConfigManger& m_config;
    QPointer<DataManager> m_dm;
    Questions* m_questions = nullptr;
    Rebuild m_rebuild;
    HidWatcher* m_watcher = nullptr;
    QString m_path;
    const ProcessorModel* m_model = nullptr;
    int m_headerPosition = 0;
    UCharBuffer m_saved;          // the scene as the file holds it
    bool m_loaded = false;        // the virtual processor's tuning has been read into the window
    bool m_modified = false;
    bool m_asking = false;        // a question about an arrival is open
    bool m_declined = false;      // a processor on the bus stays unused until it comes again
};
