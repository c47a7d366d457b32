/*
 * Compares the live tune with a tune file and writes the live tune's report. The comparison reads
 * the file first, then the processor's scene, and hands the differences as text lines to a
 * TuneCompareBox in a dialog. A report starts from the Subject that liveSubject() fills;
 * writeReport() only settles the path and leaves the writing and the messages to writeReportTo().
 * No state is kept between calls.
 */
#include "ui/TuneActions.h"

#include "model/ConfigManger.h"
#include "model/DataManager.h"
#include "model/SceneUi.h"
#include "model/TuneDiff.h"
#include "model/TuneFingerprint.h"
#include "model/TuneText.h"
#include "report/TuneReport.h"
#include "ui/TuneCompareBox.h"
#include "widgets/Dialog.h"
#include "widgets/MsgBox.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace tuneactions {

namespace {

// Free functions have no tr() of their own. The context here must match the one in each
// QT_TRANSLATE_NOOP, or the translation is not found.
QString tr(const char* text)
{
    return QCoreApplication::translate("TuneActions", text);
}

} // namespace

void compareWithFile(DataManager& dm)
{
    const QString path = sceneUi().askOpenFile(tr(QT_TRANSLATE_NOOP("TuneActions", "Select a tune file to compare ...")));
    if (path.isEmpty())
        return;
    const scenefile::Entry entry = ConfigManger::readSceneFile(path);
    // The entry's data is used only past this test, so a file that cannot be used ends in a
    // message before the live tune is read.
    if (!entry.isUsable()) {
        MsgBox::showMsg(tr(QT_TRANSLATE_NOOP("TuneActions", "%1 is not a tune file for the %2."))
                            .arg(QFileInfo(path).fileName(), QLatin1String(dm.model().name)));
        return;
    }
    UCharBuffer live;
    dm.readSceneData(&live, -1);
    // From the file to what the processor holds now: what changed since the tune was saved.
    const tune::Tune file{entry.data, dm.inputCount(), dm.outputCount()};
    const tune::Tune now{live, dm.inputCount(), dm.outputCount()};
    QStringList lines;
    for (const tune::Difference& d : tune::compare(file, now))
        lines << d.line;
    // All three values go into one arg() call, so a file name that itself holds "%2" stays as it
    // is instead of taking in a fingerprint.
    const QString heading = tr(QT_TRANSLATE_NOOP("TuneActions", "%1 (fingerprint %2) → live tune (fingerprint %3)"))
                                .arg(QFileInfo(path).fileName(), tune::fingerprint(file.scene), tune::fingerprint(live));
    auto* box = new TuneCompareBox(heading, lines);
    Dialog dialog(box, tr(QT_TRANSLATE_NOOP("TuneActions", "Compare With Tune File")));
    dialog.run();
}

report::Subject liveSubject(const DataManager& dm)
{
    report::Subject subject;
    subject.model = QLatin1String(dm.model().name);
    subject.config = dm.snapshot();
    // Read from the snapshot stored just above, so config has to be assigned first. Without a
    // connection the text stays empty.
    subject.firmware = dm.isConnected() ? tunetext::firmwareText(subject.config.version()) : QString();
    subject.date = QDateTime::currentDateTime();
    subject.tune = report::liveTune();
    return subject;
}

bool writeReportTo(const QString& path, const report::Subject& subject)
{
    QString why;
    if (!report::write(path, subject, &why)) {
        MsgBox::showMsg(tr(QT_TRANSLATE_NOOP("TuneActions", "The report could not be written to %1: %2"))
                            .arg(QDir::toNativeSeparators(path), why));
        return false;
    }
    MsgBox::showMsg(tr(QT_TRANSLATE_NOOP("TuneActions", "Tune report written to %1 (%2 pages)."))
                        .arg(QDir::toNativeSeparators(path))
                        .arg(report::pageCount(subject)));
    return true;
}

void writeReport(const report::Subject& subject)
{
    const QString suggested = QStringLiteral("tune-report-%1.pdf").arg(tune::fingerprint(subject.config.sceneBytes()));
    const QString path = QFileDialog::getSaveFileName(QApplication::activeWindow(),
                                                      tr(QT_TRANSLATE_NOOP("TuneActions", "Save the tune report ...")),
                                                      suggested, QStringLiteral("*.pdf"));
    // An empty path means the dialog was cancelled, and nothing is written or said. The result can
    // be dropped because writeReportTo() has already told the user how it went.
    if (!path.isEmpty())
        writeReportTo(path, subject);
}

} // namespace tuneactions
