/*
 * Runs the main window against a virtual processor and checks what a user would see: the
 * connection indicator, which pages and menu entries are usable, the notices, the texts and the
 * About box. A test builds a WindowRig, which joins the model, the edit history, the panel and the
 * window, then plugs the processor in or changes its identity, mode or replies and waits for the
 * window to follow. Menus and modal questions are handled by a timer started before the click that
 * opens them. Translators, QSettings and DSPDevice's static settings are shared by the whole
 * process, so they reach beyond a single rig.
 */
#include "ui/BuildInfo.h"
#include "app/DevManager.h"
#include "common/IsolatedAppMain.h"
#include "common/ModelRig.h"
#include "common/ReactingDeviceUi.h"
#include "eq/EQDisplayPanel.h"
#include "model/ConfigManger.h"
#include "model/MementoManager.h"
#include "model/history/EditHistory.h"
#include "ui/AboutDialog.h"
#include "ui/MainPanel.h"
#include "ui/MainWindow.h"
#include "ui/TitleBar.h"
#include "ui/WndTitleBar.h"
#include "ui/GainConfigBox.h"
#include "ui/GainConfigPanel.h"
#include "ui/HomePage.h"
#include "ui/measure/DelayProposalBox.h"
#include "ui/measure/RATInfoPage.h"
#include "ui/measure/SpeakerTestBox.h"
#include "ui/measure/SpeakerTestPanel.h"
#include "widgets/DoubleSpinBox.h"
#include "widgets/Dialog.h"
#include "widgets/MsgBox.h"
#include "widgets/MsgBoxDeviceUi.h"
#include "vproc/DemoMode.h"

#include <QFile>
#include <QCryptographicHash>
#include <QLabel>
#include <QTemporaryDir>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTranslator>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

constexpr int WaitMs = ModelRig::WaitMs;
// The identity the virtual processor reports at load. It matches TypeMtq8c; 0x6800a102, one less,
// is what lockLastsUntilAMatchingLoad uses to match TypeMtq9d.
constexpr quint32 Mtq8c = 0x6800a103;
// The type numbers are the user's choice, given to DevManager and processorModel. They are
// separate from the identity the processor reports, and modelCheck sets the two against each
// other.
constexpr int TypeMtq9d = 1;
constexpr int TypeMtq8c = 2;

// What the File menu offers: entry texts, the entries of its "Language" and "Curve" menus with
// the checked one of each, and the disabled entries.
struct MenuView
{
    QStringList entries;
    QStringList languages;
    // Stays empty when no entry is checked, which is what the "neither" row of the language test
    // compares with.
    QString checkedLanguage;
    QStringList curves;
    QString checkedCurve;
    QStringList disabled;
};

// Finds a button by the exact text on screen, so the result depends on the installed translator:
// "Help" is found with the source texts, but "HELP" once the English catalogue is in. Returns the
// first match, or null when there is none; several callers use the result without a check.
QPushButton* button(QWidget* root, const QString& text)
{
    const auto buttons = root->findChildren<QPushButton*>();
    for (QPushButton* b : buttons)
        if (b->text() == text)
            return b;
    return nullptr;
}

// Counts visible top-level windows that are a Dialog. The condition is a bool, so each window adds
// 0 or 1.
int visibleDialogs()
{
    int count = 0;
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows)
        count += qobject_cast<Dialog*>(w) && w->isVisible();
    return count;
}

// The processor of a chosen model, a main window around it, and the message box hooked to the
// device link as at start-up.
struct WindowRig
{
    DevManager devices;
    ConfigManger config;
    std::unique_ptr<ModelRig> model;
    std::unique_ptr<EditHistory> history;
    // Created without a parent and handed to MainWindow. The rig keeps a plain pointer and never
    // deletes it, so it is not to be used once the window is reset.
    MainPanel* panel = nullptr;
    std::unique_ptr<MainWindow> window;

    // With beforeWindow, the test's own step runs once the facade exists and before the
    // window is built (a processor plugged in at start-up, say).
    WindowRig(int chosenType, quint32 identity, const std::function<void(ModelRig&)>& beforeWindow = {})
    {
        // The type comes first because the input and output counts that size the ModelRig are read
        // from this same DevManager just below.
        devices.setDevType(chosenType);
        setDeviceUi(MsgBoxDeviceUi::instance());
        model = std::make_unique<ModelRig>(devices.inputCount(), devices.outputCount(), false);
        // As the shell does once the facade exists: the pages ask it for the chosen model.
        model->data->setModel(processorModel(chosenType));
        config.attach(model->data.get());
        history = std::make_unique<EditHistory>(model->data.get());
        // Identity and version are set before anything is plugged in, so the first load already
        // reads them. Version 0x00010203 is what the About box later shows as V1.2.3.
        model->backend.withProcessor([identity](VirtualProcessor& p) {
            p.setModelCode(identity);
            p.setVersion(0x00010203);
        });
        // The default argument is an empty std::function, which tests false, so rigs built without
        // a step go straight on to the window.
        if (beforeWindow)
            beforeWindow(*model);
        const PageModel pages{*model->data, config, *model->mementos};
        panel = new MainPanel(pages);
        window = std::make_unique<MainWindow>(pages, *history, nullptr, panel);
        // Carries a page button's click to the panel. Without this connection the window would
        // announce the new page but the panel would stay where it was, and pageButtons would fail
        // at the measurement page.
        QObject::connect(window.get(), &MainWindow::currentPageChanged, panel, &MainPanel::doCurrentPageChanged);
        window->resize(1198, 750);
        window->show();
    }

    ~WindowRig()
    {
        // The order is the reverse of construction: the window was given the history, and both
        // were given the model's data, so each goes before what it refers to. The device UI is
        // cleared last, so it is still set while the model is taken down.
        window.reset();
        history.reset();
        model.reset();
        setDeviceUi(nullptr);
    }

    // Plugs the processor in and returns false if the configuration was not loaded in time. It
    // does not wait for the window's own reaction, so callers follow it with a QTRY check on
    // isDeviceMatched. It also serves for plugging in again after an unplug.
    bool connectAndLoad()
    {
        model->backend.plug();
        return model->waitLoaded();
    }

    TitleBar* pageBar() const { return window->titleBar()->pageBar(); }
    // Looked up by object name, not by text, because the text is what the tests compare and it
    // changes with state and language.
    QPushButton* indicator() const { return window->findChild<QPushButton*>(QStringLiteral("DeviceState")); }
    QPushButton* fileButton() const { return window->findChild<QPushButton*>(QStringLiteral("File")); }

    // Opens the File menu as the user does and reads it, then dismisses it.
    MenuView readFileMenu()
    {
        MenuView view;
        // The menu has to be read from a timer: the view is returned right after the click, so the
        // click must not come back until the menu has closed. The timer is started before the
        // click and fires while the menu is open.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            // Waits for the File menu itself: no popup yet, a menu without a parent, or a submenu
            // whose parent is another menu all leave the timer running for the next try.
            if (!menu || menu->parentWidget() == nullptr || qobject_cast<QMenu*>(menu->parentWidget()))
                return;
            // Stopped before reading, so the entries are collected once and not again while the
            // menu closes.
            poll.stop();
            const auto actions = menu->actions();
            for (QAction* action : actions) {
                if (action->isSeparator())
                    continue;
                // Separators were skipped above and submenu titles are kept, so the list can be
                // compared directly with kFullMenu.
                view.entries << action->text();
                if (!action->isEnabled())
                    view.disabled << action->text();
                if (QMenu* sub = action->menu()) {
                    // Any submenu not titled "Language" is put under curves, which works while
                    // "Curve" is the only other one. The title is compared in the source language,
                    // so this is meant to be called with no translator installed.
                    const bool language = action->text() == QLatin1String("Language");
                    for (QAction* choice : sub->actions()) {
                        (language ? view.languages : view.curves) << choice->text();
                        if (choice->isChecked())
                            (language ? view.checkedLanguage : view.checkedCurve) = choice->text();
                    }
                }
            }
            // Ends the menu, which lets the mouse click below return with the view filled.
            menu->close();
        });
        poll.start(10);
        QTest::mouseClick(fileButton(), Qt::LeftButton);
        return view;
    }
};

// The whole menu in its order on screen; the lists are compared for equality, so a new, moved or
// renamed entry has to be changed here too. The first four entries are those left while the window
// is locked or the processor is in its loader.
const QStringList kFullMenu = {
    "Language", "Curve", "Speaker Protection…", "Firmware Upgrade", "Factory Reset", "Load Default Scene",
    "Save As Default Scene", "Delete Default Scene", "Load Scene From File", "Save Scene To File", "Load Whole Scene",
    "Save Whole Scene", "Import Filters…", "Export Filters…", "Import Measurement…",
    "Export Measurement…", "Microphone Calibration…",
    "Open Tune File…", "Compare With Tune File…", "Tune Report (PDF)…"};

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        // Runs after the test function has returned, so its WindowRig is already gone. What is
        // closed here are top-level dialogs that outlived it, also after a failed check, so that
        // the next test starts with none open.
        if (MsgBox* box = MsgBox::instance())
            box->dialog()->done(1);
        const auto windows = QApplication::topLevelWidgets();
        for (QWidget* w : windows)
            if (auto* dialog = qobject_cast<Dialog*>(w))
                dialog->done(1);
        // Retried rather than checked once, because a dialog may need the event loop to finish
        // closing after done().
        QTRY_COMPARE(visibleDialogs(), 0);
        QTRY_VERIFY(!MsgBox::instance());
    }

    void modelCheck_data()
    {
        QTest::addColumn<int>("chosenType");
        QTest::addColumn<uint>("identity");
        QTest::addColumn<bool>("matched");
        QTest::addColumn<QString>("message");
        QTest::newRow("MTQ-8C chosen, MTQ-8C connected") << TypeMtq8c << uint(Mtq8c) << true << QString();
        QTest::newRow("MTQ-9D chosen, MTQ-8C connected") << TypeMtq9d << uint(Mtq8c) << false
            << "The device is not matched, The current device is MTQ-8C, The device selected by UI is MTQ-9D";
        QTest::newRow("MTQ-8C chosen, MTQ-7B connected") << TypeMtq8c << 0x4600a101u << false
            << "The device is not matched, The current device is MTQ-7B, The device selected by UI is MTQ-8C";
        QTest::newRow("MTQ-8C chosen, MTQ-9E connected") << TypeMtq8c << 0x6a00a101u << false
            << "The device is not matched, The current device is MTQ-9E, The device selected by UI is MTQ-8C";
        // An empty message means that the window locks but no mismatch text may appear. This
        // differs from the identity 0x12345678 in deviceOfAnotherFamilyLocks, where a text without
        // model names is shown.
        QTest::newRow("family member not in the table") << TypeMtq8c << 0x22eda101u << false << QString();
    }

    void modelCheck()
    {
        QFETCH(int, chosenType);
        QFETCH(uint, identity);
        QFETCH(bool, matched);
        QFETCH(QString, message);
        WindowRig rig(chosenType, identity);
        QVERIFY(rig.connectAndLoad());

        QTRY_COMPARE_WITH_TIMEOUT(rig.window->isDeviceMatched(), matched, WaitMs);
        QCOMPARE(rig.panel->isEnabled(), matched);
        // The indicator follows the match and not the cable: a connected processor of the wrong
        // model also reads as disconnected. File stays enabled in both cases, so the user can
        // still reach the entries left in the menu.
        QCOMPARE(rig.indicator()->text(), matched ? QString("DEVICE CONNECTED") : QString("DEVICE DISCONNECTED"));
        QCOMPARE(button(rig.window.get(), "Help")->isEnabled(), matched);
        QVERIFY(rig.fileButton()->isEnabled());

        if (message.isEmpty()) {
            // The load's own progress notice may still be closing; no other text is shown.
            QTRY_VERIFY_WITH_TIMEOUT(!MsgBox::instance(), WaitMs);
        } else {
            QVERIFY(MsgBox::instance());
            QCOMPARE(MsgBox::instance()->text(), message);
            QCOMPARE(MsgBox::instance()->dialog()->title(), QStringLiteral("Tips"));
            QVERIFY(MsgBox::instance()->isOkShown());
            // Not closed behind the user's back by the finished load's notice.
            QVERIFY(!MsgBox::instance()->findChild<QTimer*>()->isActive());
        }
    }

    void deviceOfAnotherFamilyLocks()
    {
        WindowRig rig(TypeMtq8c, 0x12345678);
        QVERIFY(rig.connectAndLoad());
        QTRY_VERIFY_WITH_TIMEOUT(!rig.window->isDeviceMatched(), WaitMs);

        // The link itself is up, so the "DEVICE DISCONNECTED" expected below comes from the failed
        // match alone.
        QVERIFY(rig.model->device->isConnected());
        QCOMPARE(MsgBox::instance()->text(), QStringLiteral("The device is not matched"));
        QCOMPARE(MsgBox::instance()->dialog()->title(), QStringLiteral("Tips"));
        QCOMPARE(rig.indicator()->text(), QStringLiteral("DEVICE DISCONNECTED"));
        QVERIFY(!rig.indicator()->isChecked());
        MsgBox::instance()->dialog()->done(1);
        QTRY_VERIFY(!MsgBox::instance());

        const MenuView menu = rig.readFileMenu();
        // Firmware Upgrade stays available while locked; the scene, filter, measurement and tune
        // entries are gone, not just disabled.
        QCOMPARE(menu.entries, QStringList({"Language", "Curve", "Speaker Protection…", "Firmware Upgrade"}));
        QCOMPARE(menu.languages, QStringList({"English", QString::fromUtf8("中文")}));
        QCOMPARE(menu.curves, QStringList({"Exact", "Classic"}));
        QCOMPARE(menu.disabled, QStringList());
    }

    void lockLastsUntilAMatchingLoad()
    {
        WindowRig rig(TypeMtq9d, Mtq8c);
        QVERIFY(rig.connectAndLoad());
        QTRY_VERIFY_WITH_TIMEOUT(!rig.window->isDeviceMatched(), WaitMs);

        // A reconnection alone shows the connection but keeps the lock.
        rig.model->backend.unplug();
        QTRY_COMPARE_WITH_TIMEOUT(rig.indicator()->text(), QStringLiteral("DEVICE DISCONNECTED"), WaitMs);
        QVERIFY(!rig.window->isDeviceMatched());

        // The identity is changed while the processor is unplugged, so the next load reads
        // 0x6800a102, which matches the chosen TypeMtq9d. That load is what lifts the lock and
        // brings back the full menu.
        rig.model->backend.withProcessor([](VirtualProcessor& p) { p.setModelCode(0x6800a102); });
        QVERIFY(rig.connectAndLoad());
        QTRY_VERIFY_WITH_TIMEOUT(rig.window->isDeviceMatched(), WaitMs);
        QCOMPARE(rig.indicator()->text(), QStringLiteral("DEVICE CONNECTED"));
        QVERIFY(rig.panel->isEnabled());
        QCOMPARE(rig.readFileMenu().entries, kFullMenu);
    }

    // Four seconds without replies while a command waits: the indicator says so after three,
    // in the language on screen, and reads connected again with the next reply.
    void indicatorShowsASilentProcessor()
    {
        WindowRig rig(TypeMtq8c, Mtq8c);
        QVERIFY(rig.connectAndLoad());
        QTRY_VERIFY_WITH_TIMEOUT(rig.window->isDeviceMatched(), WaitMs);
        QCOMPARE(rig.indicator()->text(), QStringLiteral("DEVICE CONNECTED"));

        // Created before replies are dropped, so the first change cannot be missed. It is expected
        // to fire twice: once when the silence is noticed and once when replies return.
        QSignalSpy responding(rig.model->device.get(), &DSPDevice::respondingChanged);
        rig.model->backend.dropRepliesFor(4000);
        const quint32 source = 1;
        // The command gives the processor something to answer; without one waiting, the silence
        // would not be noticed. Its effect on the input source is not checked.
        QVERIFY(rig.model->device->postCommand(CmdSetInputSource, &source, 4));
        QVERIFY(responding.wait(WaitMs));
        QCOMPARE(rig.indicator()->text(), QStringLiteral("DEVICE NOT RESPONDING"));
        QVERIFY(rig.indicator()->isChecked());   // the processor is still connected

        // Switching the language during the silence shows that the indicator translates the state
        // it is in. These steps must fit into the time between the notice at about three seconds
        // and the replies coming back after four.
        QTranslator chinese;
        QVERIFY(chinese.load(QStringLiteral(":/language/lang_zh_cn.qm")));
        QCoreApplication::installTranslator(&chinese);
        QTRY_COMPARE(rig.indicator()->text(), QString::fromUtf8("设备无响应"));
        QCoreApplication::removeTranslator(&chinese);
        QTRY_COMPARE(rig.indicator()->text(), QStringLiteral("DEVICE NOT RESPONDING"));

        // wait() takes only an emission that arrives after it is called, so this is the second
        // change, back to responding.
        QVERIFY(responding.wait(WaitMs));
        QCOMPARE(rig.indicator()->text(), QStringLiteral("DEVICE CONNECTED"));
    }

    // A processor waiting in its loader: the indicator names it, in amber and in the language
    // on screen, every page is locked, the File menu offers the upgrade, and the question is
    // asked at once; declined, File > Firmware Upgrade finishes it, and the window reads the
    // configuration again.
    void loaderIsShownAndFinished()
    {
        WindowRig rig(TypeMtq8c, Mtq8c);
        // Declared after the rig because the rig's constructor sets the device UI to the message
        // box; built earlier, this one would be replaced and record no calls.
        ReactingDeviceUi ui;
        QTemporaryDir files;
        ui.fileReply = files.filePath(QStringLiteral("app.bin"));
        QFile image(ui.fileReply);
        QVERIFY(image.open(QIODevice::WriteOnly) && image.write(QByteArray(5001, '\x3c')) == 5001);
        // Closing writes out QFile's buffer, so the upgrade finds the complete image when it opens
        // the file.
        image.close();
        // Keeps backups inside the temporary directory. This and the time scale are static in
        // DSPDevice, so they stay in force after the test ends.
        DSPDevice::setBackupRoot(files.filePath(QStringLiteral("backups")));
        DSPDevice::setUpgradeTimeScale(0.01);
        rig.model->backend.setReenumerationDelays(10, 30);
        rig.model->backend.withProcessor([](VirtualProcessor& p) { p.setMode(VirtualProcessor::Mode::Loader); });
        // The question is declined first.
        ui.confirmReply = false;
        // The test waits for loaderChanged instead of calling connectAndLoad, because the
        // configuration is expected only after the upgrade. The spy exists before the plug so that
        // an early signal counts.
        QSignalSpy loader(rig.model->data.get(), &DataManager::loaderChanged);
        rig.model->backend.plug();
        QVERIFY(loader.wait(WaitMs));

        QCOMPARE(rig.indicator()->text(), QStringLiteral("FIRMWARE LOADER"));
        // Checked here, while a processor of another family leaves the indicator unchecked,
        // although both lock the pages.
        QVERIFY(rig.indicator()->isChecked());
        QVERIFY(rig.indicator()->property("loader").toBool());   // amber in the style sheet
        QVERIFY(!rig.window->isDeviceMatched());
        QVERIFY(!rig.panel->isEnabled());
        for (const char* page : {"Home", "Input", "RTA"})
            QVERIFY(!button(rig.window.get(), QLatin1String(page))->isEnabled());

        // Declined: the state stays, and the File menu offers the same way later.
        QTRY_VERIFY_WITH_TIMEOUT(ui.count(RecordingDeviceUi::Call::Confirm) == 1, WaitMs);
        // The count above has just shown that one Confirm call was recorded, so the search finds
        // it and the iterator may be used.
        const auto question = std::find_if(ui.calls.cbegin(), ui.calls.cend(), [](const RecordingDeviceUi::Call& c) {
            return c.kind == RecordingDeviceUi::Call::Confirm;
        });
        QCOMPARE(question->text, QStringLiteral("The processor is waiting for new firmware: an earlier upgrade "
                                                       "did not finish. Choose the firmware file and finish the upgrade now?"));
        QVERIFY(rig.model->data->isInLoader());
        const MenuView menu = rig.readFileMenu();
        QCOMPARE(menu.entries, QStringList({"Language", "Curve", "Speaker Protection…", "Firmware Upgrade"}));
        QVERIFY(!menu.disabled.contains(QStringLiteral("Firmware Upgrade")));
        QTranslator chinese;
        QVERIFY(chinese.load(QStringLiteral(":/language/lang_zh_cn.qm")));
        QCoreApplication::installTranslator(&chinese);
        QTRY_COMPARE(rig.indicator()->text(), QString::fromUtf8("固件升级模式"));
        QCoreApplication::removeTranslator(&chinese);
        QTRY_COMPARE(rig.indicator()->text(), QStringLiteral("FIRMWARE LOADER"));

        // File > Firmware Upgrade later: the file, then the image on, with no question asked.
        ui.calls.clear();
        QSignalSpy loaded(rig.model->device.get(), &DSPDevice::dspParaLoaded);
        // confirmReply is still false, so any question asked now would be declined; the counts
        // below show that none was. The call returns when the upgrade is over, which is why the
        // messages can be read at once.
        QVERIFY(rig.model->data->firmwareUpgrade());
        QCOMPARE(ui.count(RecordingDeviceUi::Call::Confirm), 0);
        QCOMPARE(ui.count(RecordingDeviceUi::Call::AskOpenFile), 1);
        QVERIFY(ui.messages().contains(QStringLiteral("Upgrade success!")));
        // The processor is already in its loader, so the order to enter it must not be sent again.
        QCOMPARE(rig.model->backend.recorder().count(CmdEnterUpgrade), 0);
        // The configuration may already have been read while firmwareUpgrade was running. wait()
        // alone would miss that signal and time out, so the count is looked at first.
        QVERIFY(loaded.count() > 0 || loaded.wait(WaitMs));
        QTRY_VERIFY_WITH_TIMEOUT(rig.window->isDeviceMatched(), WaitMs);
        QVERIFY(rig.panel->isEnabled());
        QCOMPARE(rig.indicator()->text(), QStringLiteral("DEVICE CONNECTED"));
        QVERIFY(!rig.indicator()->property("loader").toBool());
    }

    // Started with the processor in its loader, recognised before the window exists: the
    // window still locks, asks, and once the upgrade is finished reads the configuration.
    void startUpInTheLoaderAsksAndFinishes()
    {
        QTemporaryDir files;
        const QString firmware = files.filePath(QStringLiteral("app.bin"));
        QFile image(firmware);
        QVERIFY(image.open(QIODevice::WriteOnly) && image.write(QByteArray(5001, '\x5c')) == 5001);
        image.close();
        DSPDevice::setBackupRoot(files.filePath(QStringLiteral("backups")));
        DSPDevice::setUpgradeTimeScale(0.01);
        // Filled inside the hook and checked after construction, because a QVERIFY in the lambda
        // would return from the lambda only and the test would carry on.
        bool recognised = false;
        WindowRig rig(TypeMtq8c, Mtq8c, [&recognised](ModelRig& model) {
            model.backend.setReenumerationDelays(10, 30);
            model.backend.withProcessor([](VirtualProcessor& p) { p.setMode(VirtualProcessor::Mode::Loader); });
            model.backend.plug();
            // Waiting here puts the change of state before the window is built, so the window
            // cannot learn of it from a signal.
            recognised = waitUntil([&model] { return model.data->isInLoader(); }, WaitMs);
        });
        // In place before the window's question, which waits for the event loop.
        ReactingDeviceUi ui;
        // confirmReply is left at its default, which this test needs to be a yes.
        ui.fileReply = firmware;
        QVERIFY(recognised);
        // Checked without waiting: the window has to take the loader state from the model while it
        // is being built. Running the event loop here would also let the question and the upgrade
        // start.
        QCOMPARE(rig.indicator()->text(), QStringLiteral("FIRMWARE LOADER"));
        QVERIFY(!rig.window->isDeviceMatched());
        QVERIFY(!rig.panel->isEnabled());

        // The question comes by itself; answered yes, the upgrade runs from the image on.
        QSignalSpy loaded(rig.model->device.get(), &DSPDevice::dspParaLoaded);
        QTRY_VERIFY_WITH_TIMEOUT(ui.messages().contains(QStringLiteral("Upgrade success!")), WaitMs);
        QCOMPARE(ui.count(RecordingDeviceUi::Call::Confirm), 1);
        QCOMPARE(rig.model->backend.recorder().count(CmdEnterUpgrade), 0);
        QVERIFY(loaded.count() > 0 || loaded.wait(WaitMs));
        QTRY_VERIFY_WITH_TIMEOUT(rig.window->isDeviceMatched(), WaitMs);
        QVERIFY(rig.panel->isEnabled());
        QCOMPARE(rig.indicator()->text(), QStringLiteral("DEVICE CONNECTED"));
        // After the reload the program's image and the processor's configuration must agree byte
        // for byte.
        QCOMPARE(rig.model->image().bytes(), rig.model->backend.configBytes());
    }

    void sceneWrittenIntoTheImageWhileDisconnectedKeepsTheInterfaceOpen()
    {
        // A scene file imported with no processor attached lands in the image only; there is
        // no device whose model could be checked, so nothing is locked and nothing is shown.
        WindowRig rig(TypeMtq8c, Mtq8c);
        QVERIFY(!rig.model->device->isConnected());
        UCharBuffer scene;
        // Position -1 is read and then written back with the same bytes, so nothing changes in
        // value; the test is about the load signal that the write produces.
        QVERIFY(rig.model->data->readSceneData(&scene, -1));
        QSignalSpy loaded(rig.model->data.get(), &DataManager::dspParamLoaded);
        QVERIFY(rig.model->data->writeSceneData(scene, -1));
        // Compared without waiting, so the signal has to be emitted inside writeSceneData.
        QCOMPARE(loaded.count(), 1);

        QVERIFY(rig.window->isDeviceMatched());
        QVERIFY(rig.panel->isEnabled());
        QVERIFY(button(rig.window.get(), "Help")->isEnabled());
        QVERIFY(!MsgBox::instance());
        QCOMPARE(rig.readFileMenu().entries, kFullMenu);
    }

    void deleteDefaultSceneNeedsTwoStoredScenes_data()
    {
        QTest::addColumn<QList<int>>("stored");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("none") << QList<int>() << false;
        QTest::newRow("one") << QList<int>{3} << false;
        QTest::newRow("two") << QList<int>{0, 9} << true;
    }

    void deleteDefaultSceneNeedsTwoStoredScenes()
    {
        QFETCH(QList<int>, stored);
        QFETCH(bool, enabled);
        WindowRig rig(TypeMtq8c, Mtq8c);
        // Sets all ten positions, occupied or not, so that the image's starting state cannot
        // affect the count. Position 9 in the last row is the highest one.
        for (int pos = 0; pos < 10; ++pos)
            rig.model->image().setSceneOccupied(pos, stored.contains(pos));

        const MenuView menu = rig.readFileMenu();
        QCOMPARE(menu.entries, kFullMenu);
        // Never offered with fewer than two scenes; every other entry always is.
        QCOMPARE(menu.disabled, enabled ? QStringList() : QStringList{"Delete Default Scene"});
    }

    void languageMenuChecksTheStoredLanguage_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("checked");
        QTest::newRow("English") << 0 << "English";
        QTest::newRow("Chinese") << 1 << QString::fromUtf8("中文");
        // A stored value that names no language checks nothing, while the curve menu below falls
        // back to Exact for an unknown value.
        QTest::newRow("neither") << 7 << QString();
    }

    void languageMenuChecksTheStoredLanguage()
    {
        QFETCH(int, stored);
        QFETCH(QString, checked);
        WindowRig rig(TypeMtq8c, Mtq8c);
        // Stored after the window was built, so the check mark must be worked out when the menu
        // opens.
        rig.config.setLanguageSetting(stored);
        QCOMPARE(rig.readFileMenu().checkedLanguage, checked);
    }

    void curveMenuChecksAndSetsTheStoredCurve_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("checked");
        QTest::newRow("exact") << 0 << "Exact";
        QTest::newRow("classic") << 1 << "Classic";
        QTest::newRow("anything else: exact") << 5 << "Exact";
    }

    void curveMenuChecksAndSetsTheStoredCurve()
    {
        QFETCH(int, stored);
        QFETCH(QString, checked);
        WindowRig rig(TypeMtq8c, Mtq8c);
        {
            // The inner block destroys this QSettings object, which writes its pending change,
            // before the menu looks up the curve.
            QSettings store(QStringLiteral("orvik"), QStringLiteral("tuvo"));
            store.setValue(QStringLiteral("Display/Curve"), stored);
        }
        QCOMPARE(rig.readFileMenu().checkedCurve, checked);

        // The entries' operations store the choice, and the home page's display follows it.
        auto* display = rig.window->findChild<EQDisplayPanel*>();
        QVERIFY(display);
        rig.pageBar()->showClassicCurves();
        QCOMPARE(rig.config.curveSetting(), int(ConfigManger::ClassicCurve));
        QVERIFY(!display->isExact());
        QCOMPARE(rig.readFileMenu().checkedCurve, QStringLiteral("Classic"));
        rig.pageBar()->showExactCurves();
        // Read through a fresh QSettings, so it proves that the choice was stored, as 0 for Exact,
        // and not just kept by ConfigManger.
        QCOMPARE(QSettings(QStringLiteral("orvik"), QStringLiteral("tuvo")).value(QStringLiteral("Display/Curve")).toInt(), 0);
        QVERIFY(display->isExact());
    }

    void texts_data()
    {
        QTest::addColumn<QString>("catalogue");
        QTest::addColumn<QStringList>("pageBar");
        QTest::addColumn<QString>("disconnected");
        QTest::newRow("source") << QString() << QStringList{"File", "Help", "Input", "Home", "RTA"} << "DEVICE DISCONNECTED";
        // The English catalogue changes the page bar to capitals, so this row can tell a loaded
        // catalogue from the source texts of the row above. The indicator reads the same in both.
        QTest::newRow("English") << "lang_en_us" << QStringList{"FILE", "HELP", "INPUT", "HOME", "RTA"} << "DEVICE DISCONNECTED";
        QTest::newRow("Chinese") << "lang_zh_cn"
            << QStringList{QString::fromUtf8("文件"), QString::fromUtf8("帮助"), QString::fromUtf8("输入"), QString::fromUtf8("主页"),
                           QString::fromUtf8("实时")}
            << QString::fromUtf8("设备已断开");
    }

    void texts()
    {
        QFETCH(QString, catalogue);
        QFETCH(QStringList, pageBar);
        QFETCH(QString, disconnected);
        WindowRig rig(TypeMtq8c, Mtq8c);
        QTranslator translator;
        if (!catalogue.isEmpty()) {
            QVERIFY(translator.load(QStringLiteral(":/language/%1.qm").arg(catalogue)));
            QCoreApplication::installTranslator(&translator);
        }
        // The language change reaches the widgets as a posted event.
        for (const QString& text : pageBar)
            QTRY_VERIFY2(button(rig.window.get(), text) && button(rig.window.get(), text)->isVisible(), qPrintable(text));
        QCOMPARE(rig.indicator()->text(), disconnected);
        // Removing the translator is a language change too, and the indicator must return to its
        // source text.
        QCoreApplication::removeTranslator(&translator);
        QTRY_COMPARE(rig.indicator()->text(), QStringLiteral("DEVICE DISCONNECTED"));
    }

    void pageButtons()
    {
        WindowRig rig(TypeMtq8c, Mtq8c);
        QSignalSpy pages(rig.window.get(), &MainWindow::currentPageChanged);
        // Page numbers used here: 2 is Home, where the window starts, 3 is Input and 4 is RTA.
        QCOMPARE(rig.window->pageType(), 2);
        QVERIFY(button(rig.window.get(), "RTA") && button(rig.window.get(), "RTA")->isVisible());

        // Home is already checked: the click still announces it.
        QTest::mouseClick(button(rig.window.get(), "Home"), Qt::LeftButton);
        QCOMPARE(pages.size(), 1);
        QCOMPARE(pages.at(0).at(0).toInt(), 2);

        QTest::mouseClick(button(rig.window.get(), "Input"), Qt::LeftButton);
        QCOMPARE(pages.size(), 2);
        QCOMPARE(pages.at(1).at(0).toInt(), 3);
        QCOMPARE(rig.window->pageType(), 3);
        // Input changes the window's page type to 3, but the panel keeps showing the home page.
        QCOMPARE(rig.panel->currentPage(), rig.panel->homePage());

        // The measurement page reads the microphone while it is shown, and only then.
        QVERIFY(!rig.model->device->isMicReading());
        QTest::mouseClick(button(rig.window.get(), "RTA"), Qt::LeftButton);
        QCOMPARE(pages.size(), 3);
        QCOMPARE(pages.at(2).at(0).toInt(), 4);
        QVERIFY(rig.panel->measurePage());
        QCOMPARE(rig.panel->currentPage(), rig.panel->measurePage());
        QVERIFY(rig.model->device->isMicReading());
        // Calls the panel directly, without the window, so it is the panel's own page change that
        // must stop the microphone reading.
        rig.panel->doCurrentPageChanged(2);
        QCOMPARE(rig.panel->currentPage(), rig.panel->homePage());
        QVERIFY(!rig.model->device->isMicReading());
    }

    // Delays set by the measurement page's speaker test are what the home page's delay row
    // shows when the user comes back to it.
    void appliedDelaysShowOnTheHomePage()
    {
        WindowRig rig(TypeMtq8c, Mtq8c);
        QVERIFY(rig.connectAndLoad());
        for (int c = 0; c < 2; ++c)
            rig.model->image().setOutputDelay(c, 0.0);
        // The delays were written straight into the image, so the pages are told to read it again
        // before the test goes on.
        rig.panel->syncDisplay();
        // CH1 at 2 m, CH2 0.68 m nearer: 2 ms at 340 m/s (both delays 0 while measured).
        std::array<float, MeasureScript::Speakers> distances{};
        std::array<float, MeasureScript::Speakers> phases{};
        distances[0] = 2.0f;
        distances[1] = 1.32f;
        phases[0] = phases[1] = -0.5f;
        rig.model->backend.withProcessor(
            [&](VirtualProcessor& p) { p.measureScript().setSpeakerReadings(distances, phases); });

        QTest::mouseClick(button(rig.window.get(), "RTA"), Qt::LeftButton);
        auto* test = rig.panel->measurePage()->findChild<SpeakerTestPanel*>();
        QVERIFY(test);
        QSignalSpy done(rig.model->data.get(), &DataManager::speakerStateChanged);
        QTest::mouseClick(test->testBox()->startButton(), Qt::LeftButton);
        QVERIFY(done.count() == 1 || done.wait(WaitMs));
        // The measurement's notice must be gone before Apply is pressed, so that the next modal
        // dialog is the proposal.
        QTRY_VERIFY_WITH_TIMEOUT(!MsgBox::instance(), WaitMs);

        QTimer poll;
        // The proposal is answered from a timer armed before the click on Apply, because the test
        // goes straight on to the Home button and needs the question settled by then. Only a
        // visible modal dialog holding a DelayProposalBox is answered; anything else is left
        // alone.
        QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
            auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            auto* question = dialog ? qobject_cast<DelayProposalBox*>(dialog->content()) : nullptr;
            if (question && dialog->isVisible()) {
                poll.stop();
                QTest::mouseClick(question->okButton(), Qt::LeftButton);
            }
        });
        poll.start(10);
        QTest::mouseClick(test->testBox()->applyButton(), Qt::LeftButton);

        QTest::mouseClick(button(rig.window.get(), "Home"), Qt::LeftButton);
        GainConfigBox* pair = qobject_cast<HomePage*>(rig.panel->homePage())->delayPhasePanel()->boxes().at(0);
        // Sound from CH1 takes 2.00 / 340 = 5.88 ms and from CH2 1.32 / 340 = 3.88 ms. The farther
        // CH1 therefore stays at 0.00 and the nearer CH2 is held back by 2.00 ms, so both arrive
        // together.
        QCOMPARE(pair->findChild<DoubleSpinBox*>(QStringLiteral("DelayEditA"))->text(), QStringLiteral("0.00"));
        QCOMPARE(pair->findChild<DoubleSpinBox*>(QStringLiteral("DelayEditB"))->text(), QStringLiteral("2.00"));
    }

    void aboutBox()
    {
        WindowRig rig(TypeMtq8c, Mtq8c);
        QPushButton* help = button(rig.window.get(), "Help");
        // click() triggers the button in code, so the second press reaches it even with the modal
        // box open. Both calls return while the box is still up, so the test can go on without a
        // timer.
        help->click();
        // The box is modal; a second press (say, queued before it showed) opens nothing more.
        help->click();
        QVERIFY(AboutDialog::instance());
        QCOMPARE(visibleDialogs(), 1);

        auto* dialog = qobject_cast<Dialog*>(AboutDialog::instance()->window());
        QCOMPARE(dialog->title(), QStringLiteral("About"));
        QStringList labels;
        for (QLabel* label : AboutDialog::instance()->findChildren<QLabel*>())
            labels << label->text();
        QVERIFY(labels.contains("DSP Version: disconnected"));
        // Written out in full, so it has to be changed together with the program's version.
        QVERIFY(labels.contains("PC SW Version: V2.0.74"));
        QVERIFY(labels.contains(QStringLiteral("Built in %1").arg(QLatin1String(buildStamp()))));
        QVERIFY(labels.contains("Orvik DSP Audio"));

        // Kept current while open.
        QVERIFY(rig.connectAndLoad());
        // Searches the labels anew on each try, since the text changes when the processor
        // connects. Gives an empty string when no label has the prefix.
        auto versionShown = [] {
            for (QLabel* label : AboutDialog::instance()->findChildren<QLabel*>())
                if (label->text().startsWith("DSP Version: "))
                    return label->text();
            return QString();
        };
        // The version 0x00010203 set by the rig is shown byte by byte as 1.2.3, and the model name
        // comes from the identity.
        QTRY_COMPARE_WITH_TIMEOUT(versionShown(), QStringLiteral("DSP Version: MTQ-8C-DSP V1.2.3"), WaitMs);
        // The fingerprint of the tune the processor carries, as any SHA-256 tool gives it.
        const UCharBuffer config = rig.model->backend.configBytes();
        // The scene is the first layout::SceneSize bytes of the configuration; what follows it
        // does not enter the fingerprint.
        const QByteArray scene(reinterpret_cast<const char*>(config.constData()), layout::SceneSize);
        // Eight hex digits are the first four bytes of the 32-byte hash.
        const QString expected = QString::fromLatin1(QCryptographicHash::hash(scene, QCryptographicHash::Sha256).toHex().left(8));
        const auto fingerprintShown = [] {
            return AboutDialog::instance()->findChild<QLabel*>(QStringLiteral("AboutFingerprint"))->text();
        };
        QTRY_COMPARE_WITH_TIMEOUT(fingerprintShown(), QStringLiteral("Tune fingerprint: ") + expected, WaitMs);

        // OK closes it; then Help opens a new one.
        if (MsgBox* box = MsgBox::instance())
            box->dialog()->done(1);
        QTest::mouseClick(button(dialog, "OK"), Qt::LeftButton);
        QTRY_VERIFY(!AboutDialog::instance());
        help->click();
        QVERIFY(AboutDialog::instance());
    }

    void dragging_data()
    {
        QTest::addColumn<bool>("maximized");
        QTest::newRow("normal") << false;
        QTest::newRow("maximised") << true;
    }

    void dragging()
    {
        QFETCH(bool, maximized);
        WindowRig rig(TypeMtq8c, Mtq8c);
        // Position and mouse handling are tested on a window that is really on screen, so the test
        // waits until it is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(rig.window.get()));
        if (maximized) {
            rig.window->titleBar()->maximizeWindow();
            QVERIFY(rig.window->isMaximised());
            QVERIFY(rig.window->findChild<QPushButton*>("MaximizeButton")->isChecked());
        }
        // Taken after maximising, so a maximised window is compared with its maximised position.
        const QPoint before = rig.window->pos();
        WndTitleBar* bar = rig.window->titleBar();
        const QPoint start(5, bar->height() / 2);
        QTest::mousePress(bar, Qt::LeftButton, {}, start);
        QTest::mouseMove(bar, start + QPoint(50, 40));
        QTest::mouseRelease(bar, Qt::LeftButton, {}, start + QPoint(50, 40));
        // The window must move by the same 50 and 40 pixels as the mouse, while a maximised one
        // stays put.
        QTRY_COMPARE(rig.window->pos(), maximized ? before : before + QPoint(50, 40));
    }

    // Runs last: it leaves the demo's virtual processor installed until it stops it.
    void demoMarkShowsOnlyWithTheVirtualProcessor()
    {
        // The page bar's model, with no processor behind it.
        DataManager data(nullptr);
        ConfigManger config;
        MementoManager mementos(0, 0, nullptr);
        EditHistory history(&data);
        const PageModel pages{data, config, mementos};
        {
            TitleBar bar(pages, history, nullptr);
            bar.show();
            auto* mark = bar.findChild<QLabel*>(QStringLiteral("DemoMark"));
            QVERIFY(mark);
            QVERIFY(!mark->isVisible());
        }
        QVERIFY(demo::start(TypeMtq8c, 6, 8, demo::Choice::Always));
        // A new bar is built after the demo has started; whether an existing bar would pick up the
        // mark is not tested.
        TitleBar bar(pages, history, nullptr);
        bar.show();
        auto* mark = bar.findChild<QLabel*>(QStringLiteral("DemoMark"));
        QVERIFY(mark->isVisible());
        QCOMPARE(mark->text(), QStringLiteral("DEMO: virtual processor"));
        // A failed check above returns before this line, which is one more reason for this test to
        // come last: a demo left running then meets no other test.
        demo::stop();
    }
};

TUVO_ISOLATED_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
