#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QStringList>

class QWidget;

// The application-wide keyboard filter: "+", "=" and Page Up move the focus up, "-" and
// Page Down down, Left and Right sideways, to the nearest value control in that direction.
// Up and Down pass through to the focused control, which steps its value with them. It acts
// on the main window's controls only: text typed into dialogs, file dialogs, message boxes,
// menus and line edits reaches them whole, and a number field that takes negative values
// gets its "-" as a minus sign.
class KeyControler : public QObject
{
    Q_OBJECT

public:
    enum Direction { Left, Right, Up, Down };

    // Installs itself as an event filter on the application object.
    explicit KeyControler(QObject* parent = nullptr);
    ~KeyControler() override;

    // The one instance, null before it is created and after it is gone.
    static KeyControler* instance();

    // Class names of the widgets the focus may move to, in their fixed order.
    static const QStringList& navigableClasses();
    static bool isNavigable(const QWidget* widget);
    // Whether the keys pressed on this widget are the navigator's: it sits in the main window
    // (without one set, in any window that is no dialog or pop-up) and takes no free text.
    bool actsOn(const QWidget* widget) const;
    // A number field whose range goes below zero: "-" is the start of a value there.
    static bool takesMinus(const QWidget* widget);

    // Where navigation starts when no widget has the focus.
    void setMainWindow(QWidget* window) { m_mainWindow = window; }

    // The widget the focus would move to from origin; null without candidates.
    static QWidget* chooseTarget(const QPoint& origin, const QList<QWidget*>& candidates,
                                 Direction direction);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void navigate(Direction direction);

    QPointer<QWidget> m_mainWindow;
};
