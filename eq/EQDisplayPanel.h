#pragma once

#include "eq/DragPath.h"
#include "eq/EQDisplayMarkers.h"
#include "eq/EQDisplayPainter.h"
#include "eq/ResponseMath.h"

#include <QFrame>
#include <QVector>

class ConfigManger;
class DataManager;
class OutputChannel;

// The frequency-response graph above the band editor: a dB grid over a logarithmic axis from
// 20 Hz to 20 kHz with the combined curve and the markers of every channel switched on for
// display. Dragging a band marker moves its frequency and gain, dragging a high- or low-pass
// marker its corner (Shift: a tenth as fast; Ctrl: along the axis first moved only); the wheel
// changes a band's Q or a filter's slope, through the slopes the model offers. Every edit goes to the
// parameter facade, which applies it to the edited channels; the panel repaints from the facade
// and never waits for the processor.
class EQDisplayPanel : public QFrame
{
    Q_OBJECT

public:
    // Draws exact or classic curves as the settings say.
    EQDisplayPanel(DataManager& dm, ConfigManger& config, QWidget* parent = nullptr);

    QVector<bool> switchesState() const { return m_states; }
    // The picked marker: channel index and element (0..30 band, 31 high-, 32 low-pass), -1 none.
    int selectedChannel() const { return m_selChannel; }
    int selectedElement() const { return m_selElement; }
    bool isDragging() const { return m_dragging; }
    // The plot geometry of the current size.
    const response::Geometry& plotGeometry() const { return m_geometry; }
    // Exact responses (the default) or the classic illustrative shapes; follows the setting.
    bool isExact() const { return m_exact; }
    // The acoustic sum of the shown channels is drawn.
    bool isSumShown() const { return m_sum; }
    // The shown channels' measurements are drawn (dotted), as is a fit's target and prediction.
    bool isMeasurementShown() const { return m_measured; }

public slots:
    // Drops a selection whose channel is no longer shown or edited, and repaints.
    void syncDisplay();
    // One entry per output channel: true draws the channel.
    void setSwitchesState(QVector<bool> states);
    // Draws the acoustic sum of the shown channels, or not.
    void setSumShown(bool shown);
    void setMeasurementShown(bool shown);
    void setExact(bool exact);
    // Minimum height and font from the window ratios.
    void resizeContents();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    bool isShown(int chn) const;
    bool isEdited(int chn) const;
    OutputChannel* channel(int chn) const;
    void updateGeometryTable();
    // The picked element of the selected channel, as the facade holds it now.
    bool selectedElementValues(response::Element* e) const;
    void retranslate();

    DataManager& m_dm;
    QVector<bool> m_states;
    response::Geometry m_geometry;
    eqdisplay::Ratios m_ratios;
    EQDisplayPainter::Cache m_cache;
    int m_selChannel = -1;
    int m_selElement = -1;
    bool m_dragging = false;
    bool m_exact = true;
    bool m_sum = false;
    bool m_measured = false;
    DragPath m_drag;
};
