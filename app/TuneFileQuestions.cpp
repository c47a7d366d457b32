/*
 * Puts the tune file session's questions to the user in modal dialogs and turns each reply into
 * the value the session expects. File questions go to the system's file dialogs and return a path;
 * the others offer a row of answers and map the index of the chosen one. The order of each answer
 * list and the code that reads the index must therefore change together.
 */
#include "app/TuneFileQuestions.h"

#include "device/ProcessorModels.h"
#include "widgets/ChoiceDialog.h"
#include "widgets/MsgBox.h"

#include <QApplication>
#include <QFileDialog>

namespace {

const QString kTuneFilter = QStringLiteral("*.dspcfg");

// Looks a text up in the "TuneFileQuestions" context. Callers wrap their literals in
// QT_TRANSLATE_NOOP with that same context, because the translation tools collect marked literals
// and not the variable passed here.
QString tr(const char* text)
{
    return QCoreApplication::translate("TuneFileQuestions", text);
}

} // namespace

// Returns a null string when the user cancels, as the save question does.
QString TuneFileQuestions::openPath()
{
    return QFileDialog::getOpenFileName(QApplication::activeWindow(),
                                        tr(QT_TRANSLATE_NOOP("TuneFileQuestions", "Open a tune file ...")), QString(),
                                        kTuneFilter);
}

QString TuneFileQuestions::savePath(const QString& suggested)
{
    return QFileDialog::getSaveFileName(QApplication::activeWindow(),
                                        tr(QT_TRANSLATE_NOOP("TuneFileQuestions", "Save the tune file as ...")), suggested,
                                        kTuneFilter);
}

// Returns an index into models, or -1 for Cancel. The pointers are used unchecked, so none may be
// null.
int TuneFileQuestions::chooseModel(const QString& fileName, const std::vector<const ProcessorModel*>& models)
{
    QStringList answers;
    for (const ProcessorModel* model : models)
        answers << QLatin1String(model->name);
    // Added after the models, so that an answer's index is also its model's index.
    answers << tr(QT_TRANSLATE_NOOP("TuneFileQuestions", "Cancel"));
    const int answer = ChoiceDialog::ask(tr(QT_TRANSLATE_NOOP("TuneFileQuestions", "Open Tune File")),
                                         tr(QT_TRANSLATE_NOOP("TuneFileQuestions", "%1 fits more than one model. Which processor is it for?"))
                                             .arg(fileName),
                                         answers);
    // With two models, answers 0 and 1 are returned as they are and 2, Cancel, becomes -1. The
    // cast keeps the comparison signed, so a negative answer would pass through unchanged.
    return answer < int(models.size()) ? answer : -1;
}

TuneFileSession::Questions::Unsaved TuneFileQuestions::askUnsaved(const QString& fileName)
{
    const int answer = ChoiceDialog::ask(tr(QT_TRANSLATE_NOOP("TuneFileQuestions", "Unsaved changes")),
                                         tr(QT_TRANSLATE_NOOP("TuneFileQuestions", "The tune %1 has changes that are not saved."))
                                             .arg(fileName),
                                         {tr(QT_TRANSLATE_NOOP("TuneFileQuestions", "Save")),
                                          tr(QT_TRANSLATE_NOOP("TuneFileQuestions", "Discard")),
                                          tr(QT_TRANSLATE_NOOP("TuneFileQuestions", "Cancel"))});
    switch (answer) {
    case 0:
        return Save;
    case 1:
        return Discard;
    // Takes in Cancel, index 2, and any other value, so only an explicit answer saves or discards
    // the changes.
    default:
        return Cancel;
    }
}

TuneFileSession::Questions::Arrival TuneFileQuestions::askArrival(const QString& fileName)
{
    const int answer = ChoiceDialog::ask(tr(QT_TRANSLATE_NOOP("TuneFileQuestions", "Processor connected: %1")).arg(fileName),
                                         tr(QT_TRANSLATE_NOOP("TuneFileQuestions", "Send the open tune to the processor's current scene?")),
                                         {tr(QT_TRANSLATE_NOOP("TuneFileQuestions", "Send")),
                                          tr(QT_TRANSLATE_NOOP("TuneFileQuestions", "Keep editing offline")),
                                          tr(QT_TRANSLATE_NOOP("TuneFileQuestions", "Discard the tune"))});
    switch (answer) {
    case 0:
        return Send;
    case 2:
        return DiscardTune;
    // Index 1 and any unexpected value end here: the tune is neither sent nor discarded without a
    // definite choice.
    default:
        return KeepOffline;
    }
}

void TuneFileQuestions::tell(const QString& text)
{
    MsgBox::showMsg(text);
}
