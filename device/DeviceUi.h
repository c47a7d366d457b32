#pragma once

#include <QString>

// What the device link asks of the user: notices, questions and a file choice. The
// application installs the implementation (the shared message box) at start-up, so the link
// itself depends on nothing of the user interface. Without one, notices go to the debug log,
// questions are declined and no file is chosen.
class DeviceUi
{
public:
    virtual ~DeviceUi() = default;
    // The shared notice box: replaces its text; an empty title shows as "Notice".
    virtual void showMsg(const QString& text, const QString& title, bool showOk) = 0;
    // Closes the notice box after ms milliseconds (if it is closable then).
    virtual void closeAfter(int ms) = 0;
    // Asks the notice box to close now.
    virtual void closeMsg() = 0;
    // An OK/Cancel question; true for OK. Keeps the interface responsive while it waits.
    virtual bool confirm(const QString& question) = 0;
    // An open-file dialog; an empty text when nothing was chosen.
    virtual QString askOpenFile(const QString& caption) = 0;
};

// The installed implementation, or a quiet fallback that logs.
DeviceUi& deviceUi();
// Installs an implementation (not owned); nullptr restores the fallback.
void setDeviceUi(DeviceUi* ui);
