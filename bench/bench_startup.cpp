// How quickly the tool shows itself, and how much memory it holds once every page is built.
//
// Each run is a fresh process (this program started again with --run): the time from the
// process's start (as the kernel records it) to the model panel's first paint, from the choice
// of a model to the main window's first paint in demo mode, and the resident memory after the
// configuration is loaded and the home, input and measurement pages have been shown. As a
// baseline, the same kind of process paints one empty window (--bare), so the figures can be
// read as ratios on a noisy machine.
//   cmake --build build --target bench_startup && build/bench/bench_startup [runs]

#include "app/DevManager.h"
#include "app/SelectDevPanel.h"
#include "app/SysManager.h"
#include "device/DSPDevice.h"
#include "ui/MainWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <ctime>
#include <unistd.h>

namespace {

// Milliseconds since this process was started, from the kernel's start time of the process
// (clock ticks since boot) and the boot-time clock.
double msSinceProcessStart()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // Fields after the command name, which is in parentheses and may hold blanks.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 20)
        return -1;
    const double startTicks = fields.at(19).toDouble(); // field 22 of the whole line
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double nowMs = now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
    return nowMs - startTicks * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

double residentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return -1;
}

// Calls back once, at the first paint of the widget it watches.
class FirstPaint : public QObject
{
public:
    FirstPaint(QWidget* widget, std::function<void()> then)
        : m_then(std::move(then))
    {
        widget->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && m_then) {
            watched->removeEventFilter(this);
            auto then = std::move(m_then);
            m_then = nullptr;
            QTimer::singleShot(0, this, then);
        }
        return false;
    }

private:
    std::function<void()> m_then;
};

// When the bench picks a model, after the panel's first paint.
constexpr int kChoiceAfterMs = 500;

int runBare(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(1198, 750);
    FirstPaint painted(&window, [] {
        QTextStream(stdout) << "panel " << msSinceProcessStart() << '\n';
        QTextStream(stdout) << "rss " << residentMb() << '\n';
        QCoreApplication::exit(0);
    });
    window.show();
    return app.exec();
}

int runTool(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QTextStream out(stdout);
    auto* sys = new SysManager(&app);
    SelectDevPanel* panel = SelectDevPanel::instance();
    if (!panel)
        return 1;
    QElapsedTimer sinceChoice;
    std::unique_ptr<FirstPaint> mainPainted;
    std::function<void()> choose = [&] {
        // The choice, as a press on the 8-output model's picture makes it: the main window
        // is built and shown, then the panel goes.
        sinceChoice.start();
        sys->devices().setDevType(1);
        out << "built " << sinceChoice.nsecsElapsed() / 1e6 << '\n';
        panel->hide();
        panel->deleteLater();
        MainWindow* window = sys->window();
        mainPainted = std::make_unique<FirstPaint>(window, [&, window] {
            out << "main " << sinceChoice.nsecsElapsed() / 1e6 << '\n';
            // Every page once, after the configuration has arrived.
            auto showPages = [window, &out] {
                for (const char* page : {"Input", "Rta", "Home"}) {
                    if (auto* button = window->findChild<QAbstractButton*>(QLatin1String(page)))
                        button->click();
                    QCoreApplication::processEvents();
                }
                out << "rss " << residentMb() << '\n';
                QCoreApplication::exit(0);
            };
            // The load starts a moment after the window shows, never before it paints.
            QObject::connect(DSPDevice::instance(), &DSPDevice::dspParaLoaded, window, showPages);
        });
    };
    FirstPaint panelPainted(panel, [&] {
        out << "panel " << msSinceProcessStart() << '\n';
        // Nobody picks a model within half a second of seeing the panel; what the tool does
        // while the panel waits is not part of the time after the choice.
        QTimer::singleShot(kChoiceAfterMs, &app, choose);
    });
    QTimer::singleShot(30000, &app, [] { QCoreApplication::exit(2); });
    return app.exec();
}

double median(QList<double> values)
{
    if (values.isEmpty())
        return -1;
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// One fresh process per run; its figures by name.
QHash<QString, double> runFresh(const QString& mode)
{
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TUVO_DEMO"), QStringLiteral("1"));
    run.setProcessEnvironment(env);
    run.start(QCoreApplication::applicationFilePath(), {mode});
    run.waitForFinished(40000);
    QHash<QString, double> figures;
    for (const QByteArray& line : run.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.trimmed().split(' ');
        if (parts.size() == 2)
            figures.insert(QString::fromLatin1(parts.at(0)), parts.at(1).toDouble());
    }
    return figures;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc > 1 && qstrcmp(argv[1], "--bare") == 0)
        return runBare(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "--run") == 0)
        return runTool(argc, argv);

    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? qMax(1, atoi(argv[1])) : 5;
    QList<double> bare, bareRss, panel, mainWindow, rss, built;
    for (int i = 0; i < runs; ++i) {
        // Alternating, so a busy moment of the machine falls on both.
        const QHash<QString, double> empty = runFresh(QStringLiteral("--bare"));
        bare << empty.value(QStringLiteral("panel"), -1);
        bareRss << empty.value(QStringLiteral("rss"), -1);
        const QHash<QString, double> tool = runFresh(QStringLiteral("--run"));
        panel << tool.value(QStringLiteral("panel"), -1);
        mainWindow << tool.value(QStringLiteral("main"), -1);
        built << tool.value(QStringLiteral("built"), -1);
        rss << tool.value(QStringLiteral("rss"), -1);
    }
    QTextStream out(stdout);
    out << "runs: " << runs << " (medians; a fresh process each)\n";
    out << "empty window, process start to first paint: " << median(bare) << " ms (baseline)\n";
    out << "model panel, process start to first paint:  " << median(panel) << " ms ("
        << median(panel) / median(bare) << " x baseline; goal 300 ms)\n";
    out << "main window, choice to first paint (demo):  " << median(mainWindow) << " ms ("
        << median(mainWindow) / median(bare) << " x baseline; goal 150 ms)\n";
    out << "  of which building the window:            " << median(built) << " ms\n";
    out << "resident memory, every page built:           " << median(rss) << " MB (goal 60 MB; "
        << median(bareRss) << " MB for the empty window)\n";
    return 0;
}
