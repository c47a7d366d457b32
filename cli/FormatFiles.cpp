/*
 * Resolves a channel name against the connected processor, moves whole text files in and out of
 * strings, and hands a microphone calibration to the data facade. Failures the user must see come
 * back as an Outcome with its exit code, while the two file functions return a bool and leave the
 * wording to their caller. The calibration step reads its file through the same size-limited
 * reader.
 */
#include "cli/FormatFiles.h"

#include "cli/Names.h"
#include "cli/ProcessorSession.h"
#include "cli/Terminal.h"
#include "model/ConfigManger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace formatfiles {

namespace {

// Far more than any filter list or measurement: a larger file is not one.
constexpr qint64 MaxFileBytes = 16 * 1024 * 1024;

} // namespace

// *chn is set before the checks and holds an unusable index after a failure, so use it only when
// the result is ok. On a model with 8 outputs "CH9" gives index 8, which is refused because 8 >=
// 8.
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
    // The size is tested before readAll, so an oversized file is not brought into memory. A file
    // of exactly 16 MiB still passes.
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
    // The result of write need not be tested: QSaveFile remembers a write error, and commit then
    // returns false and leaves the old file in place.
    file.write(text.toUtf8());
    return file.commit();
}

Outcome applyCalibration(DataManager& dm, const QString& option)
{
    if (option == QLatin1String("none"))
        return Outcome::success();
    const bool windows = option.isEmpty();
    const QString path = windows ? ConfigManger().calibrationSetting() : option;
    if (path.isEmpty())
        return Outcome::success();
    const QString shown = QDir::toNativeSeparators(path);
    QString text;
    if (!readText(path, &text)) {
        // A calibration that comes from the window's setting was not asked for in this command, so
        // a problem with it costs a warning and the command goes on. A file named in the option
        // fails the command instead.
        if (windows) {
            terminal::err(QStringLiteral("The window's microphone calibration %1 cannot be read: none is applied.").arg(shown));
            return Outcome::success();
        }
        return Outcome::failure(ExitFailed, QStringLiteral("%1: cannot be read").arg(shown));
    }
    const measurementfile::Calibration calibration = measurementfile::parseCalibration(text);
    if (!calibration.isValid()) {
        if (windows) {
            terminal::err(QStringLiteral("The window's microphone calibration %1 holds no rows: none is applied.").arg(shown));
            return Outcome::success();
        }
        return Outcome::failure(ExitInvalidFile, QStringLiteral("%1 is not a microphone calibration: no rows of frequency and dB were found").arg(shown));
    }
    dm.setCalibration(calibration, QFileInfo(path).fileName());
    terminal::err(QStringLiteral("Microphone calibration: %1").arg(shown));
    return Outcome::success();
}

} // namespace formatfiles
