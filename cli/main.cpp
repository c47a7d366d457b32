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
#include <QTimer>

namespace {

constexpr int InstanceWaitMs = 500;

int finish(const Outcome& outcome)
{
    if (!outcome.ok())
        terminal::error(outcome.message);
    return outcome.code;
}

int run(const Request& request)
{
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
    QCoreApplication app(argc, argv);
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
