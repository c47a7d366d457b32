#pragma once

#include <QString>

class SysManager;

// Pictures the speaker test after a test against the virtual processor: "panel" the panel on
// its own as the test left it, "apply" with the Apply delays question below it; "page" the
// window on the measurement page (opened from the page bar) after the test, "page-apply" with
// the question over it. Speaker distances may be scripted ("3.1,2.4,...", metres per channel,
// 0 for no speaker); without them the virtual room answers by the channels' speaker roles.
// Returns the exit code.
int speakerTestShot(SysManager& sys, const QString& step, const QString& distances, const QString& path);
