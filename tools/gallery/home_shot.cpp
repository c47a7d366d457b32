// Starts the tool for one processor model against the virtual processor, in English or
// Chinese, and writes the main window's picture once the configuration has loaded.
// Developer aid, not shipped:
//   cmake --build build --target home_shot
//   XDG_CONFIG_HOME=/tmp/shotcfg build/home_shot --type 3 --lang 1 [--max] --shot file.png
// Point XDG_CONFIG_HOME somewhere disposable: the language choice is stored as a setting.

#include "app/DevManager.h"
#include "app/SysManager.h"
#include "device/DSPDevice.h"
#include "ui/MainPanel.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QPushButton>
#include <QTimer>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QCommandLineParser args;
    const QCommandLineOption type(QStringLiteral("type"), QStringLiteral("model type 0..4"), QStringLiteral("n"), QStringLiteral("0"));
    const QCommandLineOption lang(QStringLiteral("lang"), QStringLiteral("0 English, 1 Chinese"), QStringLiteral("n"), QStringLiteral("0"));
    const QCommandLineOption shot(QStringLiteral("shot"), QStringLiteral("picture to write"), QStringLiteral("file"));
    const QCommandLineOption max(QStringLiteral("max"), QStringLiteral("maximise the window first"));
    args.addOptions({type, lang, shot, max});
    args.process(app);

    auto* sys = new SysManager(&app);
    auto* dev = DevManager::instance() ? DevManager::instance() : new DevManager(&app);
    dev->setDevType(args.value(type).toInt());
    sys->init();
    sys->setLanguage(args.value(lang).toInt());

    MainWindow* window = MainPanel::instance()->mainWindow();
    if (args.isSet(max)) {
        if (auto* b = window->findChild<QPushButton*>(QStringLiteral("MaximizeButton")))
            b->click();
    }
    // Written a little after the first configuration load, so every panel has redrawn.
    QObject::connect(DSPDevice::instance(), &DSPDevice::dspParaLoaded, &app, [&] {
        QTimer::singleShot(800, &app, [&] {
            window->grab().save(args.value(shot));
            app.quit();
        });
    });
    QTimer::singleShot(30000, &app, [&] { app.exit(1); });
    return app.exec();
}
