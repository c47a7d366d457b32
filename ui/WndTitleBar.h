#pragma once

#include "ui/PageModel.h"

#include <QFrame>
#include <QPoint>

class QLabel;
class QPushButton;
class EditHistory;
class TitleBar;
class WindowShell;

// The title bar of the frameless main window: logo, page bar and the window buttons. The
// window is moved by dragging this bar, except while maximised.
class WndTitleBar : public QFrame
{
    Q_OBJECT

public:
    // The page bar's File menu edits the model and asks the shell (see TitleBar).
    WndTitleBar(const PageModel& model, EditHistory& history, WindowShell* shell, QWidget* parent = nullptr);

    TitleBar* pageBar() const { return m_pageBar; }

signals:
    void currentPageChanged(int pageType);

public slots:
    void resizeContents();
    void closeWindow();
    void maximizeWindow();
    void minimizeWindow();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QLabel* m_logo = nullptr;
    TitleBar* m_pageBar = nullptr;
    QPushButton* m_minBtn = nullptr;
    QPushButton* m_maxBtn = nullptr;
    QPushButton* m_closeBtn = nullptr;
    QPoint m_pressPos;
};
