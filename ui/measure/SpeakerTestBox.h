#pragma once

#include <QFrame>
#include <QList>
#include <QRect>

class DataManager;
class QLabel;
class QPushButton;
class Slider;

// The middle of the speaker test panel: a grid of six rows where every output channel shows
// as a marker left (even index) or right (odd index) of the listening position, as far from it
// as its speaker was measured (10 m reach the plot's edge). The centre pad sets the test
// level, starts the test and offers to align the output delays to the measured distances.
class SpeakerTestBox : public QFrame
{
    Q_OBJECT

public:
    static constexpr int Rows = 6;
    static constexpr int Columns = 22;
    static constexpr double ReachMetres = 10.0;   // a marker this far out touches the plot's edge

    explicit SpeakerTestBox(DataManager& dm, QWidget* parent = nullptr);

    const QList<QPushButton*>& markers() const { return m_markers; }
    Slider* slider() const { return m_slider; }
    QLabel* valueLabel() const { return m_valueLabel; }
    QPushButton* startButton() const { return m_startButton; }
    QPushButton* applyButton() const { return m_applyButton; }
    QFrame* pad() const { return m_pad; }
    // The plot's edges (inclusive left and top, right and bottom as laid out).
    int plotLeft() const { return m_left; }
    int plotRight() const { return m_right; }
    bool isTesting() const { return m_testing; }

public slots:
    void doSliderValueChanged(qreal v);
    // Runs the delay and phase test at the slider's level; returns when it has ended.
    void startTest();
    // Proposes delays from the last test's distances and sets them once the user agrees.
    void applyDelays();
    // Places the markers from the facade's results.
    void syncDisplay();
    void resizeContents();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void layoutPlot();
    void placeMarkers();
    void syncButtons();
    void retranslate();
    // The row band a marker sits in.
    QRectF rowBand(int index) const;

    DataManager& m_dm;
    QList<QPushButton*> m_markers;
    QFrame* m_pad = nullptr;
    QLabel* m_caption = nullptr;
    QLabel* m_valueLabel = nullptr;
    Slider* m_slider = nullptr;
    QPushButton* m_startButton = nullptr;
    QPushButton* m_applyButton = nullptr;
    int m_left = 0;
    int m_top = 0;
    int m_right = 0;
    int m_bottom = 0;
    QRect m_padRect;
    double m_rowHeight = 0.0;
    double m_columnWidth = 0.0;
    bool m_testing = false;
};
