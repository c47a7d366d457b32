#pragma once

#include <QString>

#include <functional>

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
    // A result the user must see: it stays until the user closes it, whatever the program
    // shows meanwhile (a processor restarting after an upgrade).
    virtual void showResult(const QString& text) { showMsg(text, QString(), true); }
    // While set, the notice offers Cancel (and Escape) and runs this; empty takes it away.
    virtual void setCancelAction(std::function<void()>) {}
};

// The installed implementation, or a quiet fallback that logs.
DeviceUi& deviceUi();
// Installs an implementation (not owned); nullptr restores the fallback.
void setDeviceUi(DeviceUi* ui);
// While held, deviceUi() shows nothing and declines every question: an operation that was
// stopped has said why, and its own later messages would only contradict that.
void holdNotices(bool hold);
bool noticesHeld();
