#pragma once

#include <QPointer>
#include <QPushButton>

class ChnTypeCfgMenu;
class ComboBox;
class DataManager;
class MementoManager;
class OutputChannel;
class QLabel;
class QVBoxLayout;

// One output channel on the channel strip: a checkable button that selects the channel for
// editing, with the channel number painted on it, a link square in its top-right corner that
// adds the channel to the set edited together, and (on the last channels) a "SW CONTROL"
// toggle that makes the channel a subwoofer output. A right click opens the role menu, with
// entries that copy the channel's settings to others above the roles.
class OutputConfigBox : public QPushButton
{
    Q_OBJECT

public:
    // The subwoofer toggle has the mementos keep the crossover of the role it leaves.
    OutputConfigBox(DataManager& dm, MementoManager& mementos, OutputChannel* channel, QWidget* parent = nullptr);

    OutputChannel* channel() const { return m_channel; }

    // Linked when the link flag is set or the box is checked: the selected channel is always
    // part of the set edited together.
    bool isLinked() const { return m_linked || isChecked(); }
    // Emits linkStateChanged() when the flag changes.
    void setLinked(bool linked);

    // Shows or hides the subwoofer toggle; the role list goes with it.
    void setSubToggleShown(bool shown);

    // The link square in widget coordinates.
    QRect linkRect() const { return m_linkRect; }
    // The text painted on the box for a 0-based channel index: "CH10", "CH09".
    static QString numberText(int index);
    // Where the number's baseline starts, and the font it is painted in: bold 12 design
    // pixels, smaller only when the text would otherwise reach the toggle or the link square.
    QPoint numberOrigin() const;
    QFont numberFont(const QString& text) const;

    QPushButton* subToggle() const { return m_subToggle; }
    ComboBox* speakerBox() const { return m_speakerBox; }
    QLabel* caption() const { return m_caption; }
    // The role menu opened by a right click, while it is open.
    ChnTypeCfgMenu* roleMenu() const { return m_roleMenu; }

signals:
    void linkStateChanged();

public slots:
    void resizeContents();
    void doSpeakerTypeChanged();
    void doSelBtnClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    // Layout margins by the model's output count, widened toggle when its text needs it.
    void placeToggle();

    DataManager& m_dm;
    MementoManager& m_mementos;
    OutputChannel* m_channel;
    QLabel* m_caption = nullptr;
    ComboBox* m_speakerBox = nullptr;
    QPushButton* m_subToggle = nullptr;
    QVBoxLayout* m_layout = nullptr;
    QRect m_linkRect;
    bool m_linked = false;
    // The last left press landed on the link square and toggled the flag: its release is
    // swallowed too, so the press and release never make a click.
    bool m_linkPress = false;
    QPointer<ChnTypeCfgMenu> m_roleMenu;
};
