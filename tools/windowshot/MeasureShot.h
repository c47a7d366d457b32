#pragma once

#include <QString>

class SysManager;

// Opens the measurement page from the page bar and pictures one moment of it: "live" (the
// microphone's bars with the cursor on a bar), "sweep" (a sweep of scan box `box` about half
// drawn), "swept" (that sweep drawn in full, its notices gone) or "imported" (the measurement
// file read into scan box `box`'s channel). The program ends with the picture.
void startMeasureShot(SysManager& sys, const QString& moment, int box, const QString& path,
                      const QString& measurement = QString());
