/*
 * Routes each deviceUi() call to the held stub, the installed implementation or the logger, in
 * that order; holding leaves the installed pointer untouched, so releasing the hold brings the
 * same implementation back.
 */
#include "device/DeviceUi.h"

#include <QDebug>

namespace {

class LoggingUi : public DeviceUi
{
public:
    void showMsg(const QString& text, const QString& title, bool) override
    {
        qInfo().noquote() << "notice:" << (title.isEmpty() ? QString() : title + ":") << text;
    }
    void closeAfter(int) override {}
    void closeMsg() override {}
    bool confirm(const QString& question) override
    {
        qInfo().noquote() << "question declined:" << question;
        return false;
    }
    QString askOpenFile(const QString&) override { return {}; }
};

// Swallows everything while notices are held.
class HeldUi : public DeviceUi
{
public:
    void showMsg(const QString&, const QString&, bool) override {}
    void closeAfter(int) override {}
    void closeMsg() override {}
    bool confirm(const QString&) override { return false; }
    QString askOpenFile(const QString&) override { return {}; }
    void showResult(const QString&) override {}
};

LoggingUi g_loggingUi;
HeldUi g_heldUi;
DeviceUi* g_ui = nullptr;
bool g_held = false;

} // namespace

DeviceUi& deviceUi()
{
    // Tested on each call, so a reference a caller kept from before the hold still reaches the
    // earlier implementation; fetch it anew for each use.
    if (g_held)
        return g_heldUi;
    return g_ui ? *g_ui : static_cast<DeviceUi&>(g_loggingUi);
}

void setDeviceUi(DeviceUi* ui)
{
    g_ui = ui;
}

void holdNotices(bool hold)
{
    g_held = hold;
}

bool noticesHeld()
{
    return g_held;
}
