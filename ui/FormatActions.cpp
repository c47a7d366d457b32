#include "ui/FormatActions.h"

#include "model/ConfigManger.h"
#include "model/DataManager.h"
#include "model/FilterFiles.h"
#include "model/OutputChannel.h"
#include "ui/FilterImportBox.h"
#include "widgets/ChoiceDialog.h"
#include "widgets/MsgBox.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QSaveFile>

namespace formatactions {

namespace {

// Far more than any filter list: a larger file is not one.
constexpr qint64 MaxFileBytes = 16 * 1024 * 1024;

QString tr(const char* text)
{
    return QCoreApplication::translate("FormatActions", text);
}

QString roomEqFilter()
{
    return tr(QT_TRANSLATE_NOOP("FormatActions", "Measuring program filter list (*.txt)"));
}

QString equaliserFilter()
{
    return tr(QT_TRANSLATE_NOOP("FormatActions", "PC equaliser filter list (*.txt)"));
}

QString textMeasurementFilter()
{
    return tr(QT_TRANSLATE_NOOP("FormatActions", "Measurement as text (*.txt)"));
}

QString frdFilter()
{
    return tr(QT_TRANSLATE_NOOP("FormatActions", "Measurement as FRD (*.frd)"));
}

QString measurementFilter()
{
    return tr(QT_TRANSLATE_NOOP("FormatActions", "Measurements (*.txt *.frd);;All files (*)"));
}

// The file's text, or a message saying it cannot be read.
bool readText(const QString& path, QString* text)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxFileBytes) {
        MsgBox::showMsg(tr(QT_TRANSLATE_NOOP("FormatActions", "%1 cannot be read.")).arg(QDir::toNativeSeparators(path)));
        return false;
    }
    *text = QString::fromUtf8(file.readAll());
    return true;
}

int selectedChannel(const DataManager& dm)
{
    return dm.selectedChannel() ? dm.selectedChannel()->index() : 0;
}

} // namespace

void importFilters(DataManager& dm)
{
    const QString path = QFileDialog::getOpenFileName(QApplication::activeWindow(),
                                                      tr(QT_TRANSLATE_NOOP("FormatActions", "Select a filter list ...")),
                                                      QString(), tr(QT_TRANSLATE_NOOP("FormatActions", "Filter lists (*.txt);;All files (*)")));
    if (!path.isEmpty())
        importFiltersFrom(dm, path);
}

bool importFiltersFrom(DataManager& dm, const QString& path)
{
    QString text;
    if (!readText(path, &text))
        return false;
    const filterlist::Result list = filterlist::parse(text, filterfiles::offerOf(dm.model()));
    QVector<int> linked;
    for (const OutputChannel* c : dm.eqChannels())
        linked << c->index();
    std::sort(linked.begin(), linked.end());
    const FilterImportBox::Choice choice = FilterImportBox::ask(QFileInfo(path).fileName(), list, selectedChannel(dm), linked);
    if (choice.channels.isEmpty())
        return false;
    QStringList bypassed;
    for (int c : choice.channels) {
        if (dm.isEqBypassed(c))
            bypassed << QStringLiteral("CH%1").arg(c + 1);
    }
    if (!dm.importFilters(choice.channels, choice.import))
        return false;
    // The display follows the kind of list: a graphic curve on the fixed bands, filters free.
    if (!choice.import.bands.isEmpty())
        dm.setEqType(choice.import.graphic ? DataManager::Geq : DataManager::Peq);
    if (!bypassed.isEmpty())
        MsgBox::showMsg(tr(QT_TRANSLATE_NOOP("FormatActions", "The equaliser of %1 is bypassed: its bands were left as they are."))
                            .arg(bypassed.join(QStringLiteral(", "))));
    return true;
}

void exportFilters(const DataManager& dm)
{
    QString selected = roomEqFilter();
    const QString suggested = QStringLiteral("%1-CH%2-filters.txt").arg(QLatin1String(dm.model().name)).arg(selectedChannel(dm) + 1);
    const QString path = QFileDialog::getSaveFileName(QApplication::activeWindow(),
                                                      tr(QT_TRANSLATE_NOOP("FormatActions", "Save the filter list ...")),
                                                      suggested, roomEqFilter() + QStringLiteral(";;") + equaliserFilter(), &selected);
    if (!path.isEmpty())
        exportFiltersTo(dm, path, selected == equaliserFilter());
}

bool exportFiltersTo(const DataManager& dm, const QString& path, bool equaliser)
{
    const int chn = selectedChannel(dm);
    const QVector<filterlist::Band> bands = filterfiles::channelBands(dm, chn);
    const filterlist::ExportInfo info = filterfiles::exportInfo(dm, chn);
    const QString text = equaliser ? filterlist::writeEqualiser(bands, info) : filterlist::writeRoomEq(bands, info);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text) || file.write(text.toUtf8()) < 0 || !file.commit()) {
        MsgBox::showMsg(tr(QT_TRANSLATE_NOOP("FormatActions", "The filter list could not be written to %1."))
                            .arg(QDir::toNativeSeparators(path)));
        return false;
    }
    return true;
}

void exportMeasurement(const DataManager& dm)
{
    QString selected = textMeasurementFilter();
    const QString suggested = QStringLiteral("%1-CH%2-sweep.txt").arg(QLatin1String(dm.model().name)).arg(selectedChannel(dm) + 1);
    const QString path = QFileDialog::getSaveFileName(QApplication::activeWindow(),
                                                      tr(QT_TRANSLATE_NOOP("FormatActions", "Save the measurement ...")),
                                                      suggested, textMeasurementFilter() + QStringLiteral(";;") + frdFilter(), &selected);
    if (!path.isEmpty())
        exportMeasurementTo(dm, path, selected == frdFilter() ? measurementfile::Format::Frd : measurementfile::Format::Text);
}

bool exportMeasurementTo(const DataManager& dm, const QString& path, measurementfile::Format format)
{
    const int chn = selectedChannel(dm);
    const QVector<measurementfile::Point> points = filterfiles::sweepPoints(dm.sweepResult(chn));
    if (points.isEmpty()) {
        MsgBox::showMsg(tr(QT_TRANSLATE_NOOP("FormatActions", "CH%1 has no measurement yet: sweep it on the measurement page first."))
                            .arg(chn + 1));
        return false;
    }
    const QString text = measurementfile::write(points, filterfiles::sweepHeader(dm, chn), format);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text) || file.write(text.toUtf8()) < 0 || !file.commit()) {
        MsgBox::showMsg(tr(QT_TRANSLATE_NOOP("FormatActions", "The measurement could not be written to %1."))
                            .arg(QDir::toNativeSeparators(path)));
        return false;
    }
    return true;
}

void importMeasurement(DataManager& dm)
{
    const QString path = QFileDialog::getOpenFileName(QApplication::activeWindow(),
                                                      tr(QT_TRANSLATE_NOOP("FormatActions", "Select a measurement ...")),
                                                      QString(), measurementFilter());
    if (!path.isEmpty())
        importMeasurementFrom(dm, path);
}

bool importMeasurementFrom(DataManager& dm, const QString& path)
{
    QString text;
    if (!readText(path, &text))
        return false;
    const QString name = QFileInfo(path).fileName();
    const measurementfile::Curve read = measurementfile::parse(text);
    if (!read.error.isEmpty()) {
        MsgBox::showMsg(tr(QT_TRANSLATE_NOOP("FormatActions", "%1 is not a measurement: no rows of frequency and level were found."))
                            .arg(name));
        return false;
    }
    const SweepCurve curve = filterfiles::sweepOf(read.points);
    // Two points draw a line at most; fewer say nothing about the channel.
    if (curve.received < 2) {
        MsgBox::showMsg(tr(QT_TRANSLATE_NOOP("FormatActions", "%1 has too few points between 20 Hz and 20 kHz to stand for a sweep."))
                            .arg(name));
        return false;
    }
    dm.setImportedSweep(selectedChannel(dm), curve, name);
    return true;
}

void chooseCalibration(DataManager& dm, ConfigManger& config)
{
    const QString now = dm.calibrationName().isEmpty()
                            ? tr(QT_TRANSLATE_NOOP("FormatActions", "No microphone calibration is applied."))
                            : tr(QT_TRANSLATE_NOOP("FormatActions", "Applied now: %1")).arg(dm.calibrationName());
    const int answer = ChoiceDialog::ask(tr(QT_TRANSLATE_NOOP("FormatActions", "Microphone Calibration")), now,
                                         {tr(QT_TRANSLATE_NOOP("FormatActions", "Choose File…")),
                                          tr(QT_TRANSLATE_NOOP("FormatActions", "None")),
                                          tr(QT_TRANSLATE_NOOP("FormatActions", "Cancel"))});
    if (answer == 1) {
        setCalibrationFrom(dm, config, QString());
    } else if (answer == 0) {
        const QString path = QFileDialog::getOpenFileName(QApplication::activeWindow(),
                                                          tr(QT_TRANSLATE_NOOP("FormatActions", "Select a calibration file ...")),
                                                          QString(), tr(QT_TRANSLATE_NOOP("FormatActions", "Calibration files (*.txt *.cal *.frd);;All files (*)")));
        if (!path.isEmpty())
            setCalibrationFrom(dm, config, path);
    }
}

bool setCalibrationFrom(DataManager& dm, ConfigManger& config, const QString& path)
{
    measurementfile::Calibration calibration;
    if (!path.isEmpty()) {
        QString text;
        if (!readText(path, &text))
            return false;
        calibration = measurementfile::parseCalibration(text);
        if (!calibration.isValid()) {
            MsgBox::showMsg(tr(QT_TRANSLATE_NOOP("FormatActions", "%1 is not a microphone calibration: no rows of frequency and dB were found."))
                                .arg(QFileInfo(path).fileName()));
            return false;
        }
    }
    dm.setCalibration(calibration, QFileInfo(path).fileName());
    config.setCalibrationSetting(path);
    return true;
}

void restoreCalibration(DataManager& dm, const ConfigManger& config)
{
    if (config.calibrationSetting().isEmpty())
        return;
    // Quietly: a file moved away since is no reason for a message at every start.
    QFile file(config.calibrationSetting());
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxFileBytes)
        return;
    const measurementfile::Calibration calibration = measurementfile::parseCalibration(QString::fromUtf8(file.readAll()));
    if (calibration.isValid())
        dm.setCalibration(calibration, QFileInfo(file.fileName()).fileName());
}

} // namespace formatactions
