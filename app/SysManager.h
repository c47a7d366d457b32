#pragma once

#include "ui/WindowShell.h"

#include <QFont>

#include <functional>

class QTranslator;

// The application-wide manager: owner of the base font and the window scale ratios (kept in the
// widgets' ScaleService, which every widget reads), the translator, and the start-up sequence
// that builds the long-lived objects once the user has chosen the processor model. Answers
// the window's requests (language, quitting, tune files).
class SysManager : public WindowShell
{
    Q_OBJECT

public:
    explicit SysManager(QObject* parent = nullptr);
    ~SysManager() override;

    // The one instance (null before it is created and after it is destroyed).
    static SysManager* instance();

    // The shared font; widgets copy it and set their own pixel size.
    const QFont& baseFont() const;

    // The main window's size over its 1169 x 750 design size, and the smaller of the two.
    double widthRatio() const;
    double heightRatio() const;
    double minRatio() const;
    // Stores the ratios and emits windowRatioChanged() when any of them differs.
    void setWindowRatio(double width, double height, double min) override;

    // Stores the language (0 English, 1 Chinese) and applies it.
    void setLanguage(int language) override;
    // Applies the stored language: installs or removes the translator.
    void loadTranslator();

    // Builds the window and everything made for the model's channel counts again for another
    // model: the old ones go, then `between` runs (the old device connection has let go of the
    // processor), then init() builds the new ones. Runs from the event loop, since the request
    // comes from a window that goes.
    void rebuild(int type, const std::function<void()>& between);

    // ---- the window's requests ----
    bool confirmQuit() override;
    bool isTuneFileOpen() const override;
    QString tuneFileName() const override;
    bool isTuneFileModified() const override;
    void openTuneFile() override;
    void saveTuneFile() override;
    void saveTuneFileAs() override;
    void closeTuneFile() override;

signals:
    void windowRatioChanged();

public slots:
    // Builds the long-lived objects in their fixed order; runs when the model is chosen.
    void init();

private:
    QTranslator* m_translator = nullptr;
};
