/*
 * Runs an offline editing session on one tune file. Opening checks the file, picks a model and
 * starts a virtual processor that carries the scene; once that has been read back through the
 * facade, each edit signal compares the facade's scene with the saved copy to decide whether the
 * tune is modified. A non-empty path is what marks a session as open, and the slots test it before
 * they act. Leaving the session clears this state first and only then switches the device back, so
 * that the signals of the switch find no open tune. Questions block in place, so state can change
 * while one is open.
 */
#include "app/TuneFileSession.h"

#include "device/DSPDevice.h"
#include "device/HidWatcher.h"
#include "device/ProcessorModels.h"
#include "device/SceneFile.h"
#include "model/ConfigManger.h"
#include "model/DataManager.h"
#include "vproc/DemoMode.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>

namespace {

// How long sending waits for the processor to be connected and read after the virtual one went.
constexpr int ProcessorWaitMs = 15000;

QString tr(const char* text)
{
    return QCoreApplication::translate("TuneFileSession", text);
}

} // namespace

TuneFileSession::TuneFileSession(ConfigManger& config, QObject* parent)
    : QObject(parent)
    , m_config(config)
{
    // Its own watcher: the device connection holds the virtual processor meanwhile and takes
    // no notice of a real one arriving.
    m_watcher = new HidWatcher(ProcessorVendorId, ProcessorProductId, this);
    // Queued, so a question opened by the slot runs from the event loop and not inside the
    // watcher's own emit.
    connect(m_watcher, &HidWatcher::connected, this, &TuneFileSession::doArrival, Qt::QueuedConnection);
    connect(m_watcher, &HidWatcher::removed, this, &TuneFileSession::doRemoval, Qt::QueuedConnection);
}

TuneFileSession::~TuneFileSession() = default;

void TuneFileSession::setQuestions(Questions* questions)
{
    m_questions = questions;
}

void TuneFileSession::setRebuild(Rebuild rebuild)
{
    m_rebuild = std::move(rebuild);
}

void TuneFileSession::attach(DataManager* dm)
{
    // The pointer is guarded and turns null when the facade is destroyed, so every use checks it.
    // The connections below end with the facade too.
    m_dm = dm;
    if (!dm)
        return;
    connect(dm, &DataManager::dspParamLoaded, this, [this] {
        // The first read after going offline brings the file's tuning into the window.
        if (isOpen() && demo::offlineActive())
            m_loaded = true;
        // Must follow the flag above: until that is set, doChanged returns without comparing.
        doChanged();
    });
    connect(dm, &DataManager::edited, this, &TuneFileSession::doChanged);
    // The braced list deduces a single element type, so these signals must share one parameter
    // list. A signal with other parameters needs its own connect.
    for (auto signal : {&DataManager::eqParamChanged, &DataManager::paramStateChanged, &DataManager::sourceChanged,
                        &DataManager::speakerTypeChanged})
        connect(dm, signal, this, &TuneFileSession::doChanged);
}

QString TuneFileSession::fileName() const
{
    return QFileInfo(m_path).fileName();
}

UCharBuffer TuneFileSession::currentScene() const
{
    UCharBuffer scene;
    if (m_dm)
        m_dm->readSceneData(&scene, -1);
    return scene;
}

void TuneFileSession::doChanged()
{
    // Before the first offline read the facade still holds the previous tuning, and comparing that
    // with the file would report a change nobody made.
    if (!isOpen() || !m_loaded)
        return;
    // Compares whole scenes rather than counting edits, so a gain moved from 0 to 3 and back to 0
    // makes the tune unmodified again.
    const bool modified = currentScene() != m_saved;
    if (modified == m_modified)
        return;
    m_modified = modified;
    emit stateChanged();
}

void TuneFileSession::open()
{
    const QString path = m_questions ? m_questions->openPath() : QString();
    if (!path.isEmpty())
        openPath(path);
}

bool TuneFileSession::openPath(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    const auto tell = [this](const QString& text) {
        if (m_questions)
            m_questions->tell(text);
    };
    int inputs = 0;
    int outputs = 0;
    // The counts come first because both the choice of model and the full read below depend on
    // them.
    if (!scenefile::readCounts(path, &inputs, &outputs)) {
        tell(tr(QT_TRANSLATE_NOOP("TuneFileSession", "%1 is not a tune file.")).arg(name));
        return false;
    }
    const DataManager* dm = m_dm;
    const ProcessorModel* running = dm ? &dm->model() : nullptr;
    std::vector<const ProcessorModel*> models = processorModelsForCounts(inputs, outputs);
    // Falls back to the running model when the lookup knows none for these counts: a file of 8
    // inputs and 12 outputs still opens in a window that tunes an 8 by 12 model.
    if (models.empty() && running && running->inputs == inputs && running->outputs == outputs)
        models.push_back(running);
    if (models.empty()) {
        tell(tr(QT_TRANSLATE_NOOP("TuneFileSession", "%1 is made for a model with %2 inputs and %3 outputs, which this tool does not tune."))
                 .arg(name).arg(inputs).arg(outputs));
        return false;
    }
    // The model the window tunes now is offered first.
    std::stable_partition(models.begin(), models.end(), [running](const ProcessorModel* m) { return m == running; });
    const ProcessorModel* model = models.front();
    if (models.size() > 1) {
        // The answer is an index into the reordered list. With three models 0 to 2 are accepted;
        // -1 or 3 leaves the file unopened without a notice, as does having no one to ask.
        const int chosen = m_questions ? m_questions->chooseModel(name, models) : -1;
        if (chosen < 0 || chosen >= int(models.size()))
            return false;
        model = models[size_t(chosen)];
    }
    const scenefile::Entry entry = scenefile::read(path, inputs, outputs);
    if (!entry.isUsable()) {
        tell(tr(QT_TRANSLATE_NOOP("TuneFileSession", "%1 is not a tune file.")).arg(name));
        return false;
    }
    if (running && running->type != model->type && !m_rebuild) {
        tell(tr(QT_TRANSLATE_NOOP("TuneFileSession", "%1 is a tune for the %2, and this window tunes the %3."))
                 .arg(name, QLatin1String(model->name), QLatin1String(running->name)));
        return false;
    }
    // Asked after every check, so a file that cannot be opened costs no question, and before the
    // fields below change, because saving from here still needs the old path, model and header
    // position.
    if (!mayLeave())
        return false;

    // Set before going offline: the load that follows counts as the file's only if a session is
    // already open.
    m_path = path;
    m_model = model;
    m_headerPosition = entry.position;
    m_saved = entry.data;
    m_loaded = false;
    m_modified = false;
    // A processor on the bus already was left by choice: no question until it comes again.
    m_declined = demo::processorOnBus();
    goOffline(*model, entry.data);
    emit stateChanged();
    return true;
}

bool TuneFileSession::save()
{
    return isOpen() && saveTo(m_path);
}

bool TuneFileSession::saveAs()
{
    if (!isOpen() || !m_questions)
        return false;
    const QString path = m_questions->savePath(m_path);
    return !path.isEmpty() && saveTo(path);
}

bool TuneFileSession::saveTo(const QString& path)
{
    if (!isOpen())
        return false;
    // One snapshot is both written and kept as the saved state. If writing fails, the path, the
    // saved copy and the modified flag stay as they were.
    const UCharBuffer scene = currentScene();
    // The header keeps the position the file named; the counts are the model's.
    if (!scenefile::write(path, scene, m_headerPosition, m_model->inputs, m_model->outputs)) {
        if (m_questions)
            m_questions->tell(tr(QT_TRANSLATE_NOOP("TuneFileSession", "The tune could not be written to %1.")).arg(path));
        return false;
    }
    m_path = path;
    m_saved = scene;
    m_modified = false;
    emit stateChanged();
    return true;
}

bool TuneFileSession::close()
{
    if (!isOpen())
        return true;
    if (!mayLeave())
        return false;
    forget();
    goOnline();
    emit stateChanged();
    return true;
}

bool TuneFileSession::confirmQuit()
{
    return mayLeave();
}

bool TuneFileSession::mayLeave()
{
    if (!isOpen() || !m_modified)
        return true;
    switch (m_questions ? m_questions->askUnsaved(fileName()) : Questions::Cancel) {
    case Questions::Save:
        // A failed write counts as staying, so the edits are not dropped.
        return save();
    case Questions::Discard:
        return true;
    case Questions::Cancel:
        break;
    }
    return false;
}

void TuneFileSession::forget()
{
    m_path.clear();
    m_model = nullptr;
    m_saved.clear();
    m_loaded = false;
    m_modified = false;
    m_declined = false;
}

void TuneFileSession::goOffline(const ProcessorModel& model, const UCharBuffer& scene)
{
    const DataManager* dm = m_dm;
    if (dm && dm->model().type != model.type && m_rebuild) {
        // The window and the channels are built for the model's counts: built again, with the
        // virtual processor in place before the new device connection looks for one.
        const ProcessorModel* target = &model;
        const UCharBuffer tune = scene;
        // The callback owns a copy of the scene and does not lean on the caller's buffer. The
        // facade may be replaced during this call, so the pointer read above must not be used
        // after it.
        m_rebuild(model.type, [target, tune] { demo::startOffline(*target, tune); });
        return;
    }
    // A real processor is let go first; a virtual one goes with its backend.
    DSPDevice* device = dm ? dm->device() : nullptr;
    if (device && device->isConnected() && !demo::backend())
        device->closeDevice();
    demo::startOffline(model, scene);
}

void TuneFileSession::goOnline()
{
    demo::stop();
    const DataManager* dm = m_dm;
    DSPDevice* device = dm ? dm->device() : nullptr;
    if (!dm || !device)
        return;
    // Decided only after the virtual processor has been stopped: a real one is connected,
    // otherwise the demo starts with the current model's counts.
    if (demo::processorPresent()) {
        // After the virtual processor's removal has been handled.
        QMetaObject::invokeMethod(device, &DSPDevice::connectDevice, Qt::QueuedConnection);
        return;
    }
    const ProcessorModel& model = dm->model();
    demo::start(model.type, model.inputs, model.outputs, demo::choiceFrom(QCoreApplication::arguments()));
}

void TuneFileSession::doArrival()
{
    if (!isOpen() || m_asking || m_declined || !demo::offlineActive())
        return;
    // The arrival of the virtual processor itself, or of a processor gone again since.
    if (!demo::processorOnBus())
        return;
    // The question can run its own event loop, where another arrival may be delivered; the flag
    // keeps that from opening a second question.
    m_asking = true;
    const Questions::Arrival answer = m_questions ? m_questions->askArrival(fileName()) : Questions::KeepOffline;
    m_asking = false;
    // The tune may have been closed while the question was open; the answer then applies to
    // nothing.
    if (!isOpen())
        return;
    switch (answer) {
    case Questions::KeepOffline:
        m_declined = true;
        break;
    case Questions::DiscardTune:
        forget();
        goOnline();
        emit stateChanged();
        break;
    case Questions::Send:
        sendToProcessor();
        break;
    }
}

void TuneFileSession::doRemoval()
{
    // Once the processor has gone, its next arrival asks again.
    if (m_declined && !demo::processorOnBus())
        m_declined = false;
}

bool TuneFileSession::waitForProcessor()
{
    DataManager* dm = m_dm;
    if (!dm)
        return false;
    QEventLoop loop;
    // The loop is the context object of both this connection and the timer, so neither can fire
    // after return, when the captured loop is gone. Loads from a virtual processor do not end the
    // wait.
    connect(dm, &DataManager::dspParamLoaded, &loop, [&loop, dm] {
        if (dm->isConnected() && !demo::backend())
            loop.exit(1);
    });
    QTimer::singleShot(ProcessorWaitMs, &loop, [&loop] { loop.exit(0); });
    // Events go on being handled during the wait. The caller has already forgotten the session, so
    // arrivals and edits are ignored meanwhile.
    return loop.exec() == 1;
}

void TuneFileSession::sendToProcessor()
{
    // Everything needed to restore the session is copied first: forget clears the fields, and the
    // edited scene can be read only while the facade still holds it.
    const UCharBuffer scene = currentScene();
    const QString path = m_path;
    const ProcessorModel* model = m_model;
    const UCharBuffer saved = m_saved;
    const int headerPosition = m_headerPosition;
    forget();
    emit stateChanged();
    goOnline();

    DataManager* dm = m_dm;
    const bool answered = waitForProcessor();
    // No answer and an unknown model code both give null and share the failure path; only the
    // notice tells them apart.
    const ProcessorModel* connected = answered && dm ? processorModelForWord(dm->connectedModelCode()) : nullptr;
    if (!connected || connected->type != model->type) {
        // Nothing is lost: the tune goes back into the window, offline, as it was.
        if (m_questions) {
            m_questions->tell(answered ? tr(QT_TRANSLATE_NOOP("TuneFileSession", "The processor is not an %1: nothing was sent, and the tune stays open offline."))
                                             .arg(QLatin1String(model->name))
                                       : tr(QT_TRANSLATE_NOOP("TuneFileSession", "The processor did not answer: nothing was sent, and the tune stays open offline.")));
        }
        m_path = path;
        m_model = model;
        // The old saved copy is restored, not the edited scene. After the offline reload the two
        // are compared again, so unsaved edits show as modified once more.
        m_saved = saved;
        m_headerPosition = headerPosition;
        // The processor may still be on the bus; this keeps it from raising the question again
        // until it has been removed.
        m_declined = true;
        goOffline(*model, scene);
        emit stateChanged();
        return;
    }
    // The target is the scene the processor is on now, not the position from the file's header.
    // The session is already closed and the tune file itself is not written.
    m_config.writeSceneToPosition(scene, dm->currentScene());
}
