/*
 * Drives the measurement page by timers and ends the process from inside one of them. The page is
 * opened first, then a later timer brings it to the wanted moment: hovering a bar, importing a
 * file, fitting an EQ or pressing a scan box's Start. The function itself returns at once, so the
 * caller has to run the event loop. The process ends with 0 for a written picture, 1 when it
 * cannot be written and 2 when the moment cannot be set up.
 */
#include "MeasureShot.h"

#include "UpgradeShot.h"

#include "app/SysManager.h"
#include "model/ConfigManger.h"
#include "model/DataManager.h"
#include "model/OutputChannel.h"
#include "ui/FormatActions.h"
#include "ui/MainPanel.h"
#include "ui/MainWindow.h"
#include "ui/TitleBar.h"
#include "ui/WndTitleBar.h"
#include "ui/measure/FreqSpectrumBox.h"
#include "ui/measure/FrequencyScanBox.h"
#include "ui/measure/FrequencyScanPanel.h"
#include "ui/measure/EqFitBox.h"
#include "ui/measure/RATInfoPage.h"
#include "eq/WaveSwitchBox.h"
#include "eq/WaveSwitchButton.h"
#include "widgets/Dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QMouseEvent>
#include <QPushButton>
#include <QTextStream>
#include <QTimer>

#include <cstdlib>

namespace {

// Null while the window or its page is missing. Callers ask again at each use instead of keeping
// the pointer.
FrequencyScanPanel* scanPanel(const SysManager& sys)
{
    RATInfoPage* page = sys.window() ? sys.window()->content()->measurePage() : nullptr;
    return page ? page->scanPanel() : nullptr;
}

[[noreturn]] void pictureAndEnd(const QString& path)
{
    // Paint what changed last before the screen is read.
    QApplication::processEvents();
    // Ends the process on the spot, with no destructors run. A sweep may still be active further
    // up the call stack, and an ordinary quit would have to wait for it to unwind.
    std::_Exit(savePicture(path) ? 0 : 1);
}

// Puts the pointer over a bar of the display, as a user reading its level would.
void pointAtBar(FreqSpectrumBox* box, int bar)
{
    const QPoint at = box->bar(bar).center();
    QEnterEvent enter(at, at, box->mapToGlobal(at));
    QApplication::sendEvent(box, &enter);
    QMouseEvent move(QEvent::MouseMove, at, box->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(box, &move);
}

} // namespace

void startMeasureShot(SysManager& sys, const QString& moment, int box, const QString& path, const QString& measurement)
{
    MainWindow* window = sys.window();
    // Fires before the 1500 and 2500 ms timers below, which count on the page being open.
    QTimer::singleShot(700, window, [window] {
        const auto* pages = window->titleBar()->pageBar()->findChild<QButtonGroup*>();
        if (QAbstractButton* rta = pages ? pages->button(pages::Rta) : nullptr)
            rta->click();
    });
    if (moment == QLatin1String("live")) {
        // Long enough for several readings of the simulated room.
        QTimer::singleShot(2500, window, [&sys, path] {
            if (FrequencyScanPanel* panel = scanPanel(sys))
                pointAtBar(panel->spectrumBox(), 30);
            // Gives the display time to paint the pointer's reading.
            QTimer::singleShot(200, [path] { pictureAndEnd(path); });
        });
        return;
    }
    if (moment == QLatin1String("imported")) {
        QTimer::singleShot(1500, window, [&sys, box, path, measurement] {
            DataManager* dm = sys.data();
            OutputChannel* channel = dm ? dm->outputChannel(box - 1) : nullptr;
            if (!channel) {
                QTextStream(stderr) << "no channel " << box << '\n';
                std::exit(2);
            }
            // The import is given no channel, so the selection has to be made first.
            dm->setSelectedChannel(channel);
            if (!formatactions::importMeasurementFrom(*dm, measurement)) {
                QTextStream(stderr) << "the measurement was not taken\n";
                std::exit(2);
            }
            QTimer::singleShot(300, [path] { pictureAndEnd(path); });
        });
        return;
    }
    if (moment.startsWith(QLatin1String("eq"))) {
        // Sweeps the box's channel, opens its EQ panel and fits ("eq"), then applies and
        // measures again ("eq-again"); "eq-home" shows the fit on the home page's display
        // with MEAS on.
        QTimer::singleShot(1500, window, [&sys, window, moment, box, path] {
            DataManager* dm = sys.data();
            const int chn = box - 1;
            // The fit below follows directly, so it relies on the sweep having finished when this
            // call returns. Box 3, for instance, sweeps channel index 2.
            if (!dm || !dm->outputChannel(chn) || !dm->startFreqSweep(chn)) {
                QTextStream(stderr) << "no sweep of channel " << box << '\n';
                std::exit(2);
            }
            auto* content = new EqFitBox(*dm, *sys.config(), chn, {chn});
            auto* dialog = new Dialog(content, content->title(), window);
            // Shown without waiting for an answer, so that the fit and the later steps can run
            // while the dialog is up.
            dialog->show();
            content->fit();
            if (moment == QLatin1String("eq-again")) {
                // The fit is applied before the second sweep, so that the new curve includes it.
                content->apply();
                content->measureAgain();
            }
            if (moment == QLatin1String("eq-home")) {
                // Keeps a copy of the fit, to hand to the home page's preview after the dialog is
                // hidden.
                const autoeq::Result fit = content->fitted();
                content->apply();
                dialog->hide();
                // The swept channel becomes both the selected and the edited one, so the home
                // display shows the channel the preview belongs to.
                dm->setSelectedChannel(dm->outputChannel(chn));
                dm->setEqChannels({dm->outputChannel(chn)});
                dm->setFitPreview(chn, fit);
                const auto* pages = window->titleBar()->pageBar()->findChild<QButtonGroup*>();
                if (QAbstractButton* home = pages ? pages->button(pages::Home) : nullptr)
                    home->click();
                if (auto* switches = window->findChild<WaveSwitchBox*>())
                    switches->measurementButton()->click();
            }
            // After the sweep's closing notice has gone.
            QTimer::singleShot(1600, [path] { pictureAndEnd(path); });
        });
        return;
    }
    // Only the two plain sweep moments get past this check; they share the code below and differ
    // in when the watch timer takes the picture.
    const bool whole = moment == QLatin1String("swept");
    if (!whole && moment != QLatin1String("sweep")) {
        QTextStream(stderr) << "unknown moment " << moment << '\n';
        std::exit(2);
    }
    // The sweep runs inside the click; this timer keeps looking while it does.
    auto* watch = new QTimer(window);
    QObject::connect(watch, &QTimer::timeout, window, [&sys, whole, path] {
        FrequencyScanPanel* panel = scanPanel(sys);
        if (!panel)
            return;
        // The count can jump between two ticks, hence the comparisons with "at least". A half
        // sweep is taken from 180 points on; a full one needs 399, the scan ended and no modal
        // notice left. Until then each tick simply looks again.
        const int shown = panel->spectrumBox()->shownCurve().shown;
        if (!whole && shown >= 180)
            pictureAndEnd(path);
        if (whole && shown >= 399 && !panel->isScanning() && !QApplication::activeModalWidget())
            pictureAndEnd(path);
    });
    watch->start(50);
    QTimer::singleShot(1500, window, [&sys, box] {
        FrequencyScanPanel* panel = scanPanel(sys);
        // Boxes count from 1, so box 3 is entry 2 of the list, and 0 or a number beyond the list
        // is refused.
        if (!panel || box < 1 || box > panel->scanBoxes().size()) {
            QTextStream(stderr) << "no scan box " << box << '\n';
            std::exit(2);
        }
        panel->scanBoxes().at(box - 1)->startButton()->click();
    });
}
