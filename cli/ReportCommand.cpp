// report FILE.pdf [--scene N | --file F]: the tune report for the customer, as an A4 PDF.
#include "cli/Commands.h"
#include "cli/ProcessorSession.h"
#include "cli/SceneTransfer.h"
#include "cli/Terminal.h"
#include "cli/TuneOperand.h"
#include "device/DSPDevice.h"
#include "device/ProcessorModels.h"
#include "model/ConfigManger.h"
#include "model/DataManager.h"
#include "model/TuneText.h"
#include "report/TuneReport.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTranslator>

namespace {

// The models a tune file can be for: the one asked for with --model when it fits, else every
// model with the file's counts.
QString modelsFor(int inputs, int outputs, int asked)
{
    // The match with the model asked for returns at once and drops the names gathered so far. A
    // model asked for whose counts do not fit the file is not met in this loop, so the list of
    // fitting models is given instead.
    QStringList names;
    for (const ProcessorModel* model : processorModelsForCounts(inputs, outputs)) {
        if (model->type == asked)
            return QLatin1String(model->name);
        names << QLatin1String(model->name);
    }
    // When no known model has these counts, the counts themselves stand in for a name, such as "4
    // in / 8 out".
    if (names.isEmpty())
        return QStringLiteral("%1 in / %2 out").arg(inputs).arg(outputs);
    return names.join(QStringLiteral(" / "));
}

// The report speaks the window's language, as the installer set it there, for as long as this
// lives.
class WindowLanguage
{
public:
    WindowLanguage()
    {
        const QString catalogue = ConfigManger::catalogue(ConfigManger().languageSetting());
        // The steps stop at the first that fails, and m_installed is true only when the translator
        // really was installed. Without a catalogue the report keeps the texts of the source.
        m_installed = !catalogue.isEmpty() && m_translator.load(catalogue)
                      && QCoreApplication::installTranslator(&m_translator);
    }
    ~WindowLanguage()
    {
        // The application keeps a pointer to the translator, so it has to be taken out before the
        // member is destroyed.
        if (m_installed)
            QCoreApplication::removeTranslator(&m_translator);
    }

private:
    QTranslator m_translator;
    bool m_installed = false;
};

// Shared by both ways to a report. The page count is asked for after the write has succeeded, for
// the message alone.
Outcome writeReport(const QString& path, const report::Subject& subject)
{
    QString why;
    const bool written = report::write(path, subject, &why);
    if (!written)
        return Outcome::failure(ExitFailed, QStringLiteral("%1: cannot be written (%2)").arg(QDir::toNativeSeparators(path), why));
    terminal::out(QStringLiteral("Wrote %1 (%2 pages)").arg(QDir::toNativeSeparators(path)).arg(report::pageCount(subject)));
    return Outcome::success();
}

} // namespace

Outcome checkReport(const Request& request)
{
    if (!request.args.at(0).endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        return Outcome::failure(ExitUsage, QStringLiteral("report: \"%1\" does not end in .pdf").arg(request.args.at(0)));
    return Outcome::success();
}

// The report of a tune file can do without a connection: runReportAlone takes no session.
bool reportNeedsProcessor(const Request& request)
{
    return request.reportFile.isEmpty();
}

// Starts from the tune now in the processor and, when a position is given, lays the stored scene
// over it. reportScene is 0-based and negative when no position was given, so messages add 1.
Outcome runReport(ProcessorSession& session, const Request& request)
{
    // A named object, so that the translation stays installed until writeReport has returned. A
    // temporary would be gone at the end of this line.
    const WindowLanguage language;
    DataManager& dm = *session.data();
    const DSPDevice& device = *session.device();
    report::Subject subject;
    subject.model = QLatin1String(session.model().name);
    subject.firmware = tunetext::firmwareText(device.params().version());
    subject.date = QDateTime::currentDateTime();
    // The processor's input source and volumes go with either: a stored scene holds neither.
    subject.config = device.params();
    subject.tune = report::liveTune();
    if (request.reportScene >= 0) {
        // Asked before the transfer, so an empty position costs no reading. value() gives false
        // for an index beyond the list, which is then reported as empty too.
        if (!dm.sceneStates().value(request.reportScene))
            return Outcome::failure(ExitUsage, QStringLiteral("position %1 is empty").arg(request.reportScene + 1));
        UCharBuffer scene;
        const Outcome read = readScene(session, request.reportScene, &scene);
        if (!read.ok())
            return read;
        // This changes the report's own copy of the configuration, so the processor and its loaded
        // parameters stay as they are.
        subject.config.assignScene(scene);
        subject.tune = report::storedTune(request.reportScene);
    }
    return writeReport(request.args.at(0), subject);
}

// Builds the subject from the file alone. No firmware is filled in, as there is no processor to
// ask.
Outcome runReportAlone(const Request& request)
{
    const WindowLanguage language;
    tune::Tune file;
    const Outcome loaded = loadFile(request.reportFile, 0, 0, &file);
    if (!loaded.ok())
        return loaded;
    report::Subject subject;
    subject.model = modelsFor(file.inputs, file.outputs, request.session.modelType);
    subject.date = QDateTime::currentDateTime();
    // The default configuration takes its channel counts from the file, and has to exist before
    // the scene is laid over it.
    subject.config = DspConfig::makeDefault(file.inputs, file.outputs);
    subject.config.assignScene(file.scene);
    // Source and volumes are still the defaults made above and describe no real processor, so the
    // report is told not to count them as known.
    subject.globalsKnown = false;
    subject.tune = QFileInfo(request.reportFile).fileName();
    return writeReport(request.args.at(0), subject);
}
