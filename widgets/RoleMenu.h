#pragma once

#include <QMenu>

// The base of a speaker-role menu that a ComboBox opens in place of its list: announces the
// chosen entry by its index and deletes itself when it closes.
class RoleMenu : public QMenu
{
    Q_OBJECT

public:
    explicit RoleMenu(QWidget* parent = nullptr);

signals:
    void optionChanged(int index);
};
