/*
 * Builds the model state that a named dialog needs and then performs the user's own action to open
 * it, all from a timer that fires once the event loop runs. For the modal dialogs a second timer
 * is armed just before the opening call. It fires inside that dialog's event loop, takes the
 * picture, stores the outcome in the shared result and closes the dialog. The opening call then
 * returns and the stored result becomes the exit code.
 */
#include "DialogShot.h"

#include "UpgradeShot.h"

#include "app/SysManager.h"
#include "model/ConfigManger.h"
#include "model/DataManager.h"
#include "model/SpeakerRoles.h"
#include "ui/ChnTypeCfgMenu.h"
#include "ui/FormatActions.h"
#include "ui/MainPanel.h"
#include "ui/MainWindow.h"
#include "ui/OutputConfigBox.h"
#include "ui/OutputConfigPanel.h"
#include "ui/SpeakerProtectionBox.h"
#include "widgets/Dialog.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QTextStream>
#include <QTimer>

namespace {

constexpr int SettleMs = 700;

// Pictures the screen once the dialog is up, then answers it with Cancel.
void pictureWhenShown(const QString& path, int* result)
{
    // Must be armed before the call that opens the dialog: that call does not return until the
    // dialog is answered, and the caller reads the result straight afterwards.
    QTimer::singleShot(SettleMs, qApp, [path, result] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        *result = dialog && savePicture(path) ? 0 : 1;
        // Closing comes after the picture, and lets the blocked opening call return.
        if (dialog)
            dialog->done(1);
        else
            QTextStream(stderr) << "no dialog on screen\n";
    });
}

QAction* roleAction(ChnTypeCfgMenu& menu, int role)
{
    // Gives null when the menu offers no such role; the caller then triggers nothing and the
    // result stays at 1.
    for (QAction* action : menu.actions())
        if (menu.roleOf(action) == role)
            return action;
    return nullptr;
}

} // namespace

int dialogShot(SysManager& sys, const QString& which, const QString& path)
{
    // Starts as a failure, so a run in which no dialog opens ends with 1. Being static, it needs
    // no capture in the timer's lambda.
    static int result = 1;
    MainWindow* window = sys.window();
    QTimer::singleShot(1200, window, [&sys, window, which, path] {
        DataManager* dm = sys.data();
        OutputChannel* ch1 = dm->outputChannel(0);
        OutputChannel* ch3 = dm->outputChannel(2);
        if (which == QLatin1String("menu")) {
            OutputConfigBox* box = window->content()->outputPanel()->box(2);
            const QPoint at = box->rect().center();
            QContextMenuEvent event(QContextMenuEvent::Mouse, at, box->mapToGlobal(at));
            QApplication::sendEvent(box, &event);
            // The menu is not a modal Dialog, so this branch pictures the screen and exits by
            // itself, and returns before the common exit below.
            QTimer::singleShot(SettleMs, window, [path] { QApplication::exit(savePicture(path) ? 0 : 1); });
            return;
        }
        if (which == QLatin1String("copy") || which == QLatin1String("mirror")) {
            // CH1 and CH2 as the front tweeters, so that mirroring has its other side.
            dm->setTweeterFloor(0);
            dm->applySpeakerType(0, 3, 0);
            dm->applySpeakerType(1, 4, 0);
            ChnTypeCfgMenu menu(*dm, which == QLatin1String("copy") ? ch3 : ch1);
            menu.addCopyActions();
            pictureWhenShown(path, &result);
            (which == QLatin1String("copy") ? menu.copyAction() : menu.mirrorAction())->trigger();
        } else if (which == QLatin1String("role")) {
            // CH3 tuned away from its role's crossover, then offered the front left tweeter.
            dm->setTweeterFloor(0);
            dm->applySpeakerType(2, 1, 0);
            dm->setSelectedChannel(ch3);
            dm->setBandOrder(31, 3);
            dm->setBandFrequency(31, 85);
            ChnTypeCfgMenu menu(*dm, ch3);
            pictureWhenShown(path, &result);
            if (QAction* tweeter = roleAction(menu, 3))
                tweeter->trigger();
        } else if (which == QLatin1String("tweeter")) {
            dm->setTweeterFloor(0);
            dm->applySpeakerType(0, 3, 0);
            dm->setSelectedChannel(ch1);
            dm->setEqChannels({ch1});
            // The floor is raised only after the tweeter role is in place. The 200 asked for band
            // 31 below then lies under the floor of 1000, which brings up the question.
            dm->setTweeterFloor(1000);
            pictureWhenShown(path, &result);
            dm->setBandFrequency(31, 200);
        } else if (which.startsWith(QLatin1String("filters="))) {
            // File > "Import Filters…" with a list already chosen; CH1 and CH3 linked.
            dm->setSelectedChannel(ch1);
            dm->setEqChannels({ch1, ch3});
            pictureWhenShown(path, &result);
            // Drops the eight characters of "filters=", so "filters=a.txt" imports a.txt.
            formatactions::importFiltersFrom(*dm, which.mid(8));
        } else if (which == QLatin1String("protection")) {
            pictureWhenShown(path, &result);
            SpeakerProtectionBox::edit(*sys.config());
        } else {
            QTextStream(stderr) << "unknown dialog " << which << '\n';
            result = 2;
        }
        QApplication::exit(result);
    });
    return QApplication::exec();
}
