#include "cli/FormatFiles.h"

#include "cli/Names.h"
#include "cli/ProcessorSession.h"

#include <QFile>
#include <QSaveFile>

namespace formatfiles {

namespace {

// Far more than any filter list or measurement: a larger file is not one.
constexpr qint64 MaxFileBytes = 16 * 1024 * 1024;

} // namespace

Outcome channelOf(const ProcessorSession& session, const QString& command, const QString& name, int* chn)
{
    *chn = names::channelIndex(name);
    if (*chn < 0)
        return Outcome::failure(ExitUsage, QStringLiteral("%1: \"%2\" is no output channel (CH1, CH2, ...)").arg(command, name));
    if (*chn >= session.data()->outputCount())
        return Outcome::failure(ExitUsage, QStringLiteral("%1: the %2 has outputs CH1 to CH%3")
                                               .arg(command, QLatin1String(session.model().name))
                                               .arg(session.data()->outputCount()));
    return Outcome::success();
}

bool readText(const QString& path, QString* text)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxFileBytes)
        return false;
    *text = QString::fromUtf8(file.readAll());
    return true;
}

bool writeText(const QString& path, const QString& text)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    file.write(text.toUtf8());
    return file.commit();
}

} // namespace formatfiles
