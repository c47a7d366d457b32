/*
 * Turns key presses seen by an application-wide event filter into focus moves. eventFilter() lets
 * a key through unless actsOn() accepts the widget and the key maps to a direction; otherwise
 * navigate() gathers the visible controls and chooseTarget() picks one by comparing centres in
 * screen coordinates. The choice is made afresh from the current layout on each press, so nothing
 * has to be registered or kept in step when controls appear or move.
 */
#include "widgets/KeyControler.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

#include <cstdlib>

namespace {

KeyControler* g_keyControler = nullptr;

struct Candidate {
    QWidget* widget;
    int dx;
    int dy;
};

// Global coordinates make widgets with different parents comparable. A width of 101 gives x = 50.
QPoint screenCentre(const QWidget* widget)
{
    return widget->mapToGlobal(QPoint((widget->width() - 1) / 2, (widget->height() - 1) / 2));
}

// Offset along the direction (signed as screen coordinates) and across it.
int along(const Candidate& c, KeyControler::Direction d)
{
    return (d == KeyControler::Left || d == KeyControler::Right) ? c.dx : c.dy;
}

int across(const Candidate& c, KeyControler::Direction d)
{
    return (d == KeyControler::Left || d == KeyControler::Right) ? c.dy : c.dx;
}

// Strict comparisons: a widget level with the origin on the tested axis lies in neither direction.
bool inDirection(const Candidate& c, KeyControler::Direction d)
{
    switch (d) {
    case KeyControler::Right: return c.dx > 0;
    case KeyControler::Left: return c.dx < 0;
    case KeyControler::Down: return c.dy > 0;
    case KeyControler::Up: return c.dy < 0;
    }
    return false;
}

// Whether a should come before b in the ordered candidate list.
bool precedes(const Candidate& a, const Candidate& b, KeyControler::Direction d)
{
    const bool aIn = inDirection(a, d);
    const bool bIn = inDirection(b, d);
    // Candidates in the direction go ahead of the others; chooseTarget() relies on this to stop at
    // the first one outside it.
    if (aIn && !bIn)
        return true;
    if (aIn && bIn && along(a, d) != along(b, d))
        return std::abs(along(a, d)) < std::abs(along(b, d));
    // Equal offsets along the direction are ordered by the signed offset across it, so the
    // leftmost or topmost comes first.
    return along(a, d) == along(b, d) && across(a, d) < across(b, d);
}

// Horizontal plus vertical offset, not the straight line: (30, -40) gives 70.
int distance(const Candidate& c)
{
    return std::abs(c.dx) + std::abs(c.dy);
}

} // namespace

KeyControler::KeyControler(QObject* parent)
    : QObject(parent)
{
    // The latest instance is the one instance() returns. The application object must exist by now,
    // as the filter is installed on it.
    g_keyControler = this;
    qApp->installEventFilter(this);
}

KeyControler::~KeyControler()
{
    // A newer instance may have taken the pointer over, and it must keep it.
    if (g_keyControler == this)
        g_keyControler = nullptr;
}

KeyControler* KeyControler::instance()
{
    return g_keyControler;
}

const QStringList& KeyControler::navigableClasses()
{
    static const QStringList names = {
        QStringLiteral("QPushButton"), QStringLiteral("DoubleSpinBox"), QStringLiteral("Slider"),
        QStringLiteral("ComboBox"), QStringLiteral("OutputConfigBox"), QStringLiteral("QSlider"),
        QStringLiteral("CheckBox"), QStringLiteral("QToolButton")};
    return names;
}

// Compares the exact class name, so a subclass with its own Q_OBJECT is not navigable until its
// name is in the list.
bool KeyControler::isNavigable(const QWidget* widget)
{
    return widget && widget->isVisible()
        && navigableClasses().contains(QLatin1String(widget->metaObject()->className()));
}

bool KeyControler::actsOn(const QWidget* widget) const
{
    // A line edit of its own (not the text of a number field) takes every key as text.
    if (qobject_cast<const QLineEdit*>(widget) && !qobject_cast<const QAbstractSpinBox*>(widget->parentWidget()))
        return false;
    if (qobject_cast<const QTextEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget))
        return false;
    const QWidget* window = widget->window();
    // m_mainWindow is a QPointer, so once that window is destroyed the looser rule below applies
    // again.
    if (m_mainWindow)
        return window == m_mainWindow;
    return !qobject_cast<const QDialog*>(window) && !window->windowFlags().testFlag(Qt::Popup);
}

bool KeyControler::takesMinus(const QWidget* widget)
{
    const auto* field = qobject_cast<const QDoubleSpinBox*>(widget);
    return field && field->minimum() < 0.0;
}

bool KeyControler::eventFilter(QObject* watched, QEvent* event)
{
    // Qt also sends a key press to the window object, which is no widget. Skipping it keeps one
    // press from moving the focus twice, and makes the cast below valid.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    const auto* widget = static_cast<const QWidget*>(watched);
    if (!actsOn(widget))
        return QObject::eventFilter(watched, event);
    Direction direction;
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
    case Qt::Key_PageUp:
        direction = Up;
        break;
    case Qt::Key_Minus:
        if (takesMinus(widget))
            return QObject::eventFilter(watched, event);
        direction = Down;
        break;
    case Qt::Key_PageDown:
        direction = Down;
        break;
    case Qt::Key_Left:
        direction = Left;
        break;
    case Qt::Key_Right:
        direction = Right;
        break;
    default:
        return QObject::eventFilter(watched, event);
    }
    navigate(direction);
    // The key is consumed even when navigate() finds no target, so the widget does not act on it
    // as well.
    return true;
}

void KeyControler::navigate(Direction direction)
{
    QWidget* focus = QApplication::focusWidget();
    // Stays at (0, 0) when there is neither a focus widget nor a window to start from.
    QPoint origin;
    if (focus)
        origin = screenCentre(focus);
    else if (m_mainWindow)
        origin = m_mainWindow->pos();
    else if (QWidget* active = QApplication::activeWindow())
        origin = active->pos();

    QList<QWidget*> candidates;
    const QWidgetList all = QApplication::allWidgets();
    // The focused widget is left out because it would be its own nearest candidate at distance 0.
    for (QWidget* widget : all)
        if (widget != focus && isNavigable(widget) && (!m_mainWindow || widget->window() == m_mainWindow))
            candidates << widget;
    if (QWidget* target = chooseTarget(origin, candidates, direction)) {
        target->setFocus(Qt::OtherFocusReason);
        // What is typed next replaces the field's value instead of joining its text.
        if (auto* field = qobject_cast<QAbstractSpinBox*>(target))
            field->selectAll();
    }
}

QWidget* KeyControler::chooseTarget(const QPoint& origin, const QList<QWidget*>& widgets,
                                    Direction direction)
{
    if (widgets.isEmpty())
        return nullptr;
    QList<Candidate> list;
    for (QWidget* widget : widgets) {
        const QPoint p = screenCentre(widget);
        list.append({widget, p.x() - origin.x(), p.y() - origin.y()});
    }
    // Pairwise exchange: each position takes whichever later candidate should precede it.
    for (int i = 0; i < list.size(); ++i)
        for (int j = i + 1; j < list.size(); ++j)
            if (precedes(list.at(j), list.at(i), direction))
                list.swapItemsAt(i, j);

    // The nearest along the direction is the starting choice; the loop replaces it only with a
    // better one.
    Candidate best = list.first();
    const bool sideways = direction == Left || direction == Right;
    for (const Candidate& c : list) {
        if (!inDirection(c, direction))
            break;
        // Sideways, staying in the same row counts more than being near, up to three times the
        // distance. Going right, (60, 5) replaces (10, 40) because 5 < 40 and 65 < 150, while
        // (200, 0) would not, as 200 is over 150. Up and down, the smaller distance wins: (0, 40)
        // beats (100, 10).
        const bool better = sideways
            ? std::abs(c.dy) < std::abs(best.dy) && distance(c) < 3 * distance(best)
            : distance(c) < distance(best);
        if (better)
            best = c;
    }
    return best.widget;
}
