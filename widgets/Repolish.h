#pragma once

class QWidget;

// Applies the style sheet again after a property its rules select on has changed. The font the
// widget was given is kept: the sheet would put back the font it saw at its first polish, which
// is the one of the window ratio at that time.
void repolish(QWidget* widget);
