#pragma once

#include <QObject>

// Lives in a second copy of the tool: shortly after start it tells the user that the tool
// is already open and quits once the warning is dismissed.
class DelayCloser : public QObject
{
    Q_OBJECT

public:
    DelayCloser();

public slots:
    void check();
};
