// Pictures of the main window as a user sees it, against the virtual processor: the model is
// chosen without the selection panel, the language set, the window optionally maximised.
// Developer aid, not shipped:
//   cmake --build build --target window_shot
//   XDG_CONFIG_HOME=$(mktemp -d) xvfb-run -s "-screen 0 1400x900x24" build/window_shot --type 0 --lang 1 [--max] --shot file.png
// Types: 0 (6 outputs), 1 (8), 3 (10), 4 (12). Run it with a throw-away settings folder, as
// above: it stores the language it is given. The 12-output model has no identity code the
// model check accepts, so the window locks against any processor; --unlock closes the
// mismatch message and lifts the lock to picture its layout.
//
// --upgrade STEP runs a firmware upgrade from the File menu's operation with a made-up image
// and pictures one step of it: question (the confirmation), backup (where the backup went),
// waiting (the loader's ready wait), sending (the image on its way, about a third sent) or
// done (the closing message). The upgrade is not finished; the program ends with the picture.

#include "app/DevManager.h"
#include "app/SelectDevPanel.h"
#include "app/SysManager.h"
#include "device/DSPDevice.h"
#include "model/DataManager.h"
#include "ui/MainPanel.h"
#include "ui/MainWindow.h"
#include "widgets/MsgBoxDeviceUi.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTimer>

#include <cstdlib>

namespace {

bool savePicture(const QString& path)
{
    const QPixmap shot = QApplication::primaryScreen()->grabWindow(0);
    const bool ok = shot.save(path);
    QTextStream(ok ? stdout : stderr) << (ok ? "wrote " : "cannot write ") << path << '\n';
    return ok;
}

QString deviceText(const char* source)
{
    return QCoreApplication::translate("DSPDevice", source);
}

// A notice's text up to its first placeholder, in the language shown.
QString leadOf(const char* source)
{
    return deviceText(source).section(QLatin1Char('%'), 0, 0);
}

// The percentage at the end of a progress text ("... 42%").
int percentOf(const QString& text)
{
    QString last = text.section(QLatin1Char(' '), -1);
    last.remove(QLatin1Char('%'));
    return last.toInt();
}

// The program's own dialogs, with the file choice answered and a picture taken at the chosen
// step of the upgrade; the program ends right after it.
class UpgradeShotUi : public DeviceUi
{
public:
    UpgradeShotUi(QString step, QString image, QString shot)
        : m_step(std::move(step)), m_image(std::move(image)), m_shot(std::move(shot))
    {
    }

    void showMsg(const QString& text, const QString& title, bool showOk) override
    {
        MsgBoxDeviceUi::instance()->showMsg(text, title, showOk);
        // The image's progress carries the "Upgrading" title; the first OK after it closes.
        const bool progress = !title.isEmpty() && text.startsWith(leadOf("Sending app ... %1%"));
        const bool wanted = (m_step == QLatin1String("backup") && text.startsWith(leadOf("Backup saved in %1")))
            || (m_step == QLatin1String("waiting") && text == deviceText("Waiting device ready to upgrade ..."))
            || (m_step == QLatin1String("sending") && progress && percentOf(text) >= 33)
            || (m_step == QLatin1String("done") && m_sent && showOk);
        m_sent = m_sent || progress;
        if (wanted)
            finish(progress ? 0 : 400);   // the progress moves on quickly: paint it now
    }
    void closeAfter(int ms) override { MsgBoxDeviceUi::instance()->closeAfter(ms); }
    void closeMsg() override { MsgBoxDeviceUi::instance()->closeMsg(); }
    bool confirm(const QString& question) override
    {
        if (m_step == QLatin1String("question"))
            QTimer::singleShot(800, [this] { finish(0); });
        else
            QTimer::singleShot(800, [] {
                // OK, as the user would press it.
                QWidget* dialog = QApplication::activeModalWidget();
                const QString ok = QCoreApplication::translate("OptionDialog", "OK");
                for (QPushButton* b : dialog ? dialog->findChildren<QPushButton*>() : QList<QPushButton*>()) {
                    if (b->text() == ok) {
                        b->click();
                        return;
                    }
                }
            });
        return MsgBoxDeviceUi::instance()->confirm(question);
    }
    QString askOpenFile(const QString&) override { return m_image; }

private:
    void finish(int settleMs)
    {
        QTest::qWait(settleMs);
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible())
                w->repaint();
        }
        std::_Exit(savePicture(m_shot) ? 0 : 1);
    }

    QString m_step;
    QString m_image;
    QString m_shot;
    bool m_sent = false;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("type"), QStringLiteral("Model type."), QStringLiteral("n"), QStringLiteral("0")});
    parser.addOption({QStringLiteral("lang"), QStringLiteral("0 English, 1 Chinese."), QStringLiteral("n"), QStringLiteral("0")});
    parser.addOption({QStringLiteral("max"), QStringLiteral("Maximise the window.")});
    parser.addOption({QStringLiteral("shot"), QStringLiteral("Where to write the picture."), QStringLiteral("file")});
    parser.addOption({QStringLiteral("unlock"), QStringLiteral("Lift the model lock after the load.")});
    parser.addOption({QStringLiteral("upgrade"), QStringLiteral("Picture a step of a firmware upgrade."),
                      QStringLiteral("step")});
    parser.addOption({QStringLiteral("demo"), QStringLiteral("Always on; accepted for the demo switch.")});
    parser.process(app);
    if (!parser.isSet(QStringLiteral("shot"))) {
        QTextStream(stderr) << "usage: window_shot --type n --lang n [--max] [--unlock] --shot file.png\n";
        return 2;
    }
    // The virtual processor stands in, whatever is on the bus.
    qputenv("TUVO_DEMO", "1");

    new SysManager(&app);
    if (SelectDevPanel* panel = SelectDevPanel::instance()) {
        panel->hide();
        panel->deleteLater();
    }
    DevManager::instance()->setDevType(parser.value(QStringLiteral("type")).toInt());
    SysManager::instance()->setLanguage(parser.value(QStringLiteral("lang")).toInt());

    MainWindow* window = MainPanel::instance() ? MainPanel::instance()->mainWindow() : nullptr;
    if (!window)
        return 1;
    if (parser.isSet(QStringLiteral("max"))) {
        window->setMaximised(true);
    }
    QSignalSpy loaded(DSPDevice::instance(), &DSPDevice::dspParaLoaded);
    if (loaded.isEmpty() && !loaded.wait(20000))
        QTextStream(stderr) << "no configuration loaded; the picture shows the window as it is\n";
    if (parser.isSet(QStringLiteral("unlock"))) {
        QTimer::singleShot(500, &app, [window] {
            if (QWidget* message = QApplication::activeModalWidget())
                message->close();
            window->setDeviceMatched(true);
        });
    }
    QTemporaryDir files;
    std::unique_ptr<UpgradeShotUi> upgradeUi;
    if (parser.isSet(QStringLiteral("upgrade"))) {
        QFile image(files.filePath(QStringLiteral("tuvo-app-2.1.0.bin")));
        if (!image.open(QIODevice::WriteOnly) || image.write(QByteArray(256 * 1024, '\x5a')) != 256 * 1024)
            return 1;
        image.close();
        DSPDevice::setBackupRoot(files.filePath(QStringLiteral("backups")));
        upgradeUi = std::make_unique<UpgradeShotUi>(parser.value(QStringLiteral("upgrade")), image.fileName(),
                                                    parser.value(QStringLiteral("shot")));
        setDeviceUi(upgradeUi.get());
        QTimer::singleShot(1500, &app, [] { DataManager::instance()->firmwareUpgrade(); });
        return app.exec();
    }
    // Let the layouts and the loading notice settle before the picture.
    QTimer::singleShot(1500, &app, [&] {
        const QPixmap shot = window->screen()->grabWindow(0);
        const bool ok = shot.save(parser.value(QStringLiteral("shot")));
        QTextStream(ok ? stdout : stderr) << (ok ? "wrote " : "cannot write ") << parser.value(QStringLiteral("shot")) << '\n';
        app.exit(ok ? 0 : 1);
    });
    return app.exec();
}
