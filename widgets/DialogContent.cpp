/*
 * Supplies the defaults a panel gets unless it overrides them: it may be closed at any time and
 * its current size serves as the design size.
 */
#include "widgets/DialogContent.h"

#include "widgets/UiScale.h"

#include <QBoxLayout>
#include <QPushButton>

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

bool DialogContent::cancelRequested()
{
    return false;
}

QHBoxLayout* DialogContent::okCancelRow(QPushButton* ok, QPushButton* cancel)
{
    for (QPushButton* button : {ok, cancel}) {
        button->setFont(UiScale::font(13));
        button->setFixedSize(UiScale::w(90), UiScale::h(25));
    }
    // The row has no parent yet; the caller has to add it to a layout.
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addSpacing(UiScale::w(30));
    row->addWidget(cancel);
    row->addStretch();
    return row;
}
