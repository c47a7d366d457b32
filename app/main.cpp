#include "app/DelayCloser.h"
#include "app/QSingleApplication.h"
#include "app/SysManager.h"

#include <QGuiApplication>

int main(int argc, char* argv[])
{
    QSingleApplication app(argc, argv);
    // Ties the windows to the installed launcher entry, whose icon the desktop shows.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.tuvo.Tuvo"));
    if (app.isRunning()) {
        DelayCloser closer;
        return app.exec();
    }
    // Everything else is built once the user has chosen the processor model.
    new SysManager(&app);
    return app.exec();
}
