#pragma once

#include <QFont>
#include <QObject>

class QTranslator;

// The application-wide manager: the base font, the window scale ratios that every widget
// applies to its design sizes, the translator, and the start-up sequence that builds the
// long-lived objects once the user has chosen the processor model.
class SysManager : public QObject
{
    Q_OBJECT

public:
    explicit SysManager(QObject* parent = nullptr);
    ~SysManager() override;

    // The one instance (null before it is created and after it is destroyed).
    static SysManager* instance();

    // The shared font; widgets copy it and set their own pixel size.
    const QFont& baseFont() const { return m_baseFont; }

    // The main window's size over its 1169 x 750 design size, and the smaller of the two.
    double widthRatio() const { return m_widthRatio; }
    double heightRatio() const { return m_heightRatio; }
    double minRatio() const { return m_minRatio; }
    // Stores the ratios and emits windowRatioChanged() when any of them differs.
    void setWindowRatio(double width, double height, double min);

    // Stores the language (0 English, 1 Chinese) and applies it.
    void setLanguage(int language);
    // Applies the stored language: installs or removes the translator.
    void loadTranslator();

signals:
    void windowRatioChanged();

public slots:
    // Builds the long-lived objects in their fixed order; runs when the model is chosen.
    void init();

private:
    QFont m_baseFont;
    double m_widthRatio = 1.0;
    double m_heightRatio = 1.0;
    double m_minRatio = 1.0;
    QTranslator* m_translator = nullptr;
};
