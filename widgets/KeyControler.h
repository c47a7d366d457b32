#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QStringList>

class QWidget;

// The application-wide keyboard filter: "+", "=" and Page Up move the focus up, "-" and
// Page Down down, Left and Right sideways, to the nearest value control in that direction.
// Up and Down pass through to the focused control, which steps its value with them.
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
