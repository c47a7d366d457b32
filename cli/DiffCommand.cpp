// diff A B: what differs between two tunings, one line per setting, in the installer's words.
#include "cli/Commands.h"
#include "cli/Names.h"
#include "cli/ProcessorSession.h"
#include "cli/Terminal.h"
#include "cli/TuneOperand.h"
#include "model/TuneDiff.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Stops at the first operand that does not parse: b is then left as it was, and why is about a.
bool parseBoth(const Request& request, TuneOperand* a, TuneOperand* b, QString* why)
{
    return parseOperand(request.args.at(0), a, why) && parseOperand(request.args.at(1), b, why);
}

// Channel and band count from zero inside, with a negative number for a setting that has none.
// Such a channel is written as null, while the band and input keys are left out altogether.
QJsonObject toJson(const tune::Difference& d)
{
    QJsonObject entry{{QStringLiteral("setting"), d.setting},
                      {QStringLiteral("channel"), d.channel >= 0 ? QJsonValue(names::channelName(d.channel)) : QJsonValue()},
                      {QStringLiteral("from"), d.from},
                      {QStringLiteral("to"), d.to},
                      {QStringLiteral("line"), d.line}};
    // Band 11 inside is shown as 12.
    if (d.band >= 0)
        entry.insert(QStringLiteral("band"), d.band + 1);
    if (!d.input.isEmpty())
        entry.insert(QStringLiteral("input"), d.input);
    return entry;
}

// Shared by both runs. The session may be null only when neither operand needs the processor. The
// operands are parsed again because the request carries just their texts.
Outcome compare(ProcessorSession* session, const Request& request)
{
    TuneOperand operands[2];
    QString why;
    if (!parseBoth(request, &operands[0], &operands[1], &why))
        return Outcome::failure(ExitUsage, why);
    tune::Tune tunes[2];
    // Loads A before B; if A fails, B is not loaded.
    for (int i = 0; i < 2; ++i) {
        const Outcome loaded = loadOperand(operands[i], session, &tunes[i]);
        if (!loaded.ok())
            return loaded;
    }
    // Has to come before the comparison, which is made only between tunes that fit each other.
    if (!tune::compatible(tunes[0], tunes[1])) {
        return Outcome::failure(ExitInvalidFile,
                                QStringLiteral("%1 is for a model with %2 inputs and %3 outputs, %4 for one with %5 and %6: "
                                               "they cannot be compared")
                                    .arg(operands[0].label()).arg(tunes[0].inputs).arg(tunes[0].outputs)
                                    .arg(operands[1].label()).arg(tunes[1].inputs).arg(tunes[1].outputs));
    }
    const QList<tune::Difference> differences = tune::compare(tunes[0], tunes[1]);
    if (request.json) {
        QJsonArray list;
        for (const tune::Difference& d : differences)
            list.append(toJson(d));
        // Equal tunes still print an empty list, so a reader of the JSON always gets a document.
        // The trimming removes the newline that toJson puts at the end.
        terminal::out(QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Indented)).trimmed());
    } else {
        for (const tune::Difference& d : differences)
            terminal::out(d.line);
    }
    // As diff(1): 1 says "different", which is an answer, not a failure; no message.
    return differences.isEmpty() ? Outcome::success() : Outcome::failure(ExitDifferent, QString());
}

} // namespace

// Only the form of the operands is judged here; the parsed results are dropped and nothing is
// loaded.
Outcome checkDiff(const Request& request)
{
    TuneOperand a;
    TuneOperand b;
    QString why;
    if (!parseBoth(request, &a, &b, &why))
        return Outcome::failure(ExitUsage, QStringLiteral("diff: ") + why);
    return Outcome::success();
}

// One operand that needs the processor is enough. Operands that do not parse give false.
bool diffNeedsProcessor(const Request& request)
{
    TuneOperand a;
    TuneOperand b;
    QString why;
    return parseBoth(request, &a, &b, &why) && (a.needsProcessor() || b.needsProcessor());
}

Outcome runDiff(ProcessorSession& session, const Request& request)
{
    return compare(&session, request);
}

// Meant for requests where diffNeedsProcessor said false, hence the null session.
Outcome runDiffAlone(const Request& request)
{
    return compare(nullptr, request);
}
