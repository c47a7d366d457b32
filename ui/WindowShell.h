#pragma once

#include <QObject>
#include <QString>

// What the main window asks of the application around it: the interface language, whether the
// program may end, the window's size for the widgets' scale, and the tune file opened for
// editing without the car. The shell implements it; a window built without one (in a test)
// asks nobody and quits at once.
class WindowShell : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Stores the language (0 English, 1 Chinese) and applies it.
    virtual void setLanguage(int language) = 0;
    // Before the program ends: false when the user chose to stay (a tune with changes not saved).
    virtual bool confirmQuit() = 0;
    // The window's size over its design size, and the smaller of the two.
    virtual void setWindowRatio(double width, double height, double min) = 0;

    // The tune file open for editing without the car: whether there is one, its name, and
    // whether the window holds changes not saved to it.
    virtual bool isTuneFileOpen() const = 0;
    virtual QString tuneFileName() const = 0;
    virtual bool isTuneFileModified() const = 0;
    // The File menu's tune-file entries: each asks what it needs and tells what happened.
    virtual void openTuneFile() = 0;
    virtual void saveTuneFile() = 0;
    virtual void saveTuneFileAs() = 0;
    virtual void closeTuneFile() = 0;

signals:
    // A tune file was opened, closed or saved, or its changes came or went.
    void tuneFileChanged();
};
