/*
 * Lays out the logo, page bar and window buttons in one row and turns clicks and drags on it into
 * actions on the top-level window. The actions look the window up through window() each time, and
 * cast it to MainWindow where they need its maximised state or its say over closing. A drag passes
 * through press, move and release, which share m_pressPos: the press stores the grabbed point,
 * each move places the window by it, and the release nulls it.
 */
#include "ui/WndTitleBar.h"

#include "ui/MainWindow.h"
#include "ui/TitleBar.h"
#include "widgets/UiScale.h"
#include "widgets/ScaleService.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

WndTitleBar::WndTitleBar(const PageModel& model, EditHistory& history, WindowShell* shell, QWidget* parent)
    : QFrame(parent)
{
    m_logo = new QLabel(this);
    m_logo->setObjectName(QStringLiteral("TitleLogo"));
    m_pageBar = new TitleBar(model, history, shell, this);
    m_minBtn = new QPushButton(this);
    m_maxBtn = new QPushButton(this);
    m_closeBtn = new QPushButton(this);
    m_minBtn->setObjectName(QStringLiteral("MinimizeButton"));
    m_maxBtn->setObjectName(QStringLiteral("MaximizeButton"));
    m_closeBtn->setObjectName(QStringLiteral("CloseButton"));
    m_maxBtn->setCheckable(true);
    // Clicking a window button leaves the keyboard focus where it was.
    for (QPushButton* button : {m_minBtn, m_maxBtn, m_closeBtn})
        button->setFocusPolicy(Qt::NoFocus);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_logo, 0);
    // The only stretch in the row, so the page bar takes the width the others leave.
    layout->addWidget(m_pageBar, 1);
    layout->addWidget(m_minBtn, 0);
    layout->addWidget(m_maxBtn, 0);
    layout->addWidget(m_closeBtn, 0);

    // Needs the layout and all the children, so it comes after both.
    resizeContents();

    connect(m_pageBar, &TitleBar::currentPageChanged, this, &WndTitleBar::currentPageChanged);
    connect(m_minBtn, &QPushButton::clicked, this, &WndTitleBar::minimizeWindow);
    // The button's own toggling is undone: its checked state follows the window.
    connect(m_maxBtn, &QPushButton::clicked, this, &WndTitleBar::maximizeWindow);
    connect(m_closeBtn, &QPushButton::clicked, this, &WndTitleBar::closeWindow);
    connect(ScaleService::instance(), &ScaleService::windowRatioChanged, this, &WndTitleBar::resizeContents);
}

void WndTitleBar::resizeContents()
{
    layout()->setContentsMargins(0, 0, UiScale::w(5), 0);
    setFixedHeight(UiScale::h(48));
    m_logo->setMinimumWidth(UiScale::h(176));
    m_pageBar->resizeContents();
    const int side = UiScale::w(23);
    for (QPushButton* button : {m_minBtn, m_maxBtn, m_closeBtn}) {
        button->setFixedSize(side, side);
        button->setIconSize(QSize(side, side));
    }
}

void WndTitleBar::closeWindow()
{
    // The window may hold work not saved yet, and asks first.
    auto* wnd = qobject_cast<MainWindow*>(window());
    // In a window that is no MainWindow the cast gives null, and the program quits without asking.
    if (wnd && !wnd->mayClose())
        return;
    QCoreApplication::quit();
}

void WndTitleBar::maximizeWindow()
{
    auto* wnd = qobject_cast<MainWindow*>(window());
    if (!wnd)
        return;
    wnd->setMaximised(!wnd->isMaximised());
    // A double click on the bar gets here without touching the button, so the state is read back
    // from the window.
    m_maxBtn->setChecked(wnd->isMaximised());
}

void WndTitleBar::minimizeWindow()
{
    window()->showMinimized();
}

void WndTitleBar::mousePressEvent(QMouseEvent* event)
{
    // Kept in window coordinates, so that the cursor's global position minus this point is the
    // window's new corner: grabbed at (300, 10) with the cursor at (800, 210), the window goes to
    // (500, 200).
    m_pressPos = mapTo(window(), event->position().toPoint());
    QFrame::mousePressEvent(event);
}

void WndTitleBar::mouseMoveEvent(QMouseEvent* event)
{
    QWidget* wnd = window();
    auto* mainWindow = qobject_cast<MainWindow*>(wnd);
    if ((mainWindow && mainWindow->isMaximised()) || m_pressPos.isNull())
        return;
    wnd->move(event->globalPosition().toPoint() - m_pressPos);
}

void WndTitleBar::mouseReleaseEvent(QMouseEvent* event)
{
    m_pressPos = QPoint();
    QFrame::mouseReleaseEvent(event);
}

void WndTitleBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    // With no grabbed point, moving the mouse before the button is let go does not drag the window
    // just resized.
    m_pressPos = QPoint();
    maximizeWindow();
    event->accept();
}
