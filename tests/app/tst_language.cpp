// The settings store and the interface language: defaults, write-through, both catalogues,
// and switching the language of widgets that are already on screen.

#include "app/DevManager.h"
#include "app/SelectDevPanel.h"
#include "app/SysManager.h"
#include "common/IsolatedAppMain.h"
#include "model/ConfigManger.h"
#include "vproc/DemoMode.h"
#include "vproc/VirtualHidBackend.h"

#include <QLabel>
#include <QPointer>
#include <QSettings>
#include <QTranslator>
#include <QVBoxLayout>

namespace {

// Sets its texts again on every language change, as every panel of the tool does.
class TranslatedPanel : public QWidget
{
public:
    // The labels are members and also become children of the panel through the layout. Members are
    // destroyed before the QWidget base, and each label then leaves its parent's list of children,
    // so nothing is deleted twice.
    TranslatedPanel()
    {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(&file);
        layout->addWidget(&warning);
        retranslate();
    }
    QLabel file;
    QLabel warning;
    int changes = 0;

protected:
    // Counts and handles the language change, then passes every event on to QWidget, which has its
    // own work to do for it.
    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::LanguageChange) {
            ++changes;
            retranslate();
        }
        QWidget::changeEvent(event);
    }

private:
    // The two texts together tell the languages apart: English changes only the first ("FILE"),
    // Chinese changes the second, and without a catalogue both show their source text.
    void retranslate()
    {
        file.setText(QCoreApplication::translate("TitleBar", "File"));
        warning.setText(QCoreApplication::translate("DelayCloser", "Warning!!!"));
    }
};

// sync() writes the cleared state out at once, so a settings object opened afterwards does not
// find old keys.
void clearStore()
{
    QSettings store(QStringLiteral("orvik"), QStringLiteral("tuvo"));
    store.clear();
    store.sync();
}

} // namespace

// Checks the settings store on its own, then the two catalogues, then SysManager joining them.
// init() empties the store before each test and each data row, so every case states the stored
// values it depends on.
class TestLanguage : public QObject
{
    Q_OBJECT

    // The bus start-up looks at for a processor: empty, so start-up runs the demo, as on a
    // machine without one; never the real HID devices.
    VirtualHidBackend m_bus{4, 6};

private slots:
    void initTestCase() { setHidBackend(&m_bus); }
    // The demo is stopped while the virtual bus is still installed; only then is the backend
    // withdrawn.
    void cleanupTestCase()
    {
        demo::stop();
        setHidBackend(nullptr);
    }
    void init();
    void cleanup();

    void freshStoreDefaults();
    void storedValues_data();
    void storedValues();
    void settersWriteThrough();

    void englishCatalogue_data();
    void englishCatalogue();
    void chineseCatalogue();

    void switchRetranslatesLiveWidgets();
    void startupAppliesStoredLanguage_data();
    void startupAppliesStoredLanguage();
    void choiceSurvivesRestart();
};

void TestLanguage::init()
{
    clearStore();
}

// Qt Test calls this after every test function and data row, also when one failed, so the panel
// instance of one case does not reach the next.
void TestLanguage::cleanup()
{
    delete SelectDevPanel::instance();
}

void TestLanguage::freshStoreDefaults()
{
    ConfigManger config;
    QCOMPARE(config.languageSetting(), 0);
    QCOMPARE(config.eqTypeSetting(), 0);
}

// Each row is one raw stored value and the number that must be read from it. Text that is no
// number and empty text count as 0, like a missing key, while 2 comes back unchanged: reading does
// not limit the value to the languages that have a catalogue.
void TestLanguage::storedValues_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("expected");
    QTest::newRow("Chinese") << QVariant(1) << 1;
    QTest::newRow("other number") << QVariant(2) << 2;
    QTest::newRow("number as text") << QVariant(QStringLiteral("1")) << 1;
    QTest::newRow("not a number") << QVariant(QStringLiteral("chinese")) << 0;
    QTest::newRow("empty") << QVariant(QString()) << 0;
}

void TestLanguage::storedValues()
{
    QFETCH(QVariant, stored);
    QFETCH(int, expected);
    {
        QSettings store(QStringLiteral("orvik"), QStringLiteral("tuvo"));
        store.setValue(QStringLiteral("Start/Language"), stored);
        store.setValue(QStringLiteral("Setup/EQType"), stored);
    }
    ConfigManger config;
    QCOMPARE(config.languageSetting(), expected);
    QCOMPARE(config.eqTypeSetting(), expected);
}

// The store is read back while config still exists, so a write left to its destructor would fail
// the test.
void TestLanguage::settersWriteThrough()
{
    ConfigManger config;
    config.setLanguageSetting(1);
    config.setEqTypeSetting(1);
    // Another reader of the store sees both at once: nothing waits for the program's end.
    QSettings store(QStringLiteral("orvik"), QStringLiteral("tuvo"));
    QCOMPARE(store.value(QStringLiteral("Start/Language")).toInt(), 1);
    QCOMPARE(store.value(QStringLiteral("Setup/EQType")).toInt(), 1);
    QCOMPARE(config.eqTypeSetting(), 1);
}

// Rows give the context, the source text and what English shows. The lookup depends on the
// context: "Crossover" turns into "CROSSOVER" for CrossOverBox and stays as it is for TitleBar.
void TestLanguage::englishCatalogue_data()
{
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("shown");
    QTest::newRow("CrossOverBox") << "CrossOverBox" << "Crossover" << "CROSSOVER";
    QTest::newRow("CrossOverBox_Style20") << "CrossOverBox_Style20" << "Crossover" << "CROSSOVER";
    QTest::newRow("disconnected") << "DSPDevice" << "Device disconnected, waiting connect ..."
                                  << "The device has been disconnected, please re-plug the USB!";
    // The placeholders are compared unfilled, which shows that the catalogue's text keeps the %1
    // its caller fills in.
    QTest::newRow("upgrade size") << "DSPDevice" << "Prepare upgrading, app size:%1 ..."
                                  << "Prepare upgrading, program image size:%1 ...";
    QTest::newRow("upgrade progress") << "DSPDevice" << "Sending app ... %1%" << "Sending program image ... %1%";
    QTest::newRow("DevSourceSelector") << "DevSourceSelector" << "Mix" << "MIX";
    QTest::newRow("FrequencyScanBox") << "FrequencyScanBox" << "Start" << "START";
    QTest::newRow("MixConfigPanel") << "MixConfigPanel" << "Mix" << "MIX";
    QTest::newRow("MsgBox") << "MsgBox" << "Notice" << "NOTICE";
    QTest::newRow("OptionDialog") << "OptionDialog" << "Notice" << "NOTICE";
    QTest::newRow("SpeakerTestBox") << "SpeakerTestBox" << "Start" << "START";
    QTest::newRow("File") << "TitleBar" << "File" << "FILE";
    QTest::newRow("Help") << "TitleBar" << "Help" << "HELP";
    QTest::newRow("Home") << "TitleBar" << "Home" << "HOME";
    QTest::newRow("Input") << "TitleBar" << "Input" << "INPUT";
    QTest::newRow("RTA stays") << "TitleBar" << "RTA" << "RTA";
    QTest::newRow("VolumeBox") << "VolumeBox" << "IN VOL" << "MAIN VOL";
    QTest::newRow("other context untouched") << "TitleBar" << "Crossover" << "Crossover";
    QTest::newRow("unlisted text untouched") << "DelayCloser" << "Warning!!!" << "Warning!!!";
}

// Goes through the application's translate() rather than the translator, because that falls back
// to the source text for entries the catalogue does not have; two of the rows rely on this.
void TestLanguage::englishCatalogue()
{
    QFETCH(QString, context);
    QFETCH(QString, source);
    QFETCH(QString, shown);
    QTranslator english;
    QVERIFY(english.load(QStringLiteral(":/language/lang_en_us.qm")));
    QCoreApplication::installTranslator(&english);
    // The byte arrays are temporaries, but they live until the end of the full expression, so the
    // pointers stay valid for the call.
    const QString text = QCoreApplication::translate(context.toUtf8().constData(), source.toUtf8().constData());
    // Removed before the comparison, since a failing QCOMPARE returns from the function at once.
    QCoreApplication::removeTranslator(&english);
    QCOMPARE(text, shown);
}

// Asks the translator directly without installing it, so an entry missing from the file cannot be
// hidden by the application's fallback.
void TestLanguage::chineseCatalogue()
{
    QTranslator chinese;
    QVERIFY(chinese.load(QStringLiteral(":/language/lang_zh_cn.qm")));
    QCOMPARE(chinese.translate("DelayCloser", "Warning!!!"), QString::fromUtf8("警告!!!"));
    QCOMPARE(chinese.translate("DelayCloser", "The program has been opened, please check!"),
             QString::fromUtf8("程序已被打开，请检查！"));
}

void TestLanguage::switchRetranslatesLiveWidgets()
{
    SysManager sys;
    sys.init();
    TranslatedPanel panel;
    panel.show();
    // Can be compared at once: the panel is built after init(), so its constructor already fetched
    // the translated text.
    QCOMPARE(panel.file.text(), QStringLiteral("FILE")); // stored language 0 by default

    sys.setLanguage(1);
    QCOMPARE(sys.config()->languageSetting(), 1);
    // The labels change only when the posted language event is handled. QTRY_COMPARE runs the
    // event loop until the text matches or time runs out; a plain QCOMPARE would look too early.
    QTRY_COMPARE(panel.warning.text(), QString::fromUtf8("警告!!!"));

    sys.setLanguage(0);
    QTRY_COMPARE(panel.warning.text(), QStringLiteral("Warning!!!"));
    QTRY_COMPARE(panel.file.text(), QStringLiteral("FILE"));

    // No catalogue at all: the source texts.
    sys.setLanguage(2);
    QTRY_COMPARE(panel.file.text(), QStringLiteral("File"));
    // English shows "MAIN VOL" for this text, so getting the source back proves that its
    // translator is gone and not just that the panel was refreshed.
    QCOMPARE(QCoreApplication::translate("VolumeBox", "IN VOL"), QStringLiteral("IN VOL"));

    // Applying the same language again installs the translator once, not twice.
    sys.setLanguage(0);
    sys.setLanguage(0);
    QTRY_COMPARE(panel.file.text(), QStringLiteral("FILE"));
    // Switching to a language without a catalogue exposes a leftover: if the repeated call had
    // left a translator installed, the panel would go on showing "FILE".
    sys.setLanguage(2);
    QTRY_COMPARE(panel.file.text(), QStringLiteral("File"));
}

// An empty file column means that this label is not checked, as in the Chinese row. The values 2
// and -1 have no catalogue and must leave the source texts in place.
void TestLanguage::startupAppliesStoredLanguage_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("warning");
    QTest::newRow("English") << 0 << "FILE" << "Warning!!!";
    QTest::newRow("Chinese") << 1 << "" << QString::fromUtf8("警告!!!");
    QTest::newRow("no catalogue") << 2 << "File" << "Warning!!!";
    QTest::newRow("negative") << -1 << "File" << "Warning!!!";
}

void TestLanguage::startupAppliesStoredLanguage()
{
    QFETCH(int, stored);
    QFETCH(QString, file);
    QFETCH(QString, warning);
    {
        QSettings store(QStringLiteral("orvik"), QStringLiteral("tuvo"));
        store.setValue(QStringLiteral("Start/Language"), stored);
    }
    // A panel that exists before init() runs, as the main window does.
    TranslatedPanel panel;
    panel.show();
    SysManager sys;
    // The panel was built without a translator, so it shows "File" and "Warning!!!" until this
    // call has its effect.
    sys.init();
    // The language change reaches widgets as posted events.
    QCoreApplication::sendPostedEvents();
    QTRY_COMPARE(panel.warning.text(), warning);
    if (!file.isEmpty())
        QTRY_COMPARE(panel.file.text(), file);
}

void TestLanguage::choiceSurvivesRestart()
{
    // A QPointer turns null when its object is destroyed. This shows below that the settings
    // object went away with its SysManager, so the new ConfigManger can have the values only from
    // the store.
    QPointer<ConfigManger> settings;
    {
        SysManager sys;
        sys.init();
        sys.setLanguage(1);
        settings = sys.config();
        settings->setEqTypeSetting(1);
    }
    QVERIFY(!settings);
    ConfigManger restarted;
    QCOMPARE(restarted.languageSetting(), 1);
    QCOMPARE(restarted.eqTypeSetting(), 1);
}

TUVO_ISOLATED_TEST_MAIN(TestLanguage)
#include "tst_language.moc"
