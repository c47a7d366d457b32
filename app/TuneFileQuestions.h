#pragma once

#include "app/TuneFileSession.h"

// The tune file session's questions as the program's dialogs: the system's file dialogs for
// tune files, a choice of answers for the rest, the message box for notices.
class TuneFileQuestions : public TuneFileSession::Questions
{
public:
    QString openPath() override;
    QString savePath(const QString& suggested) override;
    int chooseModel(const QString& fileName, const std::vector<const ProcessorModel*>& models) override;
    Unsaved askUnsaved(const QString& fileName) override;
    Arrival askArrival(const QString& fileName) override;
    void tell(const QString& text) override;
};
