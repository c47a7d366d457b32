#pragma once

#include <QFont>
#include <QObject>

// The window's scale and the shared base font, for every control that sizes itself from its
// design size. The application shell owns the values and sets them here; widgets only read
// them and follow windowRatioChanged(), so nothing below the pages asks the shell.
class ScaleService : public QObject
{
    Q_OBJECT

public:
    // The one service of the process, made on first use.
    static ScaleService* instance();

    // The main window's size over its 1169 x 750 design size, and the smaller of the two.
    double widthRatio() const { return m_widthRatio; }
    double heightRatio() const { return m_heightRatio; }
    double minRatio() const { return m_minRatio; }
    // Stores the ratios and emits windowRatioChanged() when any of them differs.
    void setWindowRatio(double width, double height, double min);

    // The shared font; widgets copy it and set their own pixel size.
    const QFont& baseFont() const { return m_baseFont; }
    void setBaseFont(const QFont& font) { m_baseFont = font; }

    // Back to ratio 1 and the default font, as before any window was laid out.
    void reset();

signals:
    void windowRatioChanged();

private:
    ScaleService() = default;

    double m_widthRatio = 1.0;
    double m_heightRatio = 1.0;
    double m_minRatio = 1.0;
    QFont m_baseFont;
};
