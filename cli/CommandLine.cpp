/*
 * Turns the arguments into a Request for one command, or prints the help or the version and tells
 * the caller that nothing is left to run. The options are defined once, in a struct that serves
 * the real parse, the tool's help and each command's help. The real parse accepts every option
 * whatever the command, and the code then refuses those the command does not take, with a message
 * that says where they belong. The request is filled step by step, the first failure ends the
 * work, and the command's own check runs last, on the finished request. A separate scan of the raw
 * arguments finds out, without the parser, whether the command is the report.
 */
#include "cli/CommandLine.h"

#include "cli/Commands.h"
#include "cli/Names.h"
#include "cli/Terminal.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace {

// Matches the command's name, not a flag in the table, so renaming the command there needs the
// same change here. The command must not be null; callers test that first. The same holds for the
// four tests that follow.
bool takesReportOptions(const Command* command)
{
    return qstrcmp(command->name, "report") == 0;
}

bool takesFormat(const Command* command)
{
    return qstrcmp(command->name, "export-filters") == 0 || qstrcmp(command->name, "export-sweep") == 0;
}

// autoeq gets its own test because it shares only --from and --to with the commands that have
// takesRange, and has options of its own besides.
bool isAutoEq(const Command* command)
{
    return qstrcmp(command->name, "autoeq") == 0;
}

bool takesCalibration(const Command* command)
{
    return isAutoEq(command) || qstrcmp(command->name, "export-sweep") == 0;
}

bool takesImportOptions(const Command* command)
{
    return qstrcmp(command->name, "import-filters") == 0;
}

// The commands an option applies to, for its usage message.
QString commandsTaking(bool Command::*flag)
{
    QStringList names;
    // The command table ends with an entry whose name is null, which stops the loop.
    for (const Command* c = commands(); c->name; ++c) {
        // The caller chooses the flag by member pointer: commandsTaking(&Command::takesYes) lists
        // the commands that accept --yes.
        if (c->*flag)
            names << QLatin1String(c->name);
    }
    return names.join(QStringLiteral(", "));
}

// Each member is used twice: to register the option with a parser, and later as the key to ask
// that parser for it. An option's spelling therefore stands in one place.
struct Options {
    // An ordinary option, not the parser's built-in help, because the text to print depends on the
    // command and is chosen after parsing.
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help (after a command: the command's).")};
    QCommandLineOption version{QStringLiteral("version"), QStringLiteral("Show the version.")};
    QCommandLineOption demo{QStringLiteral("demo"), QStringLiteral("Use the virtual processor instead of the one on USB.")};
    QCommandLineOption model{QStringLiteral("model"),
                             QStringLiteral("The model that must be connected (%1); with --demo the one the virtual "
                                            "processor plays (MTQ-7B unless given).")
                                 .arg(names::modelNames().join(QStringLiteral(", "))),
                             QStringLiteral("NAME")};
    QCommandLineOption demoState{QStringLiteral("demo-state"),
                                 QStringLiteral("With --demo: keep the virtual processor in FILE between runs (read at "
                                                "start when it exists, written at the end)."),
                                 QStringLiteral("FILE")};
    QCommandLineOption yes{{QStringLiteral("y"), QStringLiteral("yes")},
                           QStringLiteral("Answer yes to the question (restore, import-filters, upgrade, reset).")};
    QCommandLineOption json{QStringLiteral("json"), QStringLiteral("Print the result as JSON (status, diff, response).")};
    // No option here carries a default value: value() gives an empty string when one is left out,
    // and the code that uses it decides what that means.
    QCommandLineOption from{QStringLiteral("from"),
                            QStringLiteral("Lowest frequency (response: 20 unless given; autoeq: the channel's high-pass)."),
                            QStringLiteral("HZ")};
    QCommandLineOption to{QStringLiteral("to"),
                          QStringLiteral("Highest frequency (response: 20000 unless given; autoeq: the channel's low-pass)."),
                          QStringLiteral("HZ")};
    QCommandLineOption points{QStringLiteral("points"),
                              QStringLiteral("How many log-spaced frequencies (response; 200 unless given)."),
                              QStringLiteral("N")};
    QCommandLineOption sum{QStringLiteral("sum"),
                           QStringLiteral("The acoustic sum of these channels instead of one (response)."),
                           QStringLiteral("CH1,CH3")};
    QCommandLineOption quiet{{QStringLiteral("q"), QStringLiteral("quiet")}, QStringLiteral("No progress lines.")};
    QCommandLineOption verbose{QStringLiteral("verbose"), QStringLiteral("Show the link's log and notices on stderr.")};
    QCommandLineOption scene{QStringLiteral("scene"), QStringLiteral("Report the stored position N (1-10) (report)."),
                             QStringLiteral("N")};
    QCommandLineOption file{QStringLiteral("file"), QStringLiteral("Report the scene file F; no processor needed (report)."),
                            QStringLiteral("F")};
    QCommandLineOption format{QStringLiteral("format"),
                              QStringLiteral("The file's form: rew or apo (export-filters), txt or frd (export-sweep)."),
                              QStringLiteral("FORM")};
    QCommandLineOption crossovers{QStringLiteral("crossovers"),
                                  QStringLiteral("Take the list's high- and low-pass as the channel's crossover (import-filters).")};
    QCommandLineOption preamp{QStringLiteral("preamp"),
                              QStringLiteral("Add the list's preamp to the channel's output gain (import-filters).")};
    QCommandLineOption target{QStringLiteral("target"), QStringLiteral("flat, car or a house-curve FILE (autoeq; flat unless given)."),
                              QStringLiteral("TARGET")};
    QCommandLineOption positions{QStringLiteral("positions"),
                                 QStringLiteral("Microphone positions to average, 1 to 8 (autoeq; 1 unless given)."),
                                 QStringLiteral("N")};
    QCommandLineOption maxBoost{QStringLiteral("max-boost"), QStringLiteral("The largest boost in dB (autoeq; 6 unless given)."),
                                QStringLiteral("DB")};
    QCommandLineOption apply{QStringLiteral("apply"), QStringLiteral("Write the fitted bands and measure again (autoeq).")};
    QCommandLineOption calibration{QStringLiteral("calibration"),
                                   QStringLiteral("The microphone calibration FILE, or none (export-sweep, autoeq; the "
                                                  "window's unless given)."),
                                   QStringLiteral("FILE")};
    // Test hooks for the virtual processor, left out of the help.
    QCommandLineOption demoModel{QStringLiteral("demo-model"), QString(), QStringLiteral("NAME|WORD")};
    QCommandLineOption demoFault{QStringLiteral("demo-fault"), QString(), QStringLiteral("KIND")};
    QCommandLineOption demoLatency{QStringLiteral("demo-latency"), QString(), QStringLiteral("MICROSECONDS")};

    // The hidden flag has no place in the constructor calls above, so it is set once the members
    // exist. A hidden option is still parsed like the others.
    Options()
    {
        demoModel.setFlags(QCommandLineOption::HiddenFromHelp);
        demoFault.setFlags(QCommandLineOption::HiddenFromHelp);
        demoLatency.setFlags(QCommandLineOption::HiddenFromHelp);
    }

    // A null command registers everything, for the tool's help and for the real parse; a command
    // limits the set to what its help should show. The real parse needs the full set: otherwise a
    // misplaced option would be reported as unknown, not as belonging to another command. A new
    // option has to be added here and, if it is limited to some commands, refused in
    // parseCommandLine.
    void addTo(QCommandLineParser& parser, const Command* command) const
    {
        parser.addOption(help);
        if (!command)
            parser.addOption(version);
        parser.addOption(demo);
        parser.addOption(model);
        parser.addOption(demoState);
        if (!command || command->takesYes)
            parser.addOption(yes);
        if (!command || command->takesJson)
            parser.addOption(json);
        // The range options come in two halves: autoeq gets --from and --to, while --points and
        // --sum below need takesRange.
        if (!command || command->takesRange || isAutoEq(command)) {
            parser.addOption(from);
            parser.addOption(to);
        }
        if (!command || command->takesRange) {
            parser.addOption(points);
            parser.addOption(sum);
        }
        if (!command || isAutoEq(command)) {
            parser.addOption(target);
            parser.addOption(positions);
            parser.addOption(maxBoost);
            parser.addOption(apply);
        }
        if (!command || takesCalibration(command))
            parser.addOption(calibration);
        parser.addOption(quiet);
        parser.addOption(verbose);
        if (!command || takesReportOptions(command)) {
            parser.addOption(scene);
            parser.addOption(file);
        }
        if (!command || takesFormat(command))
            parser.addOption(format);
        if (!command || takesImportOptions(command)) {
            parser.addOption(crossovers);
            parser.addOption(preamp);
        }
        // Registered for every command, since hiding concerns only the help text.
        parser.addOption(demoModel);
        parser.addOption(demoFault);
        parser.addOption(demoLatency);
    }
};

// The parser writes the usage line and the options; the list of commands and the exit codes are
// appended by hand, as it knows nothing of either.
QString toolHelp(const Options& options)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Scripting and backups for the tuvo DSP processor, over the same USB link as the window.\n"
                       "It refuses to run while the tuvo window is open."));
    options.addTo(parser, nullptr);
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("One of the commands below."),
                                 QStringLiteral("command [arguments]"));
    QString text = parser.helpText();
    text += QStringLiteral("\nCommands:\n");
    // The width of -22 pads on the right, so a name with synopsis of 8 characters gets 14 blanks
    // and the summaries line up. A longer one is not cut; it pushes its summary to the right.
    for (const Command* c = commands(); c->name; ++c)
        text += QStringLiteral("  %1 %2\n").arg(QLatin1String(c->name) + QLatin1Char(' ') + QLatin1String(c->synopsis), -22).arg(QLatin1String(c->summary));
    // The codes are plain text here, so a change to the Exit values has to be repeated in it.
    text += QStringLiteral("\n\"tuvo-cli COMMAND --help\" shows a command's help.\n"
                           "Exit codes: 0 done, 1 failed, 2 usage, 3 no processor, 4 wrong model, 5 invalid file,\n"
                           "6 transfer failed, 7 the window is open, 8 declined.\n");
    return text;
}

// What each argument of the usage lines stands for.
QString argumentHelp(const QString& arg)
{
    // Static, so the list is built at the first call only. The keys are the words of the synopses
    // exactly as written there.
    static const QList<QPair<QString, QString>> kArguments = {
        {QStringLiteral("DIR"), QStringLiteral("Folder of the scene files.")},
        {QStringLiteral("N"), QStringLiteral("Scene position, 1 to 10.")},
        {QStringLiteral("FILE"), QStringLiteral("The file read or written; for upgrade, the firmware image.")},
        {QStringLiteral("WHAT"), QStringLiteral("source, volume or input-volume.")},
        {QStringLiteral("VALUE"), QStringLiteral("A source name or a percentage.")},
        {QStringLiteral("CHn"), QStringLiteral("Output channel, CH1 to the model's last.")},
        {QStringLiteral("on|off"), QStringLiteral("on mutes the channel, off switches it on again.")},
        {QStringLiteral("A"), QStringLiteral("A scene file, scene:N (a stored position) or live.")},
        {QStringLiteral("B"), QStringLiteral("The same, compared with A.")},
        {QStringLiteral("FILE.pdf"), QStringLiteral("The report to write (replaced when it exists).")},
    };
    // The whole word must match, so FILE.pdf finds its own entry and not that of FILE. A word
    // without an entry gets an empty description.
    for (const auto& [name, help] : kArguments) {
        if (name == arg)
            return help;
    }
    return QString();
}

QString commandHelp(const Options& options, const Command* command)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QLatin1String(command->summary) + QLatin1Char('\n') + QLatin1String(command->details));
    options.addTo(parser, command);
    // The command's name is registered as the first positional argument so that the usage line
    // shows it before its own arguments.
    parser.addPositionalArgument(QLatin1String(command->name), QStringLiteral("The command."), QLatin1String(command->name));
    // Each word of the synopsis is one argument: "CHn on|off" gives CHn and on|off, the bar not
    // being a separator. Empty parts are skipped, so an empty synopsis adds no argument.
    const QStringList args = QString::fromLatin1(command->synopsis).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& arg : args)
        parser.addPositionalArgument(arg, argumentHelp(arg), arg);
    return parser.helpText();
}

} // namespace

// Finds the command as the first word that is neither an option nor an option's value. For
// "tuvo-cli --demo --model X report" it passes over --demo, then over --model together with X, and
// stops at report with true.
bool commandDraws(const QStringList& arguments)
{
    const Options options;
    QStringList valued;
    // These must be all the options that take a value. If one were left out, its value would be
    // read as the command.
    for (const QCommandLineOption* o : {&options.model, &options.demoState, &options.demoModel, &options.demoFault,
                                        &options.demoLatency, &options.from, &options.to, &options.points,
                                        &options.sum, &options.scene, &options.file, &options.format,
                                        &options.target, &options.positions, &options.maxBoost, &options.calibration}) {
        // names() gives the names without dashes: a single letter gets one, a longer name two.
        for (const QString& name : o->names())
            valued << (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
    }
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments.at(i);
        // Skips the value as well. The form --model=X is not in the list and falls to the dash
        // test below, which skips one word; that is right, since the value is part of it.
        if (valued.contains(arg)) {
            ++i;
            continue;
        }
        if (arg.startsWith(QLatin1Char('-')))
            continue;
        // The first such word decides, whatever follows. An unknown command gives null and so
        // false.
        const Command* command = findCommand(arg);
        return command && takesReportOptions(command);
    }
    return false;
}

// Sets *done only when the help or the version was printed; the caller then has a success but no
// command to run. After a failure *done is false and the request may be partly filled, so it must
// not be used.
Outcome parseCommandLine(const QStringList& arguments, Request* request, bool* done)
{
    *done = false;
    const Options options;
    QCommandLineParser parser;
    options.addTo(parser, nullptr);
    // parse() only reports an error, where process() would print it and end the program. So a bad
    // option becomes an outcome with the usage exit code.
    if (!parser.parse(arguments))
        return Outcome::failure(ExitUsage, parser.errorText() + QStringLiteral(" (see tuvo-cli --help)"));

    // Options may stand before or after the command. The first positional word is the command and
    // the rest are its arguments.
    const QStringList positional = parser.positionalArguments();
    // Null stands for both no command and an unknown one. They are told apart only after --version
    // and --help, which have to work without a command.
    const Command* command = positional.isEmpty() ? nullptr : findCommand(positional.first());
    if (parser.isSet(options.version)) {
        terminal::out(QStringLiteral("tuvo-cli %1").arg(QCoreApplication::applicationVersion()));
        *done = true;
        return Outcome::success();
    }
    // With a word that is no command, --help shows the tool's help, which lists the commands.
    if (parser.isSet(options.help)) {
        terminal::out(command ? commandHelp(options, command) : toolHelp(options));
        *done = true;
        return Outcome::success();
    }
    if (positional.isEmpty())
        return Outcome::failure(ExitUsage, QStringLiteral("no command given (see tuvo-cli --help)"));
    if (!command)
        return Outcome::failure(ExitUsage, QStringLiteral("unknown command \"%1\" (see tuvo-cli --help)").arg(positional.first()));

    request->command = QLatin1String(command->name);
    request->args = positional.mid(1);
    // A negative argCount switches this test off and leaves the number of arguments to the
    // command.
    if (command->argCount >= 0 && request->args.size() != command->argCount)
        return Outcome::failure(ExitUsage, QStringLiteral("usage: tuvo-cli %1 %2 (see tuvo-cli %1 --help)")
                                               .arg(QLatin1String(command->name), QLatin1String(command->synopsis)));
    if (parser.isSet(options.json) && !command->takesJson)
        return Outcome::failure(ExitUsage, QStringLiteral("--json applies to %1 only").arg(commandsTaking(&Command::takesJson)));
    // autoeq may use --from and --to but not the other two. "autoeq CH1 --from 50" passes because
    // autoEqRange is true; adding --points makes it false, and the message then names just
    // --points and --sum.
    const bool rangeGiven = parser.isSet(options.from) || parser.isSet(options.to) || parser.isSet(options.points)
        || parser.isSet(options.sum);
    const bool autoEqRange = isAutoEq(command) && !parser.isSet(options.points) && !parser.isSet(options.sum);
    if (rangeGiven && !command->takesRange && !autoEqRange)
        return Outcome::failure(ExitUsage, isAutoEq(command) ? QStringLiteral("--points and --sum apply to response only")
                                                             : QStringLiteral("--from, --to, --points and --sum apply to response only"));
    if (isAutoEq(command) && rangeGiven) {
        // The response command's range parser also reads the two frequencies for autoeq; points
        // and sum go in as not given.
        const Outcome range = parseResponseRange(parser.isSet(options.from) ? parser.value(options.from) : QString(),
                                                 parser.isSet(options.to) ? parser.value(options.to) : QString(),
                                                 QString(), false, QString(), &request->range);
        if (!range.ok())
            return range;
        // An end that was not given is set to 0, whatever the range holds for it, because
        // runAutoEq then keeps the channel's own limit. With --from 50 alone, eqFrom is 50 and
        // eqTo is 0.
        request->eqFrom = parser.isSet(options.from) ? request->range.from : 0.0;
        request->eqTo = parser.isSet(options.to) ? request->range.to : 0.0;
    }
    const bool autoEqGiven = parser.isSet(options.target) || parser.isSet(options.positions) || parser.isSet(options.maxBoost)
        || parser.isSet(options.apply);
    if (autoEqGiven && !isAutoEq(command))
        return Outcome::failure(ExitUsage, QStringLiteral("--target, --positions, --max-boost and --apply apply to autoeq only"));
    // Assigned only when given, so the request's own default stays otherwise. The positions and
    // the boost below follow the same rule.
    if (parser.isSet(options.target))
        request->target = parser.value(options.target);
    if (parser.isSet(options.positions)) {
        bool isNumber = false;
        // toInt fails on text such as "2.5" or "two". The limits are not tested here but in
        // checkAutoEq.
        request->positions = parser.value(options.positions).toInt(&isNumber);
        if (!isNumber)
            return Outcome::failure(ExitUsage, QStringLiteral("--positions: not a number"));
    }
    if (parser.isSet(options.maxBoost)) {
        bool isNumber = false;
        request->maxBoost = parser.value(options.maxBoost).toDouble(&isNumber);
        if (!isNumber)
            return Outcome::failure(ExitUsage, QStringLiteral("--max-boost: not a number of dB"));
    }
    request->apply = parser.isSet(options.apply);
    if (parser.isSet(options.calibration) && !takesCalibration(command))
        return Outcome::failure(ExitUsage, QStringLiteral("--calibration applies to export-sweep and autoeq only"));
    // Empty when the option was not given; the word none is passed on as it stands, for the
    // command to interpret.
    request->calibration = parser.value(options.calibration);
    if (command->takesRange) {
        // Options left out go in as empty strings. For --sum a flag goes along with the text, so
        // an empty list can be told from no list.
        const Outcome range = parseResponseRange(parser.isSet(options.from) ? parser.value(options.from) : QString(),
                                                 parser.isSet(options.to) ? parser.value(options.to) : QString(),
                                                 parser.isSet(options.points) ? parser.value(options.points) : QString(),
                                                 parser.isSet(options.sum), parser.value(options.sum), &request->range);
        if (!range.ok())
            return range;
    }
    if (parser.isSet(options.yes) && !command->takesYes)
        return Outcome::failure(ExitUsage, QStringLiteral("--yes applies to %1 only").arg(commandsTaking(&Command::takesYes)));
    if ((parser.isSet(options.scene) || parser.isSet(options.file)) && !takesReportOptions(command))
        return Outcome::failure(ExitUsage, QStringLiteral("--scene and --file apply to report only"));
    // The two name different sources for one report, a stored position and a file, so neither
    // could take precedence without surprise.
    if (parser.isSet(options.scene) && parser.isSet(options.file))
        return Outcome::failure(ExitUsage, QStringLiteral("report: --scene and --file cannot be combined"));
    if (parser.isSet(options.scene)) {
        // A negative result stands for text that is no position, and the message quotes what was
        // typed.
        request->reportScene = positionArgument(parser.value(options.scene));
        if (request->reportScene < 0)
            return Outcome::failure(ExitUsage, QStringLiteral("--scene: \"%1\" is no position (1 to 10)").arg(parser.value(options.scene)));
    }
    request->reportFile = parser.value(options.file);
    if (parser.isSet(options.format) && !takesFormat(command))
        return Outcome::failure(ExitUsage, QStringLiteral("--format applies to export-filters and export-sweep only"));
    if ((parser.isSet(options.crossovers) || parser.isSet(options.preamp)) && !takesImportOptions(command))
        return Outcome::failure(ExitUsage, QStringLiteral("--crossovers and --preamp apply to import-filters only"));
    // Passed on unread: a form that does not suit the command is not noticed at this point.
    request->format = parser.value(options.format);
    request->crossovers = parser.isSet(options.crossovers);
    request->preamp = parser.isSet(options.preamp);

    request->json = parser.isSet(options.json);
    request->assumeYes = parser.isSet(options.yes);
    request->verbose = parser.isSet(options.verbose);
    // A reference, so the assignments below go straight into the request.
    SessionOptions& session = request->session;
    session.demo = parser.isSet(options.demo);
    session.quiet = parser.isSet(options.quiet);
    if (parser.isSet(options.model)) {
        // Without --model the field keeps its default. A negative type means an unknown name, and
        // the message lists the known ones.
        session.modelType = names::modelType(parser.value(options.model));
        if (session.modelType < 0)
            return Outcome::failure(ExitUsage, QStringLiteral("--model: unknown model \"%1\" (one of %2)")
                                                   .arg(parser.value(options.model), names::modelNames().join(QStringLiteral(", "))));
    }
    // All four options act on the virtual processor alone, so each of them needs --demo. The
    // message names the one that the help shows.
    const bool demoOnly = parser.isSet(options.demoState) || parser.isSet(options.demoModel)
        || parser.isSet(options.demoFault) || parser.isSet(options.demoLatency);
    if (demoOnly && !session.demo)
        return Outcome::failure(ExitUsage, QStringLiteral("--demo-state needs --demo"));
    session.demoState = parser.value(options.demoState);
    session.demoModel = parser.value(options.demoModel);
    session.demoFault = parser.value(options.demoFault);
    if (parser.isSet(options.demoLatency)) {
        bool isNumber = false;
        // Zero is allowed and means no delay. Negative numbers, and those too large for an int,
        // for which toInt fails, are refused.
        session.demoLatencyUs = parser.value(options.demoLatency).toInt(&isNumber);
        if (!isNumber || session.demoLatencyUs < 0)
            return Outcome::failure(ExitUsage, QStringLiteral("--demo-latency: not a number of microseconds"));
    }
    // Has to stay last: a check such as checkAutoEq reads the arguments, positions and boost
    // filled in above. It gets no session, so a bad request is refused before a processor is
    // involved.
    return command->check(*request);
}
