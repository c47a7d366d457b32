// Pictures of the main window as a user sees it, against the virtual processor: the model is
// chosen without the selection panel, the language set, the window optionally maximised.
// Developer aid, not shipped:
//   cmake --build build --target window_shot
//   XDG_CONFIG_HOME=$(mktemp -d) xvfb-run -s "-screen 0 1400x900x24" build/window_shot --type 0 --lang 1 [--max] --shot file.png
// Types: 0 (6 outputs), 1 (8), 3 (10), 4 (12). Run it with a throw-away settings folder, as
// above: it stores the language it is given. The 12-output model has no identity code the
// model check accepts, so the window locks against any processor; --unlock closes the
// mismatch message and lifts the lock to picture its layout.

#include "app/DevManager.h"
#include "app/SelectDevPanel.h"
#include "app/SysManager.h"
#include "device/DSPDevice.h"
#include "ui/MainPanel.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QPixmap>
#include <QScreen>
#include <QSignalSpy>
#include <QTextStream>
#include <QTimer>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("type"), QStringLiteral("Model type."), QStringLiteral("n"), QStringLiteral("0")});
    parser.addOption({QStringLiteral("lang"), QStringLiteral("0 English, 1 Chinese."), QStringLiteral("n"), QStringLiteral("0")});
    parser.addOption({QStringLiteral("max"), QStringLiteral("Maximise the window.")});
    parser.addOption({QStringLiteral("shot"), QStringLiteral("Where to write the picture."), QStringLiteral("file")});
    parser.addOption({QStringLiteral("unlock"), QStringLiteral("Lift the model lock after the load.")});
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
    // Let the layouts and the loading notice settle before the picture.
    QTimer::singleShot(1500, &app, [&] {
        const QPixmap shot = window->screen()->grabWindow(0);
        const bool ok = shot.save(parser.value(QStringLiteral("shot")));
        QTextStream(ok ? stdout : stderr) << (ok ? "wrote " : "cannot write ") << parser.value(QStringLiteral("shot")) << '\n';
        app.exit(ok ? 0 : 1);
    });
    return app.exec();
}
