/*
 * Makes the menu delete itself on closing, so it must be created with new.
 */
#include "widgets/RoleMenu.h"

RoleMenu::RoleMenu(QWidget* parent)
    : QMenu(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
}
