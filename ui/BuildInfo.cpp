#include "ui/BuildInfo.h"

#include <QByteArray>

const char* buildStamp()
{
    // The compiler pads days below 10 with a blank ("Jun  9 2021"); show one blank only.
    static const QByteArray stamp = QByteArray(__DATE__ " " __TIME__).simplified();
    return stamp.constData();
}
