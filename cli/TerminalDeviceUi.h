#pragma once

#include "device/DeviceUi.h"

// What the device link asks of the user, on the terminal: notices are shown only when verbose
// (the commands say what failed in their own words); progress has its own line (ProgressLine);
// questions are asked on the terminal unless --yes answered them already.
class TerminalDeviceUi : public DeviceUi
{
public:
    TerminalDeviceUi(bool assumeYes, bool verbose);

    void showMsg(const QString& text, const QString& title, bool showOk) override;
    void closeAfter(int) override {}
    void closeMsg() override {}
    bool confirm(const QString& question) override;
    QString askOpenFile(const QString&) override { return {}; }

private:
    bool m_assumeYes;
    bool m_verbose;
};
