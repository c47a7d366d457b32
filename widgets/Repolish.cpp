#include "widgets/Repolish.h"

#include <QStyle>
#include <QWidget>

void repolish(QWidget* widget)
{
    // A widget not yet polished takes its rules at its first polish, which drops whatever the
    // sheet worked out for it before; polishing it now would be done twice.
    if (!widget->testAttribute(Qt::WA_WState_Polished))
        return;
    const bool ownFont = widget->testAttribute(Qt::WA_SetFont);
    const QFont font = widget->font();
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    if (ownFont)
        widget->setFont(font);
}
