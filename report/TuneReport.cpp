/*
 * Produces the report as a PDF. write() gathers what all pages share in a Context, then draws the
 * front page, one page per output and the overview through a single Sheet, with a footer on each.
 * The page total is worked out before drawing, because the first footer already prints it; a page
 * added in write() therefore needs the same change in pageCount(). Output goes through a
 * QSaveFile, so the target is replaced only by the final commit.
 */
#include "report/TuneReport.h"

#include "model/TuneFingerprint.h"
#include "report/Pages.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace report {

namespace {

constexpr int Resolution = 300;   // dots per inch: curves and text stay sharp in print

} // namespace

// The lookup uses the context "TuneReport", so the strings passed in have to be marked with that
// same context to be found in the catalogue.
QString tr(const char* text)
{
    return QCoreApplication::translate("TuneReport", text);
}

QString liveTune()
{
    return tr(QT_TRANSLATE_NOOP("TuneReport", "live configuration"));
}

// Positions count from zero and the text from one: position 0 reads "scene 1".
QString storedTune(int position)
{
    return tr(QT_TRANSLATE_NOOP("TuneReport", "scene %1 stored in the processor")).arg(position + 1);
}

// A model with eight outputs gives 1 + 8 + 1 = 10 pages.
int pageCount(const Subject& subject)
{
    return 1 + subject.config.outputCount() + 1;
}

// error is written without a check on each failure path, so it must point to a string.
bool write(const QString& path, const Subject& subject, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    // The context refers to subject instead of copying it, so it is valid only while the caller's
    // object lives, which covers this call.
    Context context{subject, DspConfig::makeDefault(subject.config.inputCount(), subject.config.outputCount()),
                    tune::fingerprint(subject.config.sceneBytes()), pageCount(subject)};
    {
        QPdfWriter writer(&file);
        writer.setResolution(Resolution);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        writer.setTitle(tr(QT_TRANSLATE_NOOP("TuneReport", "Tune report %1 (%2)")).arg(subject.model, context.fingerprint));
        writer.setCreator(QStringLiteral("tuvo"));
        QPainter painter;
        if (!painter.begin(&writer)) {
            *error = tr(QT_TRANSLATE_NOOP("TuneReport", "the PDF could not be started"));
            file.cancelWriting();
            return false;
        }
        // The sheet must get the same resolution as the writer, or millimetres would come out at
        // the wrong size.
        const Sheet sheet(painter, Resolution);
        int page = 1;
        drawFrontPage(sheet, context);
        drawFooter(sheet, context, page);
        for (int chn = 0; chn < subject.config.outputCount(); ++chn) {
            // The writer opens with its first page ready, so newPage() comes before every page
            // except the front one.
            writer.newPage();
            drawChannelPage(sheet, context, chn);
            drawFooter(sheet, context, ++page);
        }
        writer.newPage();
        drawOverviewPage(sheet, context);
        drawFooter(sheet, context, ++page);
        painter.end();
    }
    // The block above has ended the painter and destroyed the writer, so the document is complete
    // before the commit. On an earlier write error commit() is skipped, and the existing file at
    // path stays as it was.
    if (file.error() != QFileDevice::NoError || !file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace report
