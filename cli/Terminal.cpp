#include "cli/Terminal.h"

#include <QTextStream>

#include <cstdio>

#ifdef Q_OS_UNIX
#include <unistd.h>
#else
#include <io.h>
#define isatty _isatty
#define fileno _fileno
#endif

namespace {

bool g_verbose = false;

void filterLog(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (!g_verbose && type != QtFatalMsg)
        return;
    std::fprintf(stderr, "%s\n", qPrintable(text));
    std::fflush(stderr);
}

} // namespace

namespace terminal {

bool stderrIsTerminal()
{
    return isatty(fileno(stderr));
}

void out(const QString& line)
{
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void err(const QString& line)
{
    // One write with its newline: the link's log (--verbose) writes to stderr from its own
    // thread, and a line cut in two would mix with it.
    std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stderr);
    std::fflush(stderr);
}

void error(const QString& message)
{
    err(QStringLiteral("tuvo-cli: ") + message);
}

bool askYesNo(const QString& question)
{
    std::fputs((question + QStringLiteral(" [y/N] ")).toUtf8().constData(), stderr);
    std::fflush(stderr);
    QTextStream in(stdin);
    const QString answer = in.readLine().trimmed().toLower();
    return answer == QLatin1String("y") || answer == QLatin1String("yes");
}

void installLogFilter(bool verbose)
{
    g_verbose = verbose;
    qInstallMessageHandler(filterLog);
}

} // namespace terminal
