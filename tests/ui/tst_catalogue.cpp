// In Chinese, every text the user sees comes from the catalogue: the test walks the pages,
// panels, menus and dialogs of the running window and lists each visible text with Latin
// letters that the catalogue did not give, apart from names and units that stay as they are.

#include "app/DevManager.h"
#include "app/SelectDevPanel.h"
#include "app/SysManager.h"
#include "common/IsolatedAppMain.h"
#include "device/DSPDevice.h"
#include "model/DataManager.h"
#include "ui/AboutDialog.h"
#include "ui/ChnTypeCfgMenu.h"
#include "ui/MainWindow.h"
#include "ui/SceneFileSelctor.h"
#include "ui/SceneSelector.h"
#include "ui/TitleBar.h"
#include "ui/WndTitleBar.h"
#include "vproc/DemoMode.h"
#include "vproc/VirtualHidBackend.h"
#include "widgets/ComboBox.h"
#include "widgets/Dialog.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTimer>
#include <QTranslator>

#include <memory>

namespace {

// Texts that read the same in Chinese: channel and position numbers, the averaging depths
// (S1 … S6), units, values, model and brand names, the filter family names and the
// processor's own labels (the speaker test's CH, M and its polarity letters N and R).
bool staysAsItIs(const QString& text)
{
    static const QRegularExpression same(QStringLiteral(
        "^(CH\\d+|POS\\d+|S\\d|\\d+(\\.\\d+)?\\s*(Hz|HZ|dB|ms|m|%|k)?|dB/oct|HZ|Hz|dB|"
        "PEQ|GEQ|HPF|LPF|ORVIK|DSP AUDIO|MTQ-\\w+|KSL-\\w+|LUMO|"
        "BUTTERWOTH|BESSEL|LINKWITZ|Q|L|R|N|M|CH|V\\d+(\\.\\d+)*|Orvik DSP Audio|"
        // the processor's model and firmware version; the build stamp, as the compiler writes it
        "\\w+-\\w+-DSP V[\\d.]+|[A-Z][a-z]{2} [ \\d]\\d \\d{4} \\d\\d:\\d\\d:\\d\\d|"
        // the subwoofer switch keeps its English text in every language
        "SW CONTROL)$"));
    return same.match(text.trimmed()).hasMatch();
}

bool hasLatinLetters(const QString& text)
{
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    return latin.match(text).hasMatch();
}

// Queried before the tool's own translator, with the same catalogue: remembers every text the
// catalogue hands out, so a visible text can be traced back to it.
class RecordingTranslator : public QTranslator
{
public:
    bool loadCatalogue() { return m_catalogue.load(QStringLiteral(":/language/lang_zh_cn.qm")); }

    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override
    {
        const QString text = m_catalogue.translate(context, sourceText, disambiguation, n);
        if (!text.isEmpty())
            m_given.insert(text);
        return text;
    }
    bool isEmpty() const override { return false; }

    // Whether the catalogue gave this text, whole or with its %1 … filled in.
    bool gave(const QString& text) const
    {
        if (m_given.contains(text))
            return true;
        // A translated caption followed by a value that reads the same in every language.
        for (const QString& given : std::as_const(m_given)) {
            if (text.size() > given.size() && text.startsWith(given) && staysAsItIs(text.mid(given.size())))
                return true;
        }
        static const QRegularExpression placeholder(QStringLiteral("%L?\\d"));
        for (const QString& given : std::as_const(m_given)) {
            if (!given.contains(placeholder))
                continue;
            QStringList pieces = given.split(placeholder);
            for (QString& piece : pieces)
                piece = QRegularExpression::escape(piece);
            const QString pattern = pieces.join(QStringLiteral(".*"));
            if (QRegularExpression(QStringLiteral("^") + pattern + QStringLiteral("$"),
                                   QRegularExpression::DotMatchesEverythingOption)
                    .match(text)
                    .hasMatch())
                return true;
        }
        return false;
    }

private:
    QTranslator m_catalogue;
    mutable QSet<QString> m_given;
};

} // namespace

class TestCatalogue : public QObject
{
    Q_OBJECT

    // An empty bus: start-up runs the demo's virtual processor, never real hardware.
    VirtualHidBackend m_bus{4, 6};
    RecordingTranslator m_recorder;
    std::unique_ptr<SysManager> m_sys;
    QStringList m_missing;

    // Notes every visible text under root that the catalogue did not give.
    void look(QWidget* root, const QString& where)
    {
        QList<QWidget*> widgets = root->findChildren<QWidget*>();
        widgets.prepend(root);
        for (QWidget* w : std::as_const(widgets)) {
            if (!w->isVisible())
                continue;
            QStringList texts;
            if (auto* label = qobject_cast<QLabel*>(w))
                texts << label->text();
            else if (auto* button = qobject_cast<QAbstractButton*>(w))
                texts << button->text() << button->toolTip();
            else if (auto* edit = qobject_cast<QLineEdit*>(w))
                texts << edit->placeholderText();
            if (auto* combo = qobject_cast<QComboBox*>(w)) {
                for (int i = 0; i < combo->count(); ++i)
                    texts << combo->itemText(i);
            }
            if (auto* menu = qobject_cast<QMenu*>(w)) {
                for (QAction* action : menu->actions())
                    texts << action->text();
            }
            for (const QString& text : std::as_const(texts))
                check(text, where + QLatin1Char('/') + w->metaObject()->className());
        }
    }

    void check(const QString& text, const QString& where)
    {
        const QString shown = QString(text).remove(QLatin1Char('&'));
        if (shown.isEmpty() || !hasLatinLetters(shown) || staysAsItIs(shown) || m_recorder.gave(shown))
            return;
        const QString entry = where + QStringLiteral(": \"") + shown + QLatin1Char('"');
        if (!m_missing.contains(entry))
            m_missing << entry;
    }

    MainWindow* window() const { return m_sys->window(); }

private slots:
    void initTestCase()
    {
        setHidBackend(&m_bus);
        QVERIFY(m_recorder.loadCatalogue());
        m_sys = std::make_unique<SysManager>();
        if (SelectDevPanel* panel = SelectDevPanel::instance()) {
            panel->hide();
            panel->deleteLater();
        }
        m_sys->devices().setDevType(3); // ten outputs: every strip box and switch
        m_sys->setLanguage(1);
        // Installed last, so asked first; installing it makes every widget ask again.
        QCoreApplication::installTranslator(&m_recorder);
        QVERIFY(QTest::qWaitForWindowExposed(window()));
        QSignalSpy loaded(m_sys->data()->device(), &DSPDevice::dspParaLoaded);
        QVERIFY(loaded.wait(20000));
        QTest::qWait(200);
    }

    void cleanupTestCase()
    {
        QCoreApplication::removeTranslator(&m_recorder);
        m_sys.reset();
        demo::stop();
        setHidBackend(nullptr);
    }

    void everyVisibleTextIsTranslated()
    {
        MainWindow* main = window();
        look(main, QStringLiteral("home"));

        // The input page for an analogue and each digital source.
        auto* input = main->findChild<QPushButton*>(QStringLiteral("Input"));
        QVERIFY(input);
        input->click();
        QCOMPARE(main->pageType(), 3);
        for (int source : {1, 0, 2, 3, 4}) {
            m_sys->data()->setInputSource(source);
            QCoreApplication::processEvents();
            look(main, QStringLiteral("input %1").arg(source));
        }

        // The measurement page, reached from the page bar.
        auto* rta = main->findChild<QPushButton*>(QStringLiteral("Rta"));
        QVERIFY(rta);
        QVERIFY(rta->isVisible());
        rta->click();
        QCOMPARE(main->pageType(), 4);
        QCoreApplication::processEvents();
        look(main, QStringLiteral("measure"));
        main->findChild<QPushButton*>(QStringLiteral("Home"))->click();

        // The File menu, opened by its button, looked at while it is up.
        QTimer::singleShot(300, this, [this] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                look(menu, QStringLiteral("file menu"));
                for (QAction* action : menu->actions()) {
                    if (QMenu* sub = action->menu())
                        look(sub, QStringLiteral("language menu"));
                }
                menu->close();
            }
        });
        main->findChild<QPushButton*>(QStringLiteral("File"))->click();

        // The about box, opened by Help.
        main->findChild<QPushButton*>(QStringLiteral("Help"))->click();
        QTRY_VERIFY(AboutDialog::instance());
        look(AboutDialog::instance()->window(), QStringLiteral("about"));
        AboutDialog::instance()->window()->close();

        // The scene dialogs and the speaker-role menu.
        for (int mode : {int(SceneSelector::OccupiedPositions), int(SceneSelector::AllPositions)}) {
            SceneSelector selector(mode, m_sys->data()->sceneStates());
            selector.show();
            look(&selector, QStringLiteral("scene selector"));
        }
        SceneFileSelctor files(-1);
        files.show();
        look(&files, QStringLiteral("scene files"));
        ChnTypeCfgMenu roles(*m_sys->data(), m_sys->data()->outputChannel(0));
        for (QAction* action : roles.actions())
            check(action->text(), QStringLiteral("role menu"));
        for (QMenu* sub : roles.findChildren<QMenu*>()) {
            for (QAction* action : sub->actions())
                check(action->text(), QStringLiteral("role menu"));
        }

        QVERIFY2(m_missing.isEmpty(), qPrintable(QStringLiteral("\n") + m_missing.join(QLatin1Char('\n'))));
    }
};

TUVO_ISOLATED_TEST_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
