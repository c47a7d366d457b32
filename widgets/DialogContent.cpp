#include "widgets/DialogContent.h"

DialogContent::DialogContent(QWidget* parent)
    : QFrame(parent)
{
}

bool DialogContent::closable() const
{
    return true;
}

QSize DialogContent::dialogSize() const
{
    return size();
}
