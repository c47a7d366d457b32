#pragma once

#include <QString>

class SysManager;

// Pictures one of the tuning dialogs over the main window, opened the way the user opens it:
// "menu" the strip's right-click menu on CH3, "copy" its "Copy settings to…" question,
// "mirror" its "Mirror to the other side" question from CH1, "role" the question before a
// role change throws away CH3's tuned crossover, "tweeter" the question before CH1's tweeter
// loses its high-pass, "protection" the File menu's "Speaker Protection…". Returns the exit
// code.
int dialogShot(SysManager& sys, const QString& which, const QString& path);
