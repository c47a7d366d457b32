#include "ui/FormatActions.h"

#include "model/DataManager.h"
#include "model/FilterFiles.h"
#include "model/OutputChannel.h"
#include "ui/FilterImportBox.h"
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

int selectedChannel(const DataManager& dm)
{
    return dm.selectedChannel() ? dm.selectedChannel()->index() : 0;
}

} // namespace

void importFilters()
{
    const QString path = QFileDialog::getOpenFileName(QApplication::activeWindow(),
                                                      tr(QT_TRANSLATE_NOOP("FormatActions", "Select a filter list ...")),
                                                      QString(), tr(QT_TRANSLATE_NOOP("FormatActions", "Filter lists (*.txt);;All files (*)")));
    if (!path.isEmpty())
        importFiltersFrom(path);
}

bool importFiltersFrom(const QString& path)
{
    DataManager* dm = DataManager::instance();
    if (!dm)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxFileBytes) {
        MsgBox::showMsg(tr(QT_TRANSLATE_NOOP("FormatActions", "%1 cannot be read.")).arg(QDir::toNativeSeparators(path)));
        return false;
    }
    const filterlist::Result list = filterlist::parse(QString::fromUtf8(file.readAll()), filterfiles::offerOf(dm->model()));
    QVector<int> linked;
    for (const OutputChannel* c : dm->eqChannels())
        linked << c->index();
    std::sort(linked.begin(), linked.end());
    const FilterImportBox::Choice choice = FilterImportBox::ask(QFileInfo(path).fileName(), list, selectedChannel(*dm), linked);
    if (choice.channels.isEmpty())
        return false;
    QStringList bypassed;
    for (int c : choice.channels) {
        if (dm->isEqBypassed(c))
            bypassed << QStringLiteral("CH%1").arg(c + 1);
    }
    if (!dm->importFilters(choice.channels, choice.import))
        return false;
    // The display follows the kind of list: a graphic curve on the fixed bands, filters free.
    if (!choice.import.bands.isEmpty())
        dm->setEqType(choice.import.graphic ? DataManager::Geq : DataManager::Peq);
    if (!bypassed.isEmpty())
        MsgBox::showMsg(tr(QT_TRANSLATE_NOOP("FormatActions", "The equaliser of %1 is bypassed: its bands were left as they are."))
                            .arg(bypassed.join(QStringLiteral(", "))));
    return true;
}

void exportFilters()
{
    const DataManager* dm = DataManager::instance();
    if (!dm)
        return;
    QString selected = roomEqFilter();
    const QString suggested = QStringLiteral("%1-CH%2-filters.txt").arg(QLatin1String(dm->model().name)).arg(selectedChannel(*dm) + 1);
    const QString path = QFileDialog::getSaveFileName(QApplication::activeWindow(),
                                                      tr(QT_TRANSLATE_NOOP("FormatActions", "Save the filter list ...")),
                                                      suggested, roomEqFilter() + QStringLiteral(";;") + equaliserFilter(), &selected);
    if (!path.isEmpty())
        exportFiltersTo(path, selected == equaliserFilter());
}

bool exportFiltersTo(const QString& path, bool equaliser)
{
    const DataManager* dm = DataManager::instance();
    if (!dm)
        return false;
    const int chn = selectedChannel(*dm);
    const QVector<filterlist::Band> bands = filterfiles::channelBands(*dm, chn);
    const filterlist::ExportInfo info = filterfiles::exportInfo(*dm, chn);
    const QString text = equaliser ? filterlist::writeEqualiser(bands, info) : filterlist::writeRoomEq(bands, info);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text) || file.write(text.toUtf8()) < 0 || !file.commit()) {
        MsgBox::showMsg(tr(QT_TRANSLATE_NOOP("FormatActions", "The filter list could not be written to %1."))
                            .arg(QDir::toNativeSeparators(path)));
        return false;
    }
    return true;
}

void exportMeasurement()
{
    const DataManager* dm = DataManager::instance();
    if (!dm)
        return;
    QString selected = textMeasurementFilter();
    const QString suggested = QStringLiteral("%1-CH%2-sweep.txt").arg(QLatin1String(dm->model().name)).arg(selectedChannel(*dm) + 1);
    const QString path = QFileDialog::getSaveFileName(QApplication::activeWindow(),
                                                      tr(QT_TRANSLATE_NOOP("FormatActions", "Save the measurement ...")),
                                                      suggested, textMeasurementFilter() + QStringLiteral(";;") + frdFilter(), &selected);
    if (!path.isEmpty())
        exportMeasurementTo(path, selected == frdFilter() ? measurementfile::Format::Frd : measurementfile::Format::Text);
}

bool exportMeasurementTo(const QString& path, measurementfile::Format format)
{
    const DataManager* dm = DataManager::instance();
    if (!dm)
        return false;
    const int chn = selectedChannel(*dm);
    const QVector<measurementfile::Point> points = filterfiles::sweepPoints(dm->sweepResult(chn));
    if (points.isEmpty()) {
        MsgBox::showMsg(tr(QT_TRANSLATE_NOOP("FormatActions", "CH%1 has no measurement yet: sweep it on the measurement page first."))
                            .arg(chn + 1));
        return false;
    }
    const QString text = measurementfile::write(points, filterfiles::sweepHeader(*dm, chn), format);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text) || file.write(text.toUtf8()) < 0 || !file.commit()) {
        MsgBox::showMsg(tr(QT_TRANSLATE_NOOP("FormatActions", "The measurement could not be written to %1."))
                            .arg(QDir::toNativeSeparators(path)));
        return false;
    }
    return true;
}

} // namespace formatactions
