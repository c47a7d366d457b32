#pragma once

#include <QFrame>

class DataManager;
class DoubleSpinBox;
class QLabel;
class QPushButton;

// The input or output volume: a caption, a percentage field and a mute button at the left,
// and a level bar to drag or turn with the wheel.
class VolumeBox : public QFrame
{
    Q_OBJECT

public:
    enum Kind { InVolume = 0, OutVolume = 1, NoKind = 2 };

    explicit VolumeBox(DataManager& dm, QWidget* parent = nullptr);

    void setKind(int kind);
    int kind() const { return m_kind; }
    // The level bar in widget pixels (inclusive corners).
    QRect barRect() const { return QRect(QPoint(m_barX1, m_barY1), QPoint(m_barX2, m_barY2)); }

public slots:
    void resizeContents();
    // Field and button from the facade; sends nothing.
    void syncDisplay();
    void doSwBtnClicked();
    void doEditValueChanged(double value);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setCaption();
    void apply(double percent);
    double percentAt(int x) const;

    DataManager& m_dm;
    QLabel* m_caption = nullptr;
    DoubleSpinBox* m_edit = nullptr;
    QPushButton* m_button = nullptr;
    int m_kind = NoKind;
    int m_barX1 = 0, m_barY1 = 0, m_barX2 = -1, m_barY2 = -1;
    double m_pixelsPerPercent = 1.0;
    bool m_dragging = false;
};
