#include "CancelShot.h"

#include "UpgradeShot.h"
#include "model/ConfigManger.h"
#include "widgets/MsgBox.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

void startCancelShot(const QString& moment, const QString& path)
{
    // The default scene's load waits a second behind its notice before it reads the image
    // again: time enough to picture it, or to press its Cancel.
    QTimer::singleShot(300, qApp, [moment, path] {
        if (MsgBox* box = MsgBox::instance())
            box->closeBox();   // the load's own notice, if still up
        QTimer::singleShot(300, qApp, [moment, path] {
            MsgBox* box = MsgBox::instance();
            auto* cancel = box ? box->findChild<QPushButton*>(QStringLiteral("CancelButton")) : nullptr;
            if (!cancel || !cancel->isVisible()) {
                qWarning("no notice with Cancel on screen");
                QApplication::exit(1);
                return;
            }
            if (moment == QLatin1String("cancelled"))
                QTest::mouseClick(cancel, Qt::LeftButton);
            QTimer::singleShot(200, qApp, [path] { QApplication::exit(savePicture(path) ? 0 : 1); });
        });
        if (ConfigManger* config = ConfigManger::instance())
            config->loadDefaultScene();
    });
}
