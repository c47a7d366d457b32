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
// The input page and the speaker map, the way the user gets to them:
//   ... build/window_shot --type 0 --lang 1 --source 3 --input --shot input.png
//   ... build/window_shot --type 4 --map --roles 3,4,1,2,5,6,13,14,17,18,10,9 --select 5 --shot map.png
// --source clicks a source button, --input the "Input" page button; --roles applies speaker
// roles channel by channel, --select selects a channel (1-based); --map pictures the source
// selector above a speaker map of its own (the window keeps its map hidden).
//
// --upgrade STEP runs a firmware upgrade from the File menu's operation with a made-up image
// and pictures one step of it: question (the confirmation), backup (where the backup went),
// waiting (the loader's ready wait), sending (the image on its way, about a third sent) or
// done (the closing message). The upgrade is not finished; the program ends with the picture.
// --upgrade loader starts the virtual processor in its firmware loader, as an upgrade cut short
// leaves it, and pictures the window as it recognises it: the indicator and its question.
//
// --rta MOMENT opens the measurement page from the page bar and pictures it: live (the
// microphone's bars after a few readings, the cursor on a bar), sweep (a sweep of scan box
// --box, 3 unless given, about half drawn, under its notice) or swept (that sweep in full).
//   ... build/window_shot --type 3 --lang 0 --rta sweep --box 5 --shot sweep.png
// --rta imported --measurement FILE reads a measurement file into scan box --box's channel as
// File > "Import Measurement…" does; --calibration FILE applies a microphone calibration first.
// --rta eq sweeps --box's channel and pictures its EQ panel after Fit; eq-again after Apply and
// Measure again; eq-home the home page's display with MEAS on, the fit's target and prediction.
//
// --speaker-test STEP pictures the speaker test after a test: panel (the panel on its own),
// apply (with the Apply delays question below it), page (the window on the measurement page)
// or page-apply (with the question over it); --distances 3.1,0,2.4,... scripts the measured
// distances per channel (0: no speaker), else the virtual room answers by speaker role.
//
// The response display: --curve exact|classic chooses the drawing (the File menu's setting),
// --pair HZ gives CH1 a Linkwitz-Riley 24 dB/oct high-pass and CH3 the matching low-pass at HZ
// (a tweeter and a woofer, with the demo's gains and delays; --align gives the tweeter the
// woofer's gain and delay, so that the pair sums flat), --show 1,3 shows (and edits) those
// channels and --sum switches the acoustic sum on.
//   ... build/window_shot --type 1 --pair 2500 --show 1,3 --sum --shot sum.png
// --dialog NAME pictures a tuning dialog over the window: menu (the strip's right-click menu),
// copy, mirror (its copy questions), role (a role change over a tuned crossover), tweeter (the
// tweeter protection's question) or protection (File > Speaker Protection…).
//   ... build/window_shot --type 0 --lang 1 --dialog copy --shot copy.png
//
// --tune-file FILE opens a tune file offline from the File menu's operation once the demo has
// loaded (of the model given with --type), and --edit changes CH1's delay afterwards, so that
// the title bar's mark shows the tune as changed.
//   ... build/window_shot --type 0 --lang 0 --tune-file golf.dspcfg --edit --shot offline.png
//
// --cancel notice|cancelled runs File > "Load Default Scene" and pictures its notice with the
// Cancel button, or the notice right after Cancel was pressed.
//   ... build/window_shot --type 0 --lang 1 --cancel cancelled --shot cancelled.png

#include "app/DevManager.h"
#include "app/SelectDevPanel.h"
#include "app/SysManager.h"
#include "app/TuneFileSession.h"
#include "device/DSPDevice.h"
#include "eq/WaveSwitchBox.h"
#include "eq/WaveSwitchButton.h"
#include "model/ConfigManger.h"
#include "model/DataManager.h"
#include "model/OutputChannel.h"
#include "ui/DevSourceSelector.h"
#include "ui/FormatActions.h"
#include "ui/MainPanel.h"
#include "ui/MainWindow.h"
#include "ui/TitleBar.h"
#include "ui/WndTitleBar.h"

#include "CancelShot.h"
#include "DialogShot.h"
#include "MapPicture.h"
#include "MeasureShot.h"
#include "SpeakerTestShot.h"
#include "UpgradeShot.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCommandLineParser>
#include <QFile>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <tuple>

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
    parser.addOption({QStringLiteral("source"), QStringLiteral("Input source code to click."), QStringLiteral("n"), QStringLiteral("-1")});
    parser.addOption({QStringLiteral("input"), QStringLiteral("Show the input page.")});
    parser.addOption({QStringLiteral("map"), QStringLiteral("Picture the source selector and a speaker map.")});
    parser.addOption({QStringLiteral("roles"), QStringLiteral("Role codes to apply, channel by channel."), QStringLiteral("list")});
    parser.addOption({QStringLiteral("select"), QStringLiteral("Channel to select (1-based)."), QStringLiteral("n"), QStringLiteral("0")});
    parser.addOption({QStringLiteral("rta"), QStringLiteral("Picture the measurement page: live, sweep, swept, imported, eq, eq-again or eq-home."),
                      QStringLiteral("moment")});
    parser.addOption({QStringLiteral("box"), QStringLiteral("Scan box whose Start is pressed (1-based)."),
                      QStringLiteral("n"), QStringLiteral("3")});
    parser.addOption({QStringLiteral("measurement"), QStringLiteral("With --rta imported: the measurement file to import."),
                      QStringLiteral("file")});
    parser.addOption({QStringLiteral("calibration"), QStringLiteral("A microphone calibration file to apply."),
                      QStringLiteral("file")});
    parser.addOption({QStringLiteral("speaker-test"), QStringLiteral("Picture the speaker test after a test: panel, apply, page or page-apply."),
                      QStringLiteral("step")});
    parser.addOption({QStringLiteral("distances"), QStringLiteral("Speaker distances to script, metres per channel."),
                      QStringLiteral("list")});
    parser.addOption({QStringLiteral("tune-file"), QStringLiteral("Open a tune file offline."), QStringLiteral("file")});
    parser.addOption({QStringLiteral("edit"), QStringLiteral("With --tune-file: change the tune after opening it.")});
    parser.addOption({QStringLiteral("curve"), QStringLiteral("The display's curves: exact or classic."),
                      QStringLiteral("kind")});
    parser.addOption({QStringLiteral("pair"), QStringLiteral("A Linkwitz-Riley pair on CH1 (high) and CH3 (low) at this frequency."),
                      QStringLiteral("hz")});
    parser.addOption({QStringLiteral("align"), QStringLiteral("With --pair: the tweeter takes the woofer's gain and delay.")});
    parser.addOption({QStringLiteral("show"), QStringLiteral("Channels to show and edit (1-based)."), QStringLiteral("list")});
    parser.addOption({QStringLiteral("sum"), QStringLiteral("Switch the display's sum on.")});
    parser.addOption({QStringLiteral("dialog"), QStringLiteral("Picture a dialog: menu, copy, mirror, role, tweeter or protection."),
                      QStringLiteral("name")});
    parser.addOption({QStringLiteral("cancel"), QStringLiteral("Picture a notice with Cancel: notice or cancelled."),
                      QStringLiteral("moment")});
    parser.addOption({QStringLiteral("demo"), QStringLiteral("Always on; accepted for the demo switch.")});
    parser.process(app);
    if (!parser.isSet(QStringLiteral("shot"))) {
        QTextStream(stderr) << "usage: window_shot --type n --lang n [--max] [--unlock] [--upgrade step]"
                               " [--source n] [--input] [--map --roles a,b,.. --select n] [--rta live|sweep|swept|imported [--box n] [--measurement file]] [--calibration file]"
                               " [--speaker-test panel|apply|page|page-apply [--distances a,b,..]]"
                               " [--curve exact|classic] [--pair hz [--align]] [--show a,b,..] [--sum]"
                               " [--dialog menu|copy|mirror|role|tweeter|protection] [--tune-file file [--edit]]"
                               " [--cancel notice|cancelled]"
                               " --shot file.png\n";
        return 2;
    }
    // The virtual processor stands in, whatever is on the bus.
    qputenv("TUVO_DEMO", "1");
    const bool loader = parser.value(QStringLiteral("upgrade")) == QLatin1String("loader");
    if (loader)
        qputenv("TUVO_DEMO_LOADER", "1");

    auto* sys = new SysManager(&app);
    if (SelectDevPanel* panel = SelectDevPanel::instance()) {
        panel->hide();
        panel->deleteLater();
    }
    sys->devices().setDevType(parser.value(QStringLiteral("type")).toInt());
    sys->setLanguage(parser.value(QStringLiteral("lang")).toInt());

    MainWindow* window = sys->window();
    if (!window)
        return 1;
    if (parser.isSet(QStringLiteral("max"))) {
        window->setMaximised(true);
    }
    QTemporaryDir files;
    std::unique_ptr<UpgradeShotUi> upgradeUi;
    if (loader) {
        // The window asks on its own once it has recognised the loader.
        upgradeUi = std::make_unique<UpgradeShotUi>(QStringLiteral("loader"), QString(), parser.value(QStringLiteral("shot")));
        setDeviceUi(upgradeUi.get());
        return app.exec();
    }
    QSignalSpy loaded(DSPDevice::instance(), &DSPDevice::dspParaLoaded);
    if (loaded.isEmpty() && !loaded.wait(20000))
        QTextStream(stderr) << "no configuration loaded; the picture shows the window as it is\n";
    if (parser.isSet(QStringLiteral("tune-file"))) {
        // The demo goes and the tune file's virtual processor takes its place: wait for its load.
        QSignalSpy offline(DSPDevice::instance(), &DSPDevice::dspParaLoaded);
        if (!sys->tuneFiles()->openPath(parser.value(QStringLiteral("tune-file"))) || !offline.wait(20000))
            return 1;
        if (parser.isSet(QStringLiteral("edit")))
            sys->data()->setOutputDelay(0, 1.25);
    }
    if (parser.isSet(QStringLiteral("unlock"))) {
        QTimer::singleShot(500, &app, [window] {
            if (QWidget* message = QApplication::activeModalWidget())
                message->close();
            window->setDeviceMatched(true);
        });
    }
    if (parser.isSet(QStringLiteral("dialog")))
        return dialogShot(*sys, parser.value(QStringLiteral("dialog")), parser.value(QStringLiteral("shot")));
    if (parser.isSet(QStringLiteral("speaker-test"))) {
        return speakerTestShot(*sys, parser.value(QStringLiteral("speaker-test")),
                               parser.value(QStringLiteral("distances")), parser.value(QStringLiteral("shot")));
    }
    if (parser.isSet(QStringLiteral("upgrade"))) {
        QFile image(files.filePath(QStringLiteral("tuvo-app-2.1.0.bin")));
        if (!image.open(QIODevice::WriteOnly) || image.write(QByteArray(256 * 1024, '\x5a')) != 256 * 1024)
            return 1;
        image.close();
        DSPDevice::setBackupRoot(files.filePath(QStringLiteral("backups")));
        upgradeUi = std::make_unique<UpgradeShotUi>(parser.value(QStringLiteral("upgrade")), image.fileName(),
                                                    parser.value(QStringLiteral("shot")));
        setDeviceUi(upgradeUi.get());
        QTimer::singleShot(1500, &app, [sys] { sys->data()->firmwareUpgrade(); });
        return app.exec();
    }
    if (parser.isSet(QStringLiteral("calibration"))
        && !formatactions::setCalibrationFrom(*sys->data(), *sys->config(), parser.value(QStringLiteral("calibration")))) {
        QTextStream(stderr) << "the calibration cannot be read\n";
        return 2;
    }
    if (parser.isSet(QStringLiteral("cancel"))) {
        startCancelShot(*sys->config(), parser.value(QStringLiteral("cancel")), parser.value(QStringLiteral("shot")));
        return app.exec();
    }
    if (parser.isSet(QStringLiteral("rta"))) {
        startMeasureShot(*sys, parser.value(QStringLiteral("rta")), parser.value(QStringLiteral("box")).toInt(),
                         parser.value(QStringLiteral("shot")), parser.value(QStringLiteral("measurement")));
        return app.exec();
    }
    // After the lock is lifted: what the user would click.
    QTimer::singleShot(700, &app, [&] {
        MainPanel* panel = sys->window()->content();
        DataManager* dm = sys->data();
        if (QPushButton* b = panel->sourceSelector()->button(parser.value(QStringLiteral("source")).toInt()))
            b->click();
        const QStringList roles = parser.value(QStringLiteral("roles")).split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (int c = 0; c < roles.size() && c < dm->outputCount(); ++c)
            dm->applySpeakerType(c, roles.at(c).toInt(), 0);
        if (OutputChannel* selected = dm->outputChannel(parser.value(QStringLiteral("select")).toInt() - 1))
            dm->setSelectedChannel(selected);
        if (parser.isSet(QStringLiteral("curve"))) {
            const bool classic = parser.value(QStringLiteral("curve")) == QLatin1String("classic");
            sys->config()->setCurveSetting(classic ? ConfigManger::ClassicCurve : ConfigManger::ExactCurve);
        }
        if (parser.isSet(QStringLiteral("pair"))) {
            const int hz = parser.value(QStringLiteral("pair")).toInt();
            const double linkwitz = double(float(0.70710677 + 0.013 * 2));
            for (const auto& [chn, on, off] : {std::tuple{0, 31, 32}, std::tuple{2, 32, 31}}) {
                dm->setSelectedChannel(dm->outputChannel(chn));
                dm->setEqChannels({dm->outputChannel(chn)});
                dm->setBandOrder(off, 0.0);
                dm->setBandFrequency(on, hz);
                dm->setBandOrder(on, 4.0);
                dm->setBandQ(on, linkwitz);
            }
            if (parser.isSet(QStringLiteral("align"))) {
                dm->setOutputGain(0, dm->outputGain(2), dm->isOutputOn(0));
                dm->setOutputDelay(0, dm->outputDelay(2));
            }
        }
        const QStringList shown = parser.value(QStringLiteral("show")).split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (!shown.isEmpty()) {
            QList<OutputChannel*> set;
            for (const QString& c : shown) {
                if (OutputChannel* channel = dm->outputChannel(c.toInt() - 1))
                    set << channel;
            }
            if (!set.isEmpty()) {
                dm->setSelectedChannel(set.first());
                dm->setEqChannels(set);
            }
        }
        if (parser.isSet(QStringLiteral("sum")))
            panel->waveSwitcher()->sumButton()->click();
        if (parser.isSet(QStringLiteral("input"))) {
            const auto* pages = window->titleBar()->pageBar()->findChild<QButtonGroup*>();
            if (QAbstractButton* input = pages ? pages->button(pages::Input) : nullptr)
                input->click();
        }
    });
    // Let the layouts and the loading notice settle before the picture.
    QTimer::singleShot(1500, &app, [&] {
        const QString path = parser.value(QStringLiteral("shot"));
        bool ok = false;
        if (parser.isSet(QStringLiteral("map"))) {
            ok = mapPicture(sys->window()->content(), *sys->data()).save(path);
            QTextStream(ok ? stdout : stderr) << (ok ? "wrote " : "cannot write ") << path << '\n';
        } else {
            ok = savePicture(path);
        }
        app.exit(ok ? 0 : 1);
    });
    return app.exec();
}
