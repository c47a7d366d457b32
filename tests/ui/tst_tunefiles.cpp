// Tune files without the car: a scene file opened offline is edited through the facade against
// a virtual processor that carries it, saved back byte for byte, and sent to a real processor
// that arrives meanwhile, if the user says so. The window's mark, its comparison with a tune
// file and its report go with it; the model comes from the file, the window built again for it.

#include "app/DevManager.h"
#include "app/SelectDevPanel.h"
#include "app/SysManager.h"
#include "app/TuneFileSession.h"
#include "common/IsolatedAppMain.h"
#include "common/RecordingDeviceUi.h"
#include "common/ScriptedSceneUi.h"
#include "common/WaitUntil.h"
#include "common/WhenDialogShown.h"
#include "device/DSPDevice.h"
#include "device/SceneFile.h"
#include "model/ConfigManger.h"
#include "model/DataManager.h"
#include "model/MementoManager.h"
#include "model/MessagePause.h"
#include "model/TuneFingerprint.h"
#include "model/history/EditHistory.h"
#include "report/TuneReport.h"
#include "ui/MainWindow.h"
#include "ui/TitleBar.h"
#include "ui/TuneActions.h"
#include "ui/TuneCompareBox.h"
#include "ui/WindowShell.h"
#include "vproc/DemoMode.h"
#include "vproc/DemoSeed.h"
#include "vproc/VirtualHidBackend.h"
#include "widgets/MsgBox.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

namespace {

constexpr int WaitMs = 20000;

// Answers the session's questions from presets and keeps what was asked.
struct ScriptedQuestions : TuneFileSession::Questions {
    QString open;
    QString save;
    int model = 0;
    Unsaved unsaved = Cancel;
    Arrival arrival = KeepOffline;
    QStringList asked;
    QStringList told;
    QStringList models;

    QString openPath() override { return open; }
    QString savePath(const QString&) override { return save; }
    int chooseModel(const QString& name, const std::vector<const ProcessorModel*>& offered) override
    {
        asked << QStringLiteral("model ") + name;
        for (const ProcessorModel* m : offered)
            models << QLatin1String(m->name);
        return model;
    }
    Unsaved askUnsaved(const QString& name) override
    {
        asked << QStringLiteral("unsaved ") + name;
        return unsaved;
    }
    Arrival askArrival(const QString& name) override
    {
        asked << QStringLiteral("arrival ") + name;
        return arrival;
    }
    void tell(const QString& text) override { told << text; }
};

// The window's parameter model without the window, as the shell builds it, in front of a bus
// where a processor may be plugged in.
struct OfflineRig {
    VirtualHidBackend bus;
    DevManager devices;
    ConfigManger config;
    std::unique_ptr<DSPDevice> device;
    std::unique_ptr<MementoManager> mementos;
    std::unique_ptr<DataManager> data;
    std::unique_ptr<EditHistory> history;
    std::unique_ptr<TuneFileSession> session;
    ScriptedQuestions questions;
    RecordingDeviceUi notices;

    explicit OfflineRig(int type)
        : bus(processorModel(type)->inputs, processorModel(type)->outputs)
    {
        bus.setLatency(std::chrono::microseconds(0));
        bus.withProcessor([type](VirtualProcessor& p) { DemoSeed::apply(p, type); });
        setHidBackend(&bus);
        devices.setDevType(type);
        device = std::make_unique<DSPDevice>(devices.inputCount(), devices.outputCount());
        device->setLoadDelay(0);
        mementos = std::make_unique<MementoManager>(devices.outputCount(), devices.inputCount(), device.get());
        data = std::make_unique<DataManager>(device.get());
        data->setModel(processorModel(type));
        history = std::make_unique<EditHistory>(data.get());
        session = std::make_unique<TuneFileSession>(config);
        session->setQuestions(&questions);
        session->attach(data.get());
        messagepause::setScale(0.01);
    }

    ~OfflineRig()
    {
        session.reset();
        history.reset();
        data.reset();
        mementos.reset();
        device.reset();
        demo::stop();
        setHidBackend(nullptr);
        messagepause::setScale(1.0);
    }

    UCharBuffer imageScene() const
    {
        UCharBuffer scene;
        data->readSceneData(&scene, -1);
        return scene;
    }

    // Opens the file and waits until the window holds its tuning from the virtual processor.
    bool openOffline(const QString& path)
    {
        if (!session->openPath(path))
            return false;
        return waitUntil([this] { return demo::offlineActive() && data->isConnected() && !session->isModified()
                                      && imageScene() == demo::backend()->configBytes().mid(0, layout::SceneSize); },
                         WaitMs);
    }
};

// The window's requests about the tune file answered by the session, as the shell answers them.
class SessionShell : public WindowShell
{
public:
    explicit SessionShell(TuneFileSession& session)
        : m_session(session)
    {
        connect(&session, &TuneFileSession::stateChanged, this, &WindowShell::tuneFileChanged);
    }
    void setLanguage(int) override {}
    bool confirmQuit() override { return m_session.confirmQuit(); }
    void setWindowRatio(double, double, double) override {}
    bool isTuneFileOpen() const override { return m_session.isOpen(); }
    QString tuneFileName() const override { return m_session.fileName(); }
    bool isTuneFileModified() const override { return m_session.isModified(); }
    void openTuneFile() override { m_session.open(); }
    void saveTuneFile() override { m_session.save(); }
    void saveTuneFileAs() override { m_session.saveAs(); }
    void closeTuneFile() override { m_session.close(); }

private:
    TuneFileSession& m_session;
};

// A tune that differs from every default and from the demo: the demo's, with its own touches.
UCharBuffer tuneFor(int type)
{
    const ProcessorModel* model = processorModel(type);
    VirtualProcessor p(model->inputs, model->outputs);
    DemoSeed::apply(p, type);
    DspConfig cfg = p.config();
    cfg.setOutputDelay(1, 2.75);
    cfg.setBandGainField(0, 14, -4.5f);
    cfg.setSpeakerRole(3, 17, 0);
    return cfg.sceneBytes();
}

QString writeTune(const QTemporaryDir& dir, const QString& name, int type, int headerPosition = 0)
{
    const ProcessorModel* model = processorModel(type);
    const QString path = dir.filePath(name);
    if (!scenefile::write(path, tuneFor(type), headerPosition, model->inputs, model->outputs))
        return QString();
    return path;
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestTuneFiles : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        if (MsgBox* box = MsgBox::instance())
            box->dialog()->done(1);
        QTRY_VERIFY(!MsgBox::instance());
    }

    void openEditUndoSave()
    {
        QTemporaryDir dir;
        const QString path = writeTune(dir, QStringLiteral("golf.dspcfg"), 0, 3);
        OfflineRig rig(0);
        QVERIFY(rig.openOffline(path));
        QVERIFY(rig.session->isOpen());
        QCOMPARE(rig.session->fileName(), QStringLiteral("golf.dspcfg"));
        // The window holds the file's tuning; the virtual processor is the file's model.
        QCOMPARE(rig.imageScene(), tuneFor(0));
        QCOMPARE(rig.data->connectedModelCode(), 0x4600A101u);
        QVERIFY(!demoActive());

        QSignalSpy changed(rig.session.get(), &TuneFileSession::stateChanged);
        rig.data->setOutputDelay(2, 4.2);
        rig.history->endRun();   // two steps, as two mouse presses make them
        rig.data->setOutputGain(5, -7.5, true);
        QVERIFY(rig.session->isModified());
        QVERIFY(changed.count() >= 1);
        // Undo takes the last edit back; the tune is still changed by the first.
        QVERIFY(rig.history->canUndo());
        rig.history->undo();
        DspConfig file(4, 6);
        QVERIFY(file.assignScene(tuneFor(0)));
        QCOMPARE(rig.data->outputGain(5), file.outputGain(5));
        QVERIFY(rig.session->isModified());
        rig.history->undo();
        QVERIFY(!rig.session->isModified());
        rig.history->redo();
        QVERIFY(rig.session->isModified());
        const UCharBuffer edited = rig.imageScene();
        QVERIFY(edited != tuneFor(0));

        // Saved as the scene-file writer writes it, with the header the file had.
        QVERIFY(rig.session->save());
        QVERIFY(!rig.session->isModified());
        QCOMPARE(fileBytes(path), scenefile::compose(edited, 3, 4, 6));
        const QString other = dir.filePath(QStringLiteral("golf-v2.dspcfg"));
        rig.questions.save = other;
        QVERIFY(rig.session->saveAs());
        QCOMPARE(rig.session->fileName(), QStringLiteral("golf-v2.dspcfg"));
        QCOMPARE(fileBytes(other), scenefile::compose(edited, 3, 4, 6));
        // The virtual processor took the edits; the bus heard nothing.
        QVERIFY(waitUntil([] { return DSPDevice::pendingCommands() == 0; }, WaitMs));
        QCOMPARE(demo::backend()->configBytes().mid(0, layout::SceneSize), edited);
        QCOMPARE(rig.bus.recorder().count(), 0);
        QVERIFY(rig.questions.asked.isEmpty());
    }

    void leavingWithChangesAsks_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("saved");
        QTest::newRow("save") << int(TuneFileSession::Questions::Save) << true << true;
        QTest::newRow("discard") << int(TuneFileSession::Questions::Discard) << true << false;
        QTest::newRow("cancel") << int(TuneFileSession::Questions::Cancel) << false << false;
    }

    void leavingWithChangesAsks()
    {
        QFETCH(int, answer);
        QFETCH(bool, closed);
        QFETCH(bool, saved);
        QTemporaryDir dir;
        const QString path = writeTune(dir, QStringLiteral("golf.dspcfg"), 0);
        const QByteArray before = fileBytes(path);
        OfflineRig rig(0);
        QVERIFY(rig.openOffline(path));
        // Nothing changed: nothing to ask.
        QVERIFY(rig.session->confirmQuit());
        rig.data->setOutputPhase(0, 180.0);
        rig.questions.unsaved = TuneFileSession::Questions::Unsaved(answer);

        QCOMPARE(rig.session->close(), closed);
        QCOMPARE(rig.questions.asked, QStringList{QStringLiteral("unsaved golf.dspcfg")});
        QCOMPARE(rig.session->isOpen(), !closed);
        QCOMPARE(fileBytes(path) != before, saved);
        if (closed)
            QVERIFY(!demo::offlineActive());
    }

    void processorArrivingAsks_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("send") << int(TuneFileSession::Questions::Send);
        QTest::newRow("keep editing offline") << int(TuneFileSession::Questions::KeepOffline);
        QTest::newRow("discard") << int(TuneFileSession::Questions::DiscardTune);
    }

    void processorArrivingAsks()
    {
        QFETCH(int, answer);
        QTemporaryDir dir;
        const QString path = writeTune(dir, QStringLiteral("golf.dspcfg"), 0);
        OfflineRig rig(0);
        // The processor in the car runs its second scene.
        rig.bus.withProcessor([](VirtualProcessor& p) { p.config().setCurrentScene(1); });
        const UCharBuffer carBefore = rig.bus.sceneBytes(1);
        QVERIFY(rig.openOffline(path));
        rig.data->setOutputDelay(3, 1.4);
        const UCharBuffer tune = rig.imageScene();
        rig.questions.arrival = TuneFileSession::Questions::Arrival(answer);

        rig.bus.plug();
        QVERIFY(waitUntil([&] { return !rig.questions.asked.isEmpty(); }, WaitMs));
        QCOMPARE(rig.questions.asked, QStringList{QStringLiteral("arrival golf.dspcfg")});
        switch (TuneFileSession::Questions::Arrival(answer)) {
        case TuneFileSession::Questions::Send:
            // Written into the current scene as a scene file's import does, and loaded.
            QVERIFY(waitUntil([&] { return rig.bus.sceneBytes(1) == tune; }, WaitMs));
            QVERIFY(waitUntil([&] { return rig.bus.configBytes().mid(0, layout::SceneSize) == tune; }, WaitMs));
            QVERIFY(waitUntil([&] { return rig.imageScene() == tune && rig.data->isConnected(); }, WaitMs));
            QVERIFY(!rig.session->isOpen());
            QVERIFY(!demo::offlineActive());
            break;
        case TuneFileSession::Questions::KeepOffline:
            QVERIFY(rig.session->isOpen());
            QVERIFY(demo::offlineActive());
            QCOMPARE(rig.imageScene(), tune);
            // Asked again only when it comes again.
            rig.bus.unplug();
            QCoreApplication::processEvents();   // the session sees it go
            rig.bus.plug();
            QVERIFY(waitUntil([&] { return rig.questions.asked.size() == 2; }, WaitMs));
            QCOMPARE(rig.bus.sceneBytes(1), carBefore);
            break;
        case TuneFileSession::Questions::DiscardTune:
            // The window goes to the processor and shows what it holds.
            QVERIFY(!rig.session->isOpen());
            QVERIFY(waitUntil([&] { return rig.data->isConnected() && !demo::backend()
                                           && rig.imageScene() == rig.bus.configBytes().mid(0, layout::SceneSize); },
                              WaitMs));
            QCOMPARE(rig.bus.sceneBytes(1), carBefore);
            break;
        }
    }

    void sharedCountsAskForTheModel()
    {
        QTemporaryDir dir;
        const QString path = writeTune(dir, QStringLiteral("van.dspcfg"), 2);
        OfflineRig rig(0);
        int rebuiltFor = -1;
        rig.session->setRebuild([&](int type, const std::function<void()>& between) {
            rebuiltFor = type;
            rig.device->closeDevice();
            between();
        });
        rig.questions.model = 1;
        QVERIFY(rig.session->openPath(path));
        QCOMPARE(rig.questions.asked, QStringList{QStringLiteral("model van.dspcfg")});
        QCOMPARE(rig.questions.models, QStringList({QStringLiteral("MTQ-9D"), QStringLiteral("MTQ-8C")}));
        QCOMPARE(rebuiltFor, 2);
        // The virtual processor is the model chosen, carrying the file.
        QCOMPARE(rig.session->model(), processorModel(2));
        DspConfig carried(6, 8);
        QVERIFY(carried.assign(demo::backend()->configBytes()));
        QCOMPARE(carried.modelCode(), 0x6800A103u);
        QCOMPARE(carried.sceneBytes(), tuneFor(2));

        // A file no model has the counts of, and one that is no tune file.
        QVERIFY(scenefile::write(dir.filePath(QStringLiteral("odd.dspcfg")), tuneFor(0), 0, 2, 4));
        QVERIFY(!rig.session->openPath(dir.filePath(QStringLiteral("odd.dspcfg"))));
        QVERIFY(!rig.session->openPath(dir.filePath(QStringLiteral("none.dspcfg"))));
        QCOMPARE(rig.questions.told,
                 QStringList({QStringLiteral("odd.dspcfg is made for a model with 2 inputs and 4 outputs, which this tool does not tune."),
                              QStringLiteral("none.dspcfg is not a tune file.")}));
        QCOMPARE(rig.session->fileName(), QStringLiteral("van.dspcfg"));
    }

    void windowMarksTheFileAndCompares()
    {
        QTemporaryDir dir;
        const QString path = writeTune(dir, QStringLiteral("golf.dspcfg"), 0);
        OfflineRig rig(0);
        SessionShell shell(*rig.session);
        TitleBar bar(PageModel{*rig.data, rig.config, *rig.mementos}, *rig.history, &shell);
        bar.show();
        auto* mark = bar.findChild<QLabel*>(QStringLiteral("DemoMark"));
        QVERIFY(!mark->isVisible());
        QVERIFY(rig.openOffline(path));
        QCOMPARE(mark->text(), QStringLiteral("OFFLINE: golf.dspcfg"));
        QVERIFY(mark->isVisible());
        rig.data->setOutputDelay(1, 1.40);
        QCOMPARE(mark->text(), QStringLiteral("OFFLINE: golf.dspcfg *"));

        // Compared with the file, the window names the one change.
        ScriptedSceneUi files;
        files.openPath = path;
        QStringList lines;
        QString heading;
        whenDialogShown<TuneCompareBox>([&](Dialog*, TuneCompareBox* box) {
            lines = box->lines();
            heading = box->heading();
            QTest::mouseClick(box->okButton(), Qt::LeftButton);
        });
        tuneactions::compareWithFile(*rig.data);
        QCOMPARE(lines, QStringList{QString::fromUtf8("CH2 delay: 2.75 → 1.40 ms")});
        QCOMPARE(heading, QString::fromUtf8("golf.dspcfg (fingerprint %1) → live tune (fingerprint %2)")
                              .arg(tune::fingerprint(tuneFor(0)), rig.data->fingerprint()));

        // The report of the window's tune.
        const QString pdf = dir.filePath(QStringLiteral("golf.pdf"));
        QVERIFY(tuneactions::writeReportTo(pdf, tuneactions::liveSubject(*rig.data)));
        QVERIFY(fileBytes(pdf).startsWith("%PDF-"));

        QVERIFY(rig.session->save());
        QCOMPARE(mark->text(), QStringLiteral("OFFLINE: golf.dspcfg"));
        // Closed, with no processor on the bus: back to the demo, as at start.
        QVERIFY(rig.session->close());
        QTRY_COMPARE(mark->text(), QStringLiteral("DEMO: virtual processor"));
    }

    // The whole shell: a file of another model builds the window again for it.
    void shellRebuildsForTheFilesModel()
    {
        QTemporaryDir dir;
        const QString path = writeTune(dir, QStringLiteral("van.dspcfg"), 3);
        VirtualHidBackend bus(4, 6);   // nothing plugged: the shell starts the demo
        setHidBackend(&bus);
        auto* sys = new SysManager;
        sys->devices().setDevType(0);
        QVERIFY(sys->window());
        QCOMPARE(sys->data()->outputCount(), 6);
        QVERIFY(demoActive());
        ScriptedQuestions questions;
        sys->tuneFiles()->setQuestions(&questions);

        QVERIFY(sys->tuneFiles()->openPath(path));
        QVERIFY(waitUntil([sys] { return sys->window() && sys->data() && sys->data()->outputCount() == 10
                                         && sys->data()->isConnected(); },
                          WaitMs));
        QVERIFY(waitUntil([sys] {
            UCharBuffer scene;
            sys->data()->readSceneData(&scene, -1);
            return scene == tuneFor(3);
        }, WaitMs));
        QCOMPARE(sys->data()->model().type, 3);
        QVERIFY(demo::offlineActive());
        QVERIFY(!demoActive());
        auto* mark = sys->window()->findChild<QLabel*>(QStringLiteral("DemoMark"));
        QCOMPARE(mark->text(), QStringLiteral("OFFLINE: van.dspcfg"));

        sys->tuneFiles()->setQuestions(nullptr);
        delete SelectDevPanel::instance();
        delete sys;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        demo::stop();
        setHidBackend(nullptr);
    }
};

TUVO_ISOLATED_TEST_MAIN(TestTuneFiles)
#include "tst_tunefiles.moc"
