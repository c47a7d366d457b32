#include "widgets/Repolish.h"

#include <QStyle>
#include <QWidget>

void repolish(QWidget* widget)
{
    const bool ownFont = widget->testAttribute(Qt::WA_SetFont);
    const QFont font = widget->font();
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    if (ownFont)
        widget->setFont(font);
}
