/*
 * Builds the bar with its menu, page, undo and state controls and turns clicks into calls on the
 * model, the shell or the format and tune helpers. Page clicks go out as currentPageChanged(),
 * while the File menu is built anew at each opening and so reflects the settings of that moment.
 * The state display is drawn by setIndicator(), which connection changes, locking and language
 * changes all reach. It combines its argument with m_silent and m_loader, remembered from the last
 * updateConnectState(), and works out the demo mark afresh each time.
 */
#include "ui/TitleBar.h"

#include "model/ConfigManger.h"
#include "model/DataManager.h"
#include "report/TuneReport.h"
#include "ui/AboutDialog.h"
#include "ui/SpeakerProtectionBox.h"
#include "ui/FormatActions.h"
#include "ui/TuneActions.h"
#include "ui/UndoButtons.h"
#include "ui/WindowShell.h"
#include "vproc/DemoMode.h"
#include "widgets/Dialog.h"
#include "widgets/Repolish.h"
#include "widgets/UiScale.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QEvent>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyle>

// The shell may be null: the language and tune file entries then do nothing, and the mark beside
// the device state speaks only of demo mode.
TitleBar::TitleBar(const PageModel& model, EditHistory& history, WindowShell* shell, QWidget* parent)
    : QFrame(parent)
    , m_model(model)
    , m_shell(shell)
{
    m_fileBtn = new QPushButton(this);
    m_helpBtn = new QPushButton(this);
    m_homeBtn = new QPushButton(this);
    m_inputBtn = new QPushButton(this);
    m_rtaBtn = new QPushButton(this);
    m_deviceState = new QPushButton(this);
    // Says plainly when the processor on the other end is the built-in virtual one.
    m_demoMark = new QLabel(this);
    m_demoMark->setObjectName(QStringLiteral("DemoMark"));
    m_demoMark->setAlignment(Qt::AlignCenter);
    m_undoButtons = new UndoButtons(history, this);

    m_deviceState->setObjectName(QStringLiteral("DeviceState"));
    m_deviceState->setCheckable(true);
    m_deviceState->setEnabled(false); // it only displays the state
    m_fileBtn->setObjectName(QStringLiteral("File"));
    m_helpBtn->setObjectName(QStringLiteral("Help"));
    m_homeBtn->setObjectName(QStringLiteral("Home"));
    m_inputBtn->setObjectName(QStringLiteral("Input"));
    m_rtaBtn->setObjectName(QStringLiteral("Rta"));
    m_fileBtn->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_helpBtn->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);

    // The button ids are the page numbers, so checkedId() can be passed on as the page without a
    // table.
    m_pageGroup = new QButtonGroup(this);
    m_pageGroup->setExclusive(true);
    m_pageGroup->addButton(m_homeBtn, pages::Home);
    m_pageGroup->addButton(m_inputBtn, pages::Input);
    m_pageGroup->addButton(m_rtaBtn, pages::Rta);
    for (QAbstractButton* button : m_pageGroup->buttons()) {
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        button->setCheckable(true);
    }
    // A click on the bar leaves the keyboard focus where it was, for instance in a field being
    // edited.
    for (QPushButton* button : {m_fileBtn, m_helpBtn, m_homeBtn, m_inputBtn, m_rtaBtn, m_deviceState})
        button->setFocusPolicy(Qt::NoFocus);

    // All widgets must exist here, because retranslate() also sets the device state and the demo
    // mark. It starts from the unchecked button, thus "disconnected"; updateConnectState() then
    // puts in the real state.
    retranslate();
    updateConnectState();
    resizeContents();

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addStretch(1);
    layout->addWidget(m_fileBtn);
    layout->addWidget(m_helpBtn);
    layout->addWidget(m_undoButtons);
    layout->addStretch(2);
    layout->addWidget(m_inputBtn);
    layout->addWidget(m_homeBtn);
    layout->addWidget(m_rtaBtn);
    layout->addStretch(3);
    layout->addWidget(m_deviceState);
    layout->addWidget(m_demoMark, 0, Qt::AlignVCenter);
    layout->addStretch(1);

    // Checking a button from code does not raise idClicked(), so the starting page is not
    // announced through currentPageChanged(); it can be read from currentPage().
    m_homeBtn->setChecked(true);

    connect(m_fileBtn, &QPushButton::clicked, this, &TitleBar::doBtnClicked);
    connect(m_helpBtn, &QPushButton::clicked, this, &TitleBar::doBtnClicked);
    // The slot takes no id: it recognises the group as the sender and asks it for the checked
    // page.
    connect(m_pageGroup, &QButtonGroup::idClicked, this, &TitleBar::doBtnClicked);
    // Every state signal leads to the same slot, which reads the whole state again, so the order
    // in which the signals arrive does not matter.
    connect(&model.data, &DataManager::connectStateChanged, this, &TitleBar::updateConnectState);
    connect(&model.data, &DataManager::respondingChanged, this, &TitleBar::updateConnectState);
    connect(&model.data, &DataManager::loaderChanged, this, &TitleBar::updateConnectState);
    if (shell)
        connect(shell, &WindowShell::tuneFileChanged, this, &TitleBar::updateConnectState);
}

int TitleBar::currentPage() const
{
    // checkedId() is -1 when no page button is checked; Home stands in for that.
    const int id = m_pageGroup->checkedId();
    return id >= 0 ? id : pages::Home;
}

// The File button is deliberately absent from this list: the menu still opens while locked, and
// showFileMenu() shortens it by m_locked. Language, curve, speaker protection and firmware upgrade
// therefore stay within reach.
void TitleBar::setMenusEnabled(bool enabled)
{
    m_locked = !enabled;
    // The lock doubles as the connection state, so a locked bar reads as disconnected unless the
    // processor is in its loader.
    setIndicator(enabled);
    m_helpBtn->setEnabled(enabled);
    m_undoButtons->setEnabled(enabled);
    for (QAbstractButton* button : m_pageGroup->buttons())
        button->setEnabled(enabled);
}

// Sizes are worked out at the moment of the call and do not follow the scale by themselves, so
// this has to run again after each change of scale.
void TitleBar::resizeContents()
{
    const QFont font = UiScale::font(12, true);
    for (QPushButton* button : {m_fileBtn, m_helpBtn, m_homeBtn, m_inputBtn, m_rtaBtn, m_deviceState})
        button->setFont(font);
    m_demoMark->setFont(UiScale::font(11, true));
    m_demoMark->setMinimumHeight(UiScale::h(22));
    // The style sheet below lists its padding as top, right, bottom, left: 14 design pixels on the
    // right and 32 on the left. Its selector relies on the object name given in the constructor.
    m_deviceState->setMinimumSize(UiScale::w(170), UiScale::h(34));
    // The lamp is part of the stretched backdrop, so the text's distance from it scales too.
    m_deviceState->setStyleSheet(QStringLiteral("QPushButton#DeviceState { padding: 0px %1px 0px %2px; }")
                                     .arg(UiScale::w(14)).arg(UiScale::w(32)));
    m_fileBtn->setIconSize(QSize(UiScale::m(16), UiScale::m(16)));
    for (QPushButton* button : {m_fileBtn, m_helpBtn, m_homeBtn, m_inputBtn, m_rtaBtn})
        button->setMinimumWidth(UiScale::w(70));
    m_undoButtons->resizeContents();
}

// Works only as a slot: called directly there is no sender, and none of the branches is taken.
void TitleBar::doBtnClicked()
{
    QObject* from = sender();
    if (from == m_fileBtn) {
        showFileMenu();
    } else if (from == m_helpBtn) {
        showAbout();
    } else if (from == m_pageGroup) {
        // A click on the page already shown announces it again.
        const int id = m_pageGroup->checkedId();
        if (id >= 0)
            emit currentPageChanged(id);
    }
}

void TitleBar::showFileMenu()
{
    using Slot = void (TitleBar::*)();
    // Maps each entry to the method it stands for. Submenu entries are registered too, because
    // exec() on the outer menu also returns an action chosen in a submenu. An entry without a
    // handler here would close the menu and do nothing.
    QHash<QAction*, Slot> handlers;
    const auto addEntry = [&handlers](QMenu& menu, const QString& text, Slot slot) {
        QAction* entry = menu.addAction(text);
        handlers.insert(entry, slot);
        return entry;
    };

    QMenu menu(this);
    menu.setFont(UiScale::font(12));
    const int language = m_model.config.languageSetting();

    QMenu* languages = menu.addMenu(tr("Language"));
    languages->setFont(menu.font());
    // The two names bypass tr(), so they read the same whichever language is on.
    QAction* english = languages->addAction(QStringLiteral("English"));
    QAction* chinese = languages->addAction(QString::fromUtf8("中文"));
    english->setCheckable(true);
    chinese->setCheckable(true);
    // 0 is English and 1 Chinese, the same numbers the two switch methods pass to setLanguage();
    // with another value neither entry is ticked.
    english->setChecked(language == 0);
    chinese->setChecked(language == 1);
    handlers.insert(english, &TitleBar::switchToEnglish);
    handlers.insert(chinese, &TitleBar::switchToChinese);

    // How the response display draws: the processor's exact responses or the classic shapes.
    const int curve = m_model.config.curveSetting();
    QMenu* curves = menu.addMenu(tr("Curve"));
    curves->setObjectName(QStringLiteral("CurveMenu"));
    curves->setFont(menu.font());
    QAction* exact = curves->addAction(tr("Exact"));
    QAction* classic = curves->addAction(tr("Classic"));
    exact->setCheckable(true);
    classic->setCheckable(true);
    exact->setChecked(curve == ConfigManger::ExactCurve);
    classic->setChecked(curve == ConfigManger::ClassicCurve);
    handlers.insert(exact, &TitleBar::showExactCurves);
    handlers.insert(classic, &TitleBar::showClassicCurves);
    addEntry(menu, tr("Speaker Protection…"), &TitleBar::speakerProtection);
    menu.addSeparator();
    addEntry(menu, tr("Firmware Upgrade"), &TitleBar::firmwareUpgrade);

    // While the interface is locked the menu ends with the firmware upgrade; what follows is left
    // out altogether, not greyed.
    if (!m_locked) {
        addEntry(menu, tr("Factory Reset"), &TitleBar::factoryReset);
        menu.addSeparator();
        addEntry(menu, tr("Load Default Scene"), &TitleBar::loadDefaultScene);
        addEntry(menu, tr("Save As Default Scene"), &TitleBar::saveAsDefaultScene);
        QAction* del = addEntry(menu, tr("Delete Default Scene"), &TitleBar::delDefaultScene);
        // Offered only while at least two positions hold a scene.
        const QVector<bool> scenes = m_model.data.sceneStates();
        // With a single occupied position the count is 1 and the entry is shown but greyed.
        del->setEnabled(scenes.count(true) >= 2);
        addEntry(menu, tr("Load Scene From File"), &TitleBar::importScene);
        addEntry(menu, tr("Save Scene To File"), &TitleBar::exportScene);
        menu.addSeparator();
        addEntry(menu, tr("Load Whole Scene"), &TitleBar::importAllScene);
        addEntry(menu, tr("Save Whole Scene"), &TitleBar::exportAllScene);
        // A channel's equaliser as the filter lists of measuring programs.
        menu.addSeparator();
        addEntry(menu, tr("Import Filters…"), &TitleBar::importFilters);
        addEntry(menu, tr("Export Filters…"), &TitleBar::exportFilters);
        // Measured curves in and out, and the microphone's correction.
        addEntry(menu, tr("Import Measurement…"), &TitleBar::importMeasurement);
        addEntry(menu, tr("Export Measurement…"), &TitleBar::exportMeasurement);
        addEntry(menu, tr("Microphone Calibration…"), &TitleBar::micCalibration);
        // Whole tunes: offline tune files, comparing, the report.
        menu.addSeparator();
        addEntry(menu, tr("Open Tune File…"), &TitleBar::openTuneFile);
        // Asked at each opening, so the save and close entries come and go with the open file.
        if (m_shell && m_shell->isTuneFileOpen()) {
            addEntry(menu, tr("Save Tune File"), &TitleBar::saveTuneFile);
            addEntry(menu, tr("Save Tune File As…"), &TitleBar::saveTuneFileAs);
            addEntry(menu, tr("Close Tune File"), &TitleBar::closeTuneFile);
        }
        addEntry(menu, tr("Compare With Tune File…"), &TitleBar::compareTuneFile);
        addEntry(menu, tr("Tune Report (PDF)…"), &TitleBar::tuneReport);
    }

    // exec() takes screen coordinates, hence the mapping; the menu opens two pixels below the
    // button. Dismissing it returns null, for which the look-up finds no handler, so nothing runs.
    QAction* chosen = menu.exec(m_fileBtn->mapToGlobal(m_fileBtn->rect().bottomLeft() + QPoint(0, 2)));
    // The chosen operation runs once the menu is closed; some of them wait for the device.
    const Slot slot = handlers.value(chosen, nullptr);
    if (slot)
        (this->*slot)();
}

void TitleBar::showAbout()
{
    // One About window at a time: while an instance exists, a further click does nothing.
    if (AboutDialog::instance())
        return;
    auto* about = new AboutDialog(m_model.data);
    // Made on the heap because show() returns at once and the window has to outlive this method.
    // The title is looked up in AboutDialog's translation context, not in this class's.
    auto* dialog = new Dialog(about, AboutDialog::tr("About"));
    about->setDialog(dialog);
    dialog->show();
}

// No text is changed here; the bar rewords itself in changeEvent() when Qt delivers the language
// change.
void TitleBar::switchToEnglish()
{
    if (m_shell)
        m_shell->setLanguage(0);
}

void TitleBar::switchToChinese()
{
    if (m_shell)
        m_shell->setLanguage(1);
}

// Only the setting is changed; the menu's tick follows at the next opening, when the setting is
// read back.
void TitleBar::showExactCurves()
{
    m_model.config.setCurveSetting(ConfigManger::ExactCurve);
}

void TitleBar::showClassicCurves()
{
    m_model.config.setCurveSetting(ConfigManger::ClassicCurve);
}

void TitleBar::firmwareUpgrade()
{
    m_model.data.firmwareUpgrade();
}

void TitleBar::factoryReset()
{
    m_model.data.factoryReset();
}

// The scene entries go to the ConfigManger, whereas the upgrade and the factory reset above go
// straight to the DataManager.
void TitleBar::loadDefaultScene()
{
    m_model.config.loadDefaultScene();
}

void TitleBar::saveAsDefaultScene()
{
    m_model.config.saveAsDefaultScene();
}

void TitleBar::delDefaultScene()
{
    m_model.config.delDefaultScene();
}

void TitleBar::importScene()
{
    m_model.config.importScene();
}

void TitleBar::exportScene()
{
    m_model.config.exportScene();
}

void TitleBar::importAllScene()
{
    m_model.config.importAllScene();
}

void TitleBar::exportAllScene()
{
    m_model.config.exportAllScene();
}

void TitleBar::speakerProtection()
{
    // Runs its dialog to the end, so an accepted floor is already stored when this returns.
    SpeakerProtectionBox::edit(m_model.config);
}

void TitleBar::compareTuneFile()
{
    tuneactions::compareWithFile(m_model.data);
}

// The shell holds the tune file's state. The bar does not refresh itself after these calls; it
// waits for tuneFileChanged(), which leads to updateConnectState() and so to the mark.
void TitleBar::openTuneFile()
{
    if (m_shell)
        m_shell->openTuneFile();
}

void TitleBar::saveTuneFile()
{
    if (m_shell)
        m_shell->saveTuneFile();
}

void TitleBar::saveTuneFileAs()
{
    if (m_shell)
        m_shell->saveTuneFileAs();
}

void TitleBar::closeTuneFile()
{
    if (m_shell)
        m_shell->closeTuneFile();
}

void TitleBar::importFilters()
{
    formatactions::importFilters(m_model.data);
}

void TitleBar::exportFilters()
{
    formatactions::exportFilters(m_model.data);
}

void TitleBar::importMeasurement()
{
    formatactions::importMeasurement(m_model.data);
}

void TitleBar::exportMeasurement()
{
    formatactions::exportMeasurement(m_model.data);
}

void TitleBar::micCalibration()
{
    formatactions::chooseCalibration(m_model.data, m_model.config);
}

void TitleBar::tuneReport()
{
    // The subject is filled from the live model first and then overridden, so whatever is not
    // replaced below still comes from the data now loaded.
    report::Subject subject = tuneactions::liveSubject(m_model.data);
    // An open tune file is reported as the file: the virtual processor's firmware, source and
    // volumes are none of the tune's.
    if (m_shell && m_shell->isTuneFileOpen()) {
        subject.tune = m_shell->tuneFileName();
        subject.firmware.clear();
        subject.globalsKnown = false;
    }
    tuneactions::writeReport(subject);
}

void TitleBar::updateConnectState()
{
    const DataManager* dm = &m_model.data;
    const bool connected = dm->isConnected();
    // Both flags are tied to the connection, so a disconnect clears them. They must be set before
    // setIndicator(), which reads them.
    m_silent = connected && !dm->isResponding();
    m_loader = connected && dm->isInLoader();
    setIndicator(connected);
}

// The argument is not always the link itself: setMenusEnabled() passes the lock and retranslate()
// the button's own check mark. The loader outranks silence, and silence outranks the plain
// connected text. Locked in the loader, false still gives a checked "FIRMWARE LOADER"; locked with
// a silent processor, false gives "DEVICE DISCONNECTED".
void TitleBar::setIndicator(bool connected)
{
    // A processor in its loader locks the interface, yet is connected and says what it is.
    const bool loader = m_loader;
    m_deviceState->setChecked(connected || loader);
    const bool silent = connected && m_silent && !loader;
    if (loader)
        m_deviceState->setText(tr("FIRMWARE LOADER"));
    else if (silent)
        m_deviceState->setText(tr("DEVICE NOT RESPONDING"));
    else
        m_deviceState->setText(connected ? tr("DEVICE CONNECTED") : tr("DEVICE DISCONNECTED"));
    // The style sheet gives the silent and the loader state a colour of their own.
    if (m_deviceState->property("silent").toBool() != silent || m_deviceState->property("loader").toBool() != loader) {
        // Qt does not re-evaluate property selectors by itself when a property changes, hence the
        // repolish. It is done only on a real change; a property not yet set reads as false, so
        // the first ordinary state needs none.
        m_deviceState->setProperty("silent", silent);
        m_deviceState->setProperty("loader", loader);
        repolish(m_deviceState);
    }
    // The mark says what the window edits when it is no processor on the bus.
    if (m_shell && m_shell->isTuneFileOpen()) {
        // A file named "door" with unsaved changes reads "OFFLINE: door *". An open file takes
        // precedence over the demo text.
        const QString name = m_shell->tuneFileName() + (m_shell->isTuneFileModified() ? QStringLiteral(" *") : QString());
        m_demoMark->setText(tr("OFFLINE: %1").arg(name));
        m_demoMark->setVisible(true);
    } else {
        m_demoMark->setText(tr("DEMO: virtual processor"));
        m_demoMark->setVisible(demoActive());
    }
}

void TitleBar::changeEvent(QEvent* event)
{
    // Only the lasting widgets need rewording; the File menu takes its texts from tr() whenever it
    // is built.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QFrame::changeEvent(event);
}

// The check mark serves as the memory of the last state shown. In the loader it is checked, so
// true is passed and m_loader still selects the loader text; a silent processor likewise keeps its
// own wording through m_silent.
void TitleBar::retranslate()
{
    m_fileBtn->setText(tr("File"));
    m_helpBtn->setText(tr("Help"));
    m_homeBtn->setText(tr("Home"));
    m_inputBtn->setText(tr("Input"));
    m_rtaBtn->setText(tr("RTA"));
    // Re-words the state on display: a locked interface keeps reading as disconnected.
    setIndicator(m_deviceState->isChecked());
}
