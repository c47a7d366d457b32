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

namespace {

// One reader of stdin for the whole run: a stream reads ahead, so a second one would miss the
// lines the first had already taken.
QTextStream& input()
{
    static QTextStream in(stdin);
    return in;
}

} // namespace

bool askYesNo(const QString& question)
{
    std::fputs((question + QStringLiteral(" [y/N] ")).toUtf8().constData(), stderr);
    std::fflush(stderr);
    const QString answer = input().readLine().trimmed().toLower();
    return answer == QLatin1String("y") || answer == QLatin1String("yes");
}

bool waitForEnter(const QString& prompt)
{
    std::fputs((prompt + QLatin1Char(' ')).toUtf8().constData(), stderr);
    std::fflush(stderr);
    return !input().readLine().isNull();
}

void installLogFilter(bool verbose)
{
    g_verbose = verbose;
    qInstallMessageHandler(filterLog);
}

} // namespace terminal
