#pragma once

#include <QApplication>

class QLocalServer;

// The application object. On construction it asks the local endpoint "TUVO" whether another
// copy of the tool already runs; if none answers, this copy listens there itself.
class QSingleApplication : public QApplication
{
    Q_OBJECT

public:
    QSingleApplication(int& argc, char** argv);

    // True when another instance answered: this copy must only warn and quit.
    bool isRunning() const { return m_running; }

    // Where the endpoint lives: the server name within a directory only this user can reach
    // (on Windows the plain name of a named pipe). Empty when no such directory is available.
    static QString endpointPath(const QString& serverName);

public slots:
    void newLocalConnection();

private:
    void listen(const QString& endpoint);

    bool m_running = false;
    QLocalServer* m_server = nullptr;
};
