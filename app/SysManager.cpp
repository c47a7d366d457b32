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
    , m_sceneUi(std::make_unique<DialogSceneUi>())
    , m_tuneQuestions(std::make_unique<TuneFileQuestions>())
{
    // A new manager starts from the design size, whatever an earlier one had laid out.
    ScaleService* scale = ScaleService::instance();
    scale->reset();
    connect(scale, &ScaleService::windowRatioChanged, this, &SysManager::windowRatioChanged);

    m_devices = new DevManager(this);
    if (!SelectDevPanel::instance())
        (new SelectDevPanel(*m_devices))->show();
    connect(m_devices, &DevManager::DspDevChanged, this, &SysManager::init);
    QTimer::singleShot(kWarmUpDelayMs, this, [this] {
        if (!m_window)
            warmUpStyleSheetPictures(readStyleSheets());
    });
}

SysManager::~SysManager()
{
    // The window goes first: its pages hold the model built here.
    delete m_window;
    if (&sceneUi() == m_sceneUi.get())
        setSceneUi(nullptr);
    disconnect(ScaleService::instance(), nullptr, this, nullptr);
    ScaleService::instance()->reset();
}

ConfigManger* SysManager::config() const
{
    return m_config;
}

DataManager* SysManager::data() const
{
    return m_data;
}

EditHistory* SysManager::history() const
{
    return m_history;
}

TuneFileSession* SysManager::tuneFiles() const
{
    return m_tuneFiles;
}

MainWindow* SysManager::window() const
{
    return m_window;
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
    if (!m_config)
        m_config = new ConfigManger(this);
    // The device link shows its notices and questions in the shared message box.
    setDeviceUi(MsgBoxDeviceUi::instance());
    // The scene actions ask for positions and files with the program's dialogs.
    setSceneUi(m_sceneUi.get());
    const DevManager& model = *m_devices;
    // Without a processor on the bus the tool runs against the virtual one (demo mode).
    demo::start(model.devType(), model.inputCount(), model.outputCount(),
                demo::choiceFrom(QCoreApplication::arguments()));
    if (!m_device)
        m_device = new DSPDevice(model.inputCount(), model.outputCount(), this);
    if (!m_mementos)
        m_mementos = new MementoManager(model.outputCount(), model.inputCount(), m_device, this);
    // Offline tune files: they may ask for the window to be built for another model.
    if (!m_tuneFiles) {
        m_tuneFiles = new TuneFileSession(*m_config, this);
        m_tuneFiles->setQuestions(m_tuneQuestions.get());
        m_tuneFiles->setRebuild([this](int type, const std::function<void()>& between) { rebuild(type, between); });
        connect(m_tuneFiles, &TuneFileSession::stateChanged, this, &WindowShell::tuneFileChanged);
    }
    if (!m_data) {
        m_data = new DataManager(m_device, this);
        m_config->attach(m_data);
        m_config->eqTypeSetting();       // hands the stored EQ mode to the facade
        m_config->tweeterFloorSetting(); // and the tweeters' protection
        formatactions::restoreCalibration(*m_data, *m_config); // and the microphone's correction
        m_tuneFiles->attach(m_data);
        m_sceneUi->attach(m_data);
    }
    // The pages ask the facade about the chosen model.
    m_data->setModel(processorModel(model.devType()));
    // Undo and redo of the edits (a child of the facade); a model chosen (again) starts with none.
    if (!m_history)
        m_history = new EditHistory(m_data);
    m_history->clear();
    // The main window, built once around its content.
    if (!m_window)
        buildWindow();
    m_window->setFixedSize(MainWindow::DesignSize);
    const QRect area = m_window->parentWidget() ? m_window->parentWidget()->rect() : m_window->screen()->geometry();
    m_window->move(qMax(0, area.x() + (area.width() - m_window->width()) / 2),
                   qMax(0, area.y() + (area.height() - m_window->height()) / 2));
    m_window->show();
    // The keyboard filter that moves the focus between controls.
    if (!KeyControler::instance())
        new KeyControler(this);
    KeyControler::instance()->setMainWindow(m_window);

    // Last, so every widget built above translates itself in one language-change event.
    loadTranslator();
}

void SysManager::buildWindow()
{
    auto* window = new MainWindow(PageModel{*m_data, *m_config, *m_mementos}, *m_history, this);
    MainPanel* panel = window->content();
    panel->doCurrentPageChanged(window->pageType());
    connect(window, &MainWindow::currentPageChanged, panel, &MainPanel::doCurrentPageChanged);
    // Top-level without a parent, yet it goes with the application like everything else,
    // before the application object itself is torn down (or with this manager, if first).
    connect(qApp, &QCoreApplication::aboutToQuit, window, [window] { delete window; });
    m_window = window;
}

void SysManager::rebuild(int type, const std::function<void()>& between)
{
    QTimer::singleShot(0, this, [this, type, between] {
        // Built last, gone first: nothing is left holding what goes after it.
        delete m_window;
        delete m_history;
        delete m_data;
        delete m_mementos;
        delete m_device;
        if (between)
            between();
        m_devices->setDevType(type);   // init() builds everything again
    });
}

void SysManager::setLanguage(int language)
{
    if (m_config)
        m_config->setLanguageSetting(language);
    loadTranslator();
}

void SysManager::loadTranslator()
{
    if (!m_translator)
        m_translator = new QTranslator(this);
    const int language = m_config ? m_config->languageSetting() : 0;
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
    return !m_tuneFiles || m_tuneFiles->confirmQuit();
}

bool SysManager::isTuneFileOpen() const
{
    return m_tuneFiles && m_tuneFiles->isOpen();
}

QString SysManager::tuneFileName() const
{
    return m_tuneFiles ? m_tuneFiles->fileName() : QString();
}

bool SysManager::isTuneFileModified() const
{
    return m_tuneFiles && m_tuneFiles->isModified();
}

void SysManager::openTuneFile()
{
    if (m_tuneFiles)
        m_tuneFiles->open();
}

void SysManager::saveTuneFile()
{
    if (m_tuneFiles)
        m_tuneFiles->save();
}

void SysManager::saveTuneFileAs()
{
    if (m_tuneFiles)
        m_tuneFiles->saveAs();
}

void SysManager::closeTuneFile()
{
    if (m_tuneFiles)
        m_tuneFiles->close();
}
