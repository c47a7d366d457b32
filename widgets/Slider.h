#pragma once

#include <QFrame>
#include <QImage>
#include <QMargins>
#include <QPoint>
#include <QRect>

// A linear value control drawn from pictures: a groove, a filled page before the handle and a
// handle, with major and minor ticks beside the track. Horizontal or vertical; takes and gives
// plain numbers. Sizes follow the window ratios.
class Slider : public QFrame
{
    Q_OBJECT

public:
    enum Orientation { Horizontal = 1, Vertical = 2 };

    explicit Slider(QWidget* parent = nullptr);

    // Moves an outside value to the nearer bound without a signal; the value per pixel follows
    // at the next resize, so owners set the range before the control is first shown.
    void setRange(double minimum, double maximum);
    // Clamps into the range and emits valueChanged(); a value equal to the current one is ignored.
    void setValue(double value);
    double value() const { return m_value; }
    double minimum() const { return m_minimum; }
    double maximum() const { return m_maximum; }

    void setTickInterval(double interval);
    double tickInterval() const { return m_tickInterval; }
    void setSingleStep(double step) { m_singleStep = step; }
    double singleStep() const { return m_singleStep; }
    // The step of the number the owner shows beside the slider (0.1 dB, 0.01 ms): what the
    // mouse and the keys set lands on it, so the value announced is the value shown. 0 (the
    // default) leaves the value where the pixel puts it.
    void setValueStep(double step) { m_valueStep = step; }
    double valueStep() const { return m_valueStep; }
    void setMinorTickCount(int count);
    void setTicksVisible(bool visible);
    bool ticksVisible() const { return m_ticksVisible; }
    void setDisabledShade(bool on);
    void setGrooveMargins(const QMargins& margins) { m_grooveMargins = margins; }
    void setHandleMargins(const QMargins& margins);
    void setGrooveImage(const QImage& image);
    void setHandleImage(const QImage& image);
    // First the page before the handle (left of it or above it), then the page after it.
    void setPageImages(const QImage& before, const QImage& after);
    // Also loads the orientation's default pictures.
    void setOrientation(int orientation);
    int orientation() const { return m_orientation; }

    // Geometry as last laid out (widget coordinates, inclusive corners).
    QRect trackRect() const { return m_track; }
    QRect tickRect() const { return m_tickArea; }
    QRect grooveRect() const { return m_groove; }
    QRect handleRect() const { return m_handle; }
    QRect pageBeforeRect() const { return m_pageBefore; }
    QRect pageAfterRect() const { return m_pageAfter; }
    // Pixel row (vertical) or column (horizontal) of a value on the track.
    int position(double value) const;

signals:
    void valueChanged(qreal value);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool horizontal() const { return m_orientation == Horizontal; }
    void layoutParts();
    void placeHandle();
    // The handle's middle, on the track exactly at the value's position.
    QPoint handleCentre() const;
    void paintTicks(QPainter& painter) const;
    // A value the user chose, on the value step and inside the range.
    double userValue(double value) const;

    QRect m_track;
    QRect m_tickArea;
    QRect m_groove;
    QRect m_pageAfter;
    QRect m_pageBefore;
    QRect m_handle;
    QMargins m_grooveMargins;
    QMargins m_handleMargins;
    QPoint m_dragOffset;
    int m_dragPosition = 0;   // track pixel of the drag's last value
    QImage m_pageAfterImage;
    QImage m_pageBeforeImage;
    QImage m_handleImage;
    QImage m_grooveImage;
    double m_minimum = 0.0;
    double m_maximum = 100.0;
    double m_value = 0.0;
    double m_valuePerPixel = 0.0;
    double m_tickInterval = 5.0;
    double m_singleStep = 1.0;
    double m_valueStep = 0.0;
    int m_minorTickCount = 4;
    int m_orientation = Vertical;
    bool m_dragging = false;
    bool m_ticksVisible = true;
    bool m_disabledShade = true;
};
