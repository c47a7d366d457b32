#include "app/DelayCloser.h"
#include "app/QSingleApplication.h"
#include "app/SysManager.h"

int main(int argc, char* argv[])
{
    QSingleApplication app(argc, argv);
    if (app.isRunning()) {
        DelayCloser closer;
        return app.exec();
    }
    // Everything else is built once the user has chosen the processor model.
    new SysManager(&app);
    return app.exec();
}
