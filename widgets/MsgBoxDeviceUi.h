#pragma once

#include "device/DeviceUi.h"

// The device link's notices, questions and file choice, shown with the program's own message
// box, question dialog and the system's open-file dialog. Installed once at start-up.
class MsgBoxDeviceUi : public DeviceUi
{
public:
    // The process-wide implementation, installed with setDeviceUi().
    static MsgBoxDeviceUi* instance();

    void showMsg(const QString& text, const QString& title, bool showOk) override;
    void closeAfter(int ms) override;
    void closeMsg() override;
    bool confirm(const QString& question) override;
    QString askOpenFile(const QString& caption) override;
    void showResult(const QString& text) override;
    void setCancelAction(std::function<void()> action) override;
};
