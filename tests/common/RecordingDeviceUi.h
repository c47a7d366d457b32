#pragma once

#include "device/DeviceUi.h"

#include <QElapsedTimer>
#include <QList>
#include <QString>

// A DeviceUi that keeps every call, for asserting what the user would have seen. Installs
// itself while it exists. Questions are answered with a preset reply, file choices with a
// preset path.
class RecordingDeviceUi : public DeviceUi
{
public:
    struct Call {
        enum Kind { ShowMsg, CloseAfter, CloseMsg, Confirm, AskOpenFile } kind;
        QString text;    // message, question or caption
        QString title;
        bool showOk = false;
        int ms = 0;      // closeAfter's delay
        qint64 at = 0;   // ms since the recorder was created
    };

    RecordingDeviceUi();
    ~RecordingDeviceUi() override;

    void showMsg(const QString& text, const QString& title, bool showOk) override;
    void closeAfter(int ms) override;
    void closeMsg() override;
    bool confirm(const QString& question) override;
    QString askOpenFile(const QString& caption) override;

    QList<Call> calls;
    bool confirmReply = true;
    QString fileReply;

    // The texts of every showMsg(), in order.
    QStringList messages() const;
    // The text of the last showMsg() (empty when none).
    QString lastMessage() const;
    int count(Call::Kind kind) const;

private:
    QElapsedTimer m_clock;
};
