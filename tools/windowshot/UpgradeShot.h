#pragma once

#include "device/DeviceUi.h"

#include <QString>

// Writes the screen's picture; says where, or that it could not.
bool savePicture(const QString& path);

// The program's own dialogs, with the file choice answered and a picture taken at the chosen
// step of a firmware upgrade; the program ends right after it.
class UpgradeShotUi : public DeviceUi
{
public:
    UpgradeShotUi(QString step, QString image, QString shot);

    void showMsg(const QString& text, const QString& title, bool showOk) override;
    void closeAfter(int ms) override;
    void closeMsg() override;
    bool confirm(const QString& question) override;
    QString askOpenFile(const QString&) override;

private:
    void finish(int settleMs);

    QString m_step;
    QString m_image;
    QString m_shot;
    bool m_sent = false;
};
