#include "SpeakerTestShot.h"

#include "model/DataManager.h"
#include "ui/measure/DelayProposalBox.h"
#include "ui/measure/SpeakerTestBox.h"
#include "ui/measure/SpeakerTestPanel.h"
#include "vproc/DemoMode.h"
#include "vproc/VirtualHidBackend.h"
#include "widgets/Dialog.h"
#include "widgets/UiScale.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTextStream>
#include <QTimer>

#include <array>

namespace {

void scriptDistances(const QString& list)
{
    VirtualHidBackend* backend = demo::backend();
    const QStringList parts = list.split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (!backend || parts.isEmpty())
        return;
    std::array<float, MeasureScript::Speakers> distances{};
    std::array<float, MeasureScript::Speakers> phases{};
    for (int c = 0; c < parts.size() && c < MeasureScript::Speakers; ++c) {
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

} // namespace

int speakerTestShot(const QString& step, const QString& distances, const QString& path)
{
    scriptDistances(distances);
    auto* panel = new SpeakerTestPanel;
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->resize(UiScale::w(1065), UiScale::h(218));
    panel->resizeContents();
    panel->show();
    // Start as the user presses it; the test runs inside the click.
    QTimer::singleShot(300, panel, [panel] { panel->testBox()->startButton()->click(); });
    // After the closing notice has gone.
    QTimer::singleShot(3500, panel, [=] {
        if (step == QLatin1String("apply")) {
            QTimer::singleShot(500, panel, [=] {
                auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
                if (!dialog) {
                    QApplication::exit(1);
                    return;
                }
                // The question over the panel it came from, as the user sees both.
                const QPixmap under = panel->grab();
                const QPixmap over = dialog->grab();
                QPixmap both(qMax(under.width(), over.width()), under.height() + over.height() + 12);
                both.fill(Qt::black);
                QPainter p(&both);
                p.drawPixmap(0, 0, under);
                p.drawPixmap((both.width() - over.width()) / 2, under.height() + 12, over);
                p.end();
                const bool ok = save(both, path);
                dialog->done(1);
                QApplication::exit(ok ? 0 : 1);
            });
            panel->testBox()->applyButton()->click();
            return;
        }
        QApplication::exit(save(panel->grab(), path) ? 0 : 1);
    });
    return QApplication::exec();
}
