/*
 * Replaces the combo's list with a role menu built by a factory that all combos share. showPopup()
 * opens the menu, and the menu's destruction triggers doMenuClosed(), which ends the pop-up state.
 */
#include "widgets/ComboBox.h"

#include "widgets/RoleMenu.h"

#include <QStyledItemDelegate>

namespace {

ComboBox::RoleMenuFactory& roleMenuFactory()
{
    static ComboBox::RoleMenuFactory factory;
    return factory;
}

} // namespace

void ComboBox::setRoleMenuFactory(RoleMenuFactory factory)
{
    roleMenuFactory() = std::move(factory);
}

ComboBox::ComboBox(QWidget* parent)
    : QComboBox(parent)
{
    // Items drawn through the style sheet like every other list.
    setItemDelegate(new QStyledItemDelegate(this));
}

void ComboBox::showPopup()
{
    if (!m_channel || !roleMenuFactory()) {
        QComboBox::showPopup();
        return;
    }
    // One menu at a time: the guarded pointer empties itself once the menu is destroyed.
    if (m_menu)
        return;
    RoleMenu* menu = roleMenuFactory()(m_channel, nullptr);
    if (!menu)
        return;
    m_menu = menu;
    connect(menu, &QObject::destroyed, this, &ComboBox::doMenuClosed);
    connect(menu, &RoleMenu::optionChanged, this, &QComboBox::setCurrentIndex);
    menu->popup(mapToGlobal(QPoint(0, height() + 1)));
}

void ComboBox::hidePopup()
{
    if (m_channel)
        return;
    QComboBox::hidePopup();
}

void ComboBox::doMenuClosed(QObject* /*menu*/)
{
    m_menu = nullptr;
    // Calls the base directly, since the override returns early while a channel is set.
    QComboBox::hidePopup();
}
