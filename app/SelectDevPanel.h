#pragma once

#include <QImage>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QWidget>

class DevManager;
class QLabel;
class QPushButton;

// The frameless picture panel on which the user picks the processor model at start-up.
// Pressing a picture fixes the model in the shell's DevManager (which builds the main window)
// and the panel goes away.
class SelectDevPanel : public QWidget
{
    Q_OBJECT

public:
    // The panel while it exists; null before it is built and after it is gone.
    static SelectDevPanel* instance();

    explicit SelectDevPanel(DevManager& devices);
    ~SelectDevPanel() override;

    // The model type offered at a picture position (0-based, left to right).
    static int typeAtPosition(int position);

public slots:
    void doCloseBtnClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int positionAt(const QPoint& pos) const;

    QPointer<DevManager> m_devices;
    QImage m_background;
    QRect m_titleRect;
    QList<QRect> m_modelRects;
    QPushButton* m_closeBtn = nullptr;
    QList<QLabel*> m_labels;
    bool m_dragging = false;
    QPoint m_pressGlobal;
    QPoint m_dragOffset;
};
