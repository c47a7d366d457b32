#include "CancelShot.h"

#include "UpgradeShot.h"
#include "model/ConfigManger.h"
#include "widgets/MsgBox.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

void startCancelShot(ConfigManger& config, const QString& moment, const QString& path)
{
    // Watches for the default scene's notice with its Cancel (the load waits behind it), then
    // pictures it, or presses Cancel and pictures what the notice says then.
    auto* poll = new QTimer(qApp);
    int ticks = 0;
    QObject::connect(poll, &QTimer::timeout, qApp, [poll, ticks, moment, path]() mutable {
        MsgBox* box = MsgBox::instance();
        auto* cancel = box ? box->findChild<QPushButton*>(QStringLiteral("CancelButton")) : nullptr;
        const bool waiting = cancel && cancel->isVisible() && !box->isOkShown();
        if (!waiting) {
            if (++ticks > 200) {
                qWarning("no notice with Cancel on screen");
                poll->stop();
                QApplication::exit(1);
            }
            return;
        }
        poll->stop();
        const bool before = moment != QLatin1String("cancelled");
        const bool saved = before && savePicture(path);
        // Cancel either way: the operation unwinds before the program ends.
        QTest::mouseClick(cancel, Qt::LeftButton);
        QTimer::singleShot(200, qApp, [path, before, saved] {
            const bool ok = before ? saved : savePicture(path);
            QTimer::singleShot(1500, qApp, [ok] { QApplication::exit(ok ? 0 : 1); });
        });
    });
    QTimer::singleShot(500, qApp, [poll, &config] {
        poll->start(25);
        config.loadDefaultScene();
    });
}
