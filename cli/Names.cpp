/*
 * Translates between the words typed or printed by the tool and the numbers the program works
 * with. Lookups ignore case and answer -1 when nothing fits, so callers must test the sign before
 * using a result as an index.
 */
#include "cli/Names.h"

#include "device/ProcessorModels.h"

namespace {

// The position in this array is the source code, so a changed order changes what the names mean:
// "BT" stands third and is code 2.
const char* const kSources[] = {"HIGH-IN", "LOW-IN", "BT", "SPDIF", "DSD"};

} // namespace

namespace names {

QString sourceName(int code)
{
    return code >= 0 && code < int(std::size(kSources)) ? QString::fromLatin1(kSources[code]) : QString();
}

int sourceCode(const QString& name)
{
    for (int code = 0; code < int(std::size(kSources)); ++code) {
        if (name.compare(QLatin1String(kSources[code]), Qt::CaseInsensitive) == 0)
            return code;
    }
    return -1;
}

QStringList sourceNames()
{
    QStringList list;
    for (const char* name : kSources)
        list << QString::fromLatin1(name);
    return list;
}

int modelType(const QString& name)
{
    for (const ProcessorModel* model : namedSelectableModels()) {
        if (name.compare(QLatin1String(model->name), Qt::CaseInsensitive) == 0)
            return model->type;
    }
    return -1;
}

QStringList modelNames()
{
    QStringList list;
    for (const ProcessorModel* model : namedSelectableModels())
        list << QString::fromLatin1(model->name);
    return list;
}

int channelIndex(const QString& name)
{
    QString digits = name;
    // The prefix is optional: "ch3" and "3" both become 3 and then index 2. "CH" leaves an empty
    // text that toInt rejects, and "CH0" fails the test for 1 or more, so both give -1.
    if (digits.startsWith(QLatin1String("CH"), Qt::CaseInsensitive))
        digits = digits.mid(2);
    bool ok = false;
    const int number = digits.toInt(&ok);
    return ok && number >= 1 ? number - 1 : -1;
}

QString channelName(int index)
{
    return QStringLiteral("CH%1").arg(index + 1);
}

} // namespace names
