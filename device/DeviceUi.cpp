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

LoggingUi g_loggingUi;
DeviceUi* g_ui = nullptr;

} // namespace

DeviceUi& deviceUi()
{
    return g_ui ? *g_ui : static_cast<DeviceUi&>(g_loggingUi);
}

void setDeviceUi(DeviceUi* ui)
{
    g_ui = ui;
}
