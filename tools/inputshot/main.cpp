// Pictures of the input page and of the speaker map against the virtual processor, for looking
// at them. Developer aid, not shipped:
//   cmake --build build --target input_shot
//   XDG_CONFIG_HOME=$(mktemp -d) xvfb-run -s "-screen 0 1400x900x24" build/input_shot \
//       --type 0 --lang 1 --source 3 --shot input.png
//   ... build/input_shot --type 4 --map --roles 3,4,1,2,5,6,13,14,17,18,10,9 --select 5 --shot map.png
// The input page is shown the way the user opens it: the source button, then the "Input" page
// button. The speaker map is hidden in the main window, so --map pictures the window's source
// selector above a map of its own, both on the same facade.

#include "app/DevManager.h"
#include "app/SelectDevPanel.h"
#include "app/SysManager.h"
#include "device/DSPDevice.h"
#include "model/DataManager.h"
#include "model/OutputChannel.h"
#include "ui/DevSourceSelector.h"
#include "ui/MainPanel.h"
#include "ui/MainWindow.h"
#include "ui/SpeakerLocator.h"
#include "ui/TitleBar.h"
#include "ui/WndTitleBar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCommandLineParser>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTextStream>
#include <QTest>
#include <QTimer>

namespace {

// The upper-left corner as the user would see it with the map shown: the source selector of
// the main window over a map of its own, twice the size to see it well.
QImage mapPicture(MainPanel* panel)
{
    auto* map = new SpeakerLocator();
    map->setAttribute(Qt::WA_DontShowOnScreen);
    map->show();
    map->updateSpeakerState();
    const QImage selector = panel->sourceSelector()->grab().toImage();
    const QImage car = map->grab().toImage();
    delete map;

    const int gap = 2;
    QImage out(qMax(selector.width(), car.width()), selector.height() + gap + car.height(), QImage::Format_RGB32);
    out.fill(Qt::black);
    QPainter p(&out);
    p.drawImage(0, 0, selector);
    p.drawImage(0, selector.height() + gap, car);
    p.end();
    return out.scaled(out.size() * 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("type"), QStringLiteral("Model type."), QStringLiteral("n"), QStringLiteral("0")});
    parser.addOption({QStringLiteral("lang"), QStringLiteral("0 English, 1 Chinese."), QStringLiteral("n"), QStringLiteral("0")});
    parser.addOption({QStringLiteral("source"), QStringLiteral("Input source code to click."), QStringLiteral("n"), QStringLiteral("-1")});
    parser.addOption({QStringLiteral("map"), QStringLiteral("Picture the strip and the speaker map.")});
    parser.addOption({QStringLiteral("roles"), QStringLiteral("Role codes to apply, channel by channel."), QStringLiteral("list")});
    parser.addOption({QStringLiteral("select"), QStringLiteral("Channel to select (1-based)."), QStringLiteral("n"), QStringLiteral("0")});
    parser.addOption({QStringLiteral("unlock"), QStringLiteral("Lift the model lock after the load.")});
    parser.addOption({QStringLiteral("shot"), QStringLiteral("Where to write the picture."), QStringLiteral("file")});
    parser.process(app);
    if (!parser.isSet(QStringLiteral("shot"))) {
        QTextStream(stderr) << "usage: input_shot --type n --lang n [--source n] [--map --roles a,b,.. --select n] [--unlock] --shot file.png\n";
        return 2;
    }
    qputenv("TUVO_DEMO", "1");

    new SysManager(&app);
    if (SelectDevPanel* panel = SelectDevPanel::instance()) {
        panel->hide();
        panel->deleteLater();
    }
    DevManager::instance()->setDevType(parser.value(QStringLiteral("type")).toInt());
    SysManager::instance()->setLanguage(parser.value(QStringLiteral("lang")).toInt());

    MainPanel* panel = MainPanel::instance();
    MainWindow* window = panel ? panel->mainWindow() : nullptr;
    DataManager* dm = DataManager::instance();
    if (!window || !dm)
        return 1;
    QSignalSpy loaded(DSPDevice::instance(), &DSPDevice::dspParaLoaded);
    if (loaded.isEmpty() && !loaded.wait(20000))
        QTextStream(stderr) << "no configuration loaded; the picture shows the window as it is\n";

    if (parser.isSet(QStringLiteral("unlock"))) {
        // The 12-output model has no identity the model check accepts: let its message come,
        // close it and lift the lock.
        QTest::qWait(500);
        if (QWidget* message = QApplication::activeModalWidget())
            message->close();
        window->setDeviceMatched(true);
    }

    const int source = parser.value(QStringLiteral("source")).toInt();
    if (QPushButton* b = panel->sourceSelector()->button(source))
        b->click();
    const QStringList roles = parser.value(QStringLiteral("roles")).split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (int c = 0; c < roles.size() && c < dm->outputCount(); ++c)
        dm->applySpeakerType(c, roles.at(c).toInt(), 0);
    if (OutputChannel* selected = dm->outputChannel(parser.value(QStringLiteral("select")).toInt() - 1))
        dm->setSelectedChannel(selected);
    const bool map = parser.isSet(QStringLiteral("map"));
    if (!map) {
        // The page bar's "Input" button, by its page type.
        const auto* pages = window->titleBar()->pageBar()->findChild<QButtonGroup*>();
        if (QAbstractButton* input = pages ? pages->button(TitleBar::InputPage) : nullptr)
            input->click();
    }

    QTimer::singleShot(1500, &app, [&] {
        const QString path = parser.value(QStringLiteral("shot"));
        const bool ok = map ? mapPicture(panel).save(path) : window->screen()->grabWindow(0).save(path);
        QTextStream(ok ? stdout : stderr) << (ok ? "wrote " : "cannot write ") << path << '\n';
        app.exit(ok ? 0 : 1);
    });
    return app.exec();
}
