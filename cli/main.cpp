// tuvo-cli: status, settings and scene backups of the processor from a shell, over the same
// link and parameter facade as the window, without any window.
#include "app/InstanceEndpoint.h"
#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/ProcessorSession.h"
#include "cli/Terminal.h"
#include "cli/TerminalDeviceUi.h"
#include "device/UCharBuffer.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>

#include <memory>

namespace {

constexpr int InstanceWaitMs = 500;

int finish(const Outcome& outcome)
{
    if (!outcome.ok() && !outcome.message.isEmpty())
        terminal::error(outcome.message);
    return outcome.code;
}

int run(const Request& request)
{
    const Command* command = findCommand(request.command);
    // A command about files alone leaves the processor, and the window, alone.
    if (command->needsProcessor && !command->needsProcessor(request)) {
        TerminalDeviceUi ui(request.assumeYes, request.verbose);
        setDeviceUi(&ui);
        const int code = finish(command->runAlone(request));
        setDeviceUi(nullptr);
        return code;
    }
    // The window listens on its endpoint for as long as it runs, and it holds the processor.
    if (instance::answers(instance::endpointPath(instance::serverName()), InstanceWaitMs)) {
        return finish(Outcome::failure(ExitWindowOpen, QStringLiteral("the tuvo window is open and holds the processor: "
                                                                      "close it, then run tuvo-cli again")));
    }
    TerminalDeviceUi ui(request.assumeYes, request.verbose);
    setDeviceUi(&ui);
    int code = ExitOk;
    {
        ProcessorSession session(request.session);
        const Command* command = findCommand(request.command);
        Outcome outcome = session.open();
        if (outcome.ok() && session.inLoader() && !command->runsOnLoader) {
            outcome = Outcome::failure(ExitFailed, QStringLiteral("The processor is waiting in its firmware loader: an earlier "
                                                                  "upgrade did not finish. Finish it with \"tuvo-cli upgrade FILE\"."));
        }
        if (outcome.ok())
            outcome = command->run(session, request);
        const Outcome closed = session.close();
        if (outcome.ok())
            outcome = closed;
        code = finish(outcome);
    }
    setDeviceUi(nullptr);
    return code;
}

} // namespace

int main(int argc, char* argv[])
{
    // Drawing a report takes Qt's painting and fonts, which need the GUI application object;
    // it never shows a window, so it runs on the offscreen platform whatever the session has.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    std::unique_ptr<QCoreApplication> application;
    if (commandDraws(arguments)) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        application = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        application = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication& app = *application;
    QCoreApplication::setApplicationName(QStringLiteral("tuvo-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TUVO_VERSION));

    Request request;
    bool done = false;
    const Outcome parsed = parseCommandLine(QCoreApplication::arguments(), &request, &done);
    if (done || !parsed.ok())
        return finish(parsed);
    terminal::installLogFilter(request.verbose);
    registerLinkMetaTypes();

    int code = ExitFailed;
    QTimer::singleShot(0, &app, [&] {
        code = run(request);
        QCoreApplication::exit(code);
    });
    app.exec();
    return code;
}
