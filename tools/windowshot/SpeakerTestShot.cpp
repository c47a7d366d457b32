/*
 * Runs the speaker test on either a panel of its own or the one on the measurement page, and
 * pictures the outcome. Any scripted distances go to the virtual processor first, then timers open
 * the page if needed, press Start and, once the test has had time to finish, take the picture. For
 * the question, one more timer is armed before Apply is pressed, because the dialog holds up that
 * click. The timers set the exit code that the event loop returns.
 */
#include "SpeakerTestShot.h"

#include "UpgradeShot.h"

#include "app/SysManager.h"
#include "model/DataManager.h"
#include "ui/MainPanel.h"
#include "ui/MainWindow.h"
#include "ui/TitleBar.h"
#include "ui/WndTitleBar.h"
#include "ui/measure/RATInfoPage.h"
#include "ui/measure/SpeakerTestBox.h"
#include "ui/measure/SpeakerTestPanel.h"
#include "vproc/DemoMode.h"
#include "vproc/VirtualHidBackend.h"
#include "widgets/Dialog.h"
#include "widgets/UiScale.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTextStream>
#include <QTimer>

#include <array>

namespace {

void scriptDistances(const QString& list)
{
    // Without a virtual backend or a list the processor's own readings stay in force.
    VirtualHidBackend* backend = demo::backend();
    const QStringList parts = list.split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (!backend || parts.isEmpty())
        return;
    std::array<float, MeasureScript::Speakers> distances{};
    std::array<float, MeasureScript::Speakers> phases{};
    for (int c = 0; c < parts.size() && c < MeasureScript::Speakers; ++c) {
        // Text that is not a number reads as 0, so it counts as no speaker, as do channels the
        // list leaves out. "3.1,0,2.4" gives the phases -0.4, 0 and 0.4.
        distances[size_t(c)] = parts.at(c).toFloat();
        // Every third speaker plays inverted; 0 m is no speaker.
        phases[size_t(c)] = distances[size_t(c)] > 0.0f ? (c % 3 == 2 ? 0.4f : -0.4f) : 0.0f;
    }
    backend->withProcessor([&](VirtualProcessor& p) { p.measureScript().setSpeakerReadings(distances, phases); });
}

bool save(const QPixmap& picture, const QString& path)
{
    const bool ok = picture.save(path);
    QTextStream(ok ? stdout : stderr) << (ok ? "wrote " : "cannot write ") << path << '\n';
    return ok;
}

// The question over the panel it came from, as the user sees both.
bool saveWithQuestion(SpeakerTestPanel* panel, Dialog* dialog, const QString& path)
{
    const QPixmap under = panel->grab();
    const QPixmap over = dialog->grab();
    // Wide enough for the broader of the two, with a 12 pixel gap between them. A 400 pixel
    // question under a 1000 pixel panel is drawn from x = 300.
    QPixmap both(qMax(under.width(), over.width()), under.height() + over.height() + 12);
    both.fill(Qt::black);
    QPainter p(&both);
    p.drawPixmap(0, 0, under);
    p.drawPixmap((both.width() - over.width()) / 2, under.height() + 12, over);
    p.end();
    return save(both, path);
}

SpeakerTestPanel* panelOnPage(const SysManager& sys)
{
    RATInfoPage* page = sys.window() ? sys.window()->content()->measurePage() : nullptr;
    return page ? page->findChild<SpeakerTestPanel*>() : nullptr;
}

} // namespace

int speakerTestShot(SysManager& sys, const QString& step, const QString& distances, const QString& path)
{
    MainWindow* window = sys.window();
    // "page-apply" sets both flags, "page" only the first, "apply" only the second and "panel"
    // neither.
    const bool onPage = step.startsWith(QLatin1String("page"));
    const bool question = step.endsWith(QLatin1String("apply"));
    if (!question && step != QLatin1String("panel") && step != QLatin1String("page")) {
        QTextStream(stderr) << "unknown step " << step << '\n';
        return 2;
    }
    scriptDistances(distances);
    SpeakerTestPanel* alone = nullptr;
    if (onPage) {
        QTimer::singleShot(700, window, [window] {
            const auto* pages = window->titleBar()->pageBar()->findChild<QButtonGroup*>();
            if (QAbstractButton* rta = pages ? pages->button(pages::Rta) : nullptr)
                rta->click();
        });
    } else {
        alone = new SpeakerTestPanel(*sys.data());
        alone->setAttribute(Qt::WA_DeleteOnClose);
        alone->resize(UiScale::w(1065), UiScale::h(218));
        alone->resizeContents();
        alone->show();
    }
    // The page's panel is looked up at each use, since the page is opened only later by the timer
    // above.
    auto panel = [&sys, onPage, alone] { return onPage ? panelOnPage(sys) : alone; };
    // Start as the user presses it; the test runs inside the click.
    QTimer::singleShot(1200, window, [panel] {
        if (SpeakerTestPanel* p = panel())
            p->testBox()->startButton()->click();
        else
            QApplication::exit(1);
    });
    // After the closing notice has gone.
    QTimer::singleShot(4500, window, [=] {
        SpeakerTestPanel* p = panel();
        if (!question) {
            // The page is read from the screen with the whole window, while the lone panel is
            // grabbed as a widget.
            QApplication::exit((onPage ? savePicture(path) : save(p->grab(), path)) ? 0 : 1);
            return;
        }
        // Armed ahead of the click on Apply, so that it can fire while the question is open inside
        // that click.
        QTimer::singleShot(500, window, [=] {
            auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            const bool ok = dialog && (onPage ? savePicture(path) : saveWithQuestion(p, dialog, path));
            // Closes the question so that the click can return and the event loop can end.
            if (dialog)
                dialog->done(1);
            QApplication::exit(ok ? 0 : 1);
        });
        p->testBox()->applyButton()->click();
    });
    return QApplication::exec();
}
