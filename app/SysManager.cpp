#include "app/SysManager.h"

#include "app/DevManager.h"
#include "app/PictureWarmUp.h"
#include "app/SelectDevPanel.h"
#include "app/TuneFileQuestions.h"
#include "app/TuneFileSession.h"
#include "device/DSPDevice.h"
#include "device/UCharBuffer.h"
#include "model/ConfigManger.h"
#include "model/DataManager.h"
#include "model/MementoManager.h"
#include "model/history/EditHistory.h"
#include "ui/DialogSceneUi.h"
#include "ui/FormatActions.h"
#include "ui/MainPanel.h"
#include "ui/MainWindow.h"
#include "ui/PageModel.h"
#include "vproc/DemoMode.h"
#include "widgets/KeyControler.h"
#include "widgets/MsgBoxDeviceUi.h"
#include "widgets/ScaleService.h"

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QTimer>
#include <QTranslator>

namespace {

SysManager* g_sysManager = nullptr;

const char* const kStyleSheets[] = {"://styles/common.qss", "://styles/panels.qss"};

QString baseFontFamily()
{
    return QString::fromUtf8("微软雅黑");
}

QString readStyleSheets()
{
    QString styleSheet;
    for (const char* path : kStyleSheets) {
        QFile file(QString::fromLatin1(path));
        if (file.open(QIODevice::ReadOnly | QIODevice::Text))
            styleSheet += QString::fromUtf8(file.readAll());
    }
    return styleSheet;
}

// How long after start-up the main window's pictures are decoded: once the model panel has
// shown itself, well before anyone has picked a model on it.
constexpr int kWarmUpDelayMs = 150;

} // namespace

SysManager::SysManager(QObject* parent)
    : WindowShell(parent)
{
    g_sysManager = this;
    // A new manager starts from the design size, whatever an earlier one had laid out.
    ScaleService* scale = ScaleService::instance();
    scale->reset();
    connect(scale, &ScaleService::windowRatioChanged, this, &SysManager::windowRatioChanged);

    DevManager* devManager = DevManager::instance();
    if (!devManager)
        devManager = new DevManager; // lives for the whole process
    if (!SelectDevPanel::instance())
        (new SelectDevPanel)->show();
    connect(devManager, &DevManager::DspDevChanged, this, &SysManager::init);
    QTimer::singleShot(kWarmUpDelayMs, this, [] {
        if (!MainPanel::instance())
            warmUpStyleSheetPictures(readStyleSheets());
    });
}

SysManager::~SysManager()
{
    if (g_sysManager == this) {
        g_sysManager = nullptr;
        disconnect(ScaleService::instance(), nullptr, this, nullptr);
        ScaleService::instance()->reset();
    }
}

SysManager* SysManager::instance()
{
    return g_sysManager;
}

const QFont& SysManager::baseFont() const
{
    return ScaleService::instance()->baseFont();
}

double SysManager::widthRatio() const
{
    return ScaleService::instance()->widthRatio();
}

double SysManager::heightRatio() const
{
    return ScaleService::instance()->heightRatio();
}

double SysManager::minRatio() const
{
    return ScaleService::instance()->minRatio();
}

void SysManager::setWindowRatio(double width, double height, double min)
{
    ScaleService::instance()->setWindowRatio(width, height, min);
}

void SysManager::init()
{
    // Queued signals of the HID workers carry byte buffers: register before they start.
    registerLinkMetaTypes();

    qApp->setStyleSheet(readStyleSheets());

    QFont baseFont;
    baseFont.setFamily(baseFontFamily());
    baseFont.setPixelSize(14);
    ScaleService::instance()->setBaseFont(baseFont);

    // The long-lived objects, in dependency order; each is created only once.
    if (!ConfigManger::instance())
        new ConfigManger(this);
    // The device link shows its notices and questions in the shared message box.
    setDeviceUi(MsgBoxDeviceUi::instance());
    // The scene actions ask for positions and files with the program's dialogs.
    setSceneUi(DialogSceneUi::instance());
    DevManager* model = DevManager::instance();
    // Without a processor on the bus the tool runs against the virtual one (demo mode).
    demo::start(model->devType(), model->inputCount(), model->outputCount(),
                demo::choiceFrom(QCoreApplication::arguments()));
    if (!DSPDevice::instance())
        new DSPDevice(model->inputCount(), model->outputCount(), this);
    if (!MementoManager::instance())
        new MementoManager(model->outputCount(), model->inputCount(), DSPDevice::instance(), this);
    // Offline tune files: they may ask for the window to be built for another model.
    TuneFileSession* tuneFiles = TuneFileSession::instance();
    if (!tuneFiles) {
        tuneFiles = new TuneFileSession(this);
        tuneFiles->setQuestions(TuneFileQuestions::instance());
        tuneFiles->setRebuild([this](int type, const std::function<void()>& between) { rebuild(type, between); });
        connect(tuneFiles, &TuneFileSession::stateChanged, this, &WindowShell::tuneFileChanged);
    }
    if (!DataManager::instance()) {
        new DataManager(DSPDevice::instance(), this);
        DataManager::instance()->setModel(processorModel(model->devType()));
        ConfigManger::instance()->attach(DataManager::instance());
        ConfigManger::instance()->eqTypeSetting(); // hands the stored EQ mode to the facade
        ConfigManger::instance()->tweeterFloorSetting(); // and the tweeters' protection
        formatactions::restoreCalibration(*DataManager::instance(), *ConfigManger::instance()); // and the microphone's correction
        tuneFiles->attach(DataManager::instance());
        DialogSceneUi::instance()->attach(DataManager::instance());
    }
    // Undo and redo of the edits; a model chosen (again) starts with none.
    if (!EditHistory::instance())
        new EditHistory(DataManager::instance());
    EditHistory::instance()->clear();
    // The main window, built once around its content.
    MainPanel* panel = MainPanel::instance();
    if (!panel) {
        auto* window = new MainWindow(
            PageModel{*DataManager::instance(), *ConfigManger::instance(), *MementoManager::instance()},
            *EditHistory::instance(), this);
        panel = window->content();
        panel->doCurrentPageChanged(window->pageType());
        connect(window, &MainWindow::currentPageChanged, panel, &MainPanel::doCurrentPageChanged);
        // Top-level without a parent, yet it goes with the application like everything else.
        // Gone before the application object itself is torn down; the second connection
        // covers a manager destroyed without the event loop having run.
        connect(qApp, &QCoreApplication::aboutToQuit, window, [window] { delete window; });
        connect(this, &QObject::destroyed, window, [window] { delete window; });
    }
    if (MainWindow* window = panel->mainWindow()) {
        window->setFixedSize(MainWindow::DesignSize);
        const QRect area = window->parentWidget() ? window->parentWidget()->rect()
                                                  : window->screen()->geometry();
        window->move(qMax(0, area.x() + (area.width() - window->width()) / 2),
                     qMax(0, area.y() + (area.height() - window->height()) / 2));
        window->show();
    }
    // The keyboard filter that moves the focus between controls.
    if (!KeyControler::instance())
        new KeyControler(this);
    KeyControler::instance()->setMainWindow(panel->mainWindow());

    // Last, so every widget built above translates itself in one language-change event.
    loadTranslator();
}

void SysManager::rebuild(int type, const std::function<void()>& between)
{
    QTimer::singleShot(0, this, [type, between] {
        // Built last, gone first: nothing is left holding what goes after it.
        if (MainPanel* panel = MainPanel::instance())
            delete panel->mainWindow();
        delete EditHistory::instance();
        delete DataManager::instance();
        delete MementoManager::instance();
        delete DSPDevice::instance();
        if (between)
            between();
        if (DevManager* devices = DevManager::instance())
            devices->setDevType(type);   // init() builds everything again
    });
}

void SysManager::setLanguage(int language)
{
    if (ConfigManger* config = ConfigManger::instance())
        config->setLanguageSetting(language);
    loadTranslator();
}

void SysManager::loadTranslator()
{
    if (!m_translator)
        m_translator = new QTranslator(this);
    ConfigManger* config = ConfigManger::instance();
    const int language = config ? config->languageSetting() : 0;
    // Taken out first so a reload never installs it twice; a catalogue that fails to load
    // leaves the source texts and the program carries on.
    QCoreApplication::removeTranslator(m_translator);
    const QString catalogue = ConfigManger::catalogue(language);
    if (catalogue.isEmpty())
        return;
    (void)m_translator->load(catalogue);
    QCoreApplication::installTranslator(m_translator);
}

// ---- the window's requests ----

bool SysManager::confirmQuit()
{
    TuneFileSession* session = TuneFileSession::instance();
    return !session || session->confirmQuit();
}

bool SysManager::isTuneFileOpen() const
{
    const TuneFileSession* session = TuneFileSession::instance();
    return session && session->isOpen();
}

QString SysManager::tuneFileName() const
{
    const TuneFileSession* session = TuneFileSession::instance();
    return session ? session->fileName() : QString();
}

bool SysManager::isTuneFileModified() const
{
    const TuneFileSession* session = TuneFileSession::instance();
    return session && session->isModified();
}

void SysManager::openTuneFile()
{
    if (TuneFileSession* session = TuneFileSession::instance())
        session->open();
}

void SysManager::saveTuneFile()
{
    if (TuneFileSession* session = TuneFileSession::instance())
        session->save();
}

void SysManager::saveTuneFileAs()
{
    if (TuneFileSession* session = TuneFileSession::instance())
        session->saveAs();
}

void SysManager::closeTuneFile()
{
    if (TuneFileSession* session = TuneFileSession::instance())
        session->close();
}
