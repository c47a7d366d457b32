#pragma once

#include <QString>

// Pictures the speaker test panel on its own, after a test against the virtual processor:
// "panel" the panel as the test left it, "apply" the Apply delays question over it. Speaker
// distances may be scripted ("3.1,2.4,...", metres per channel, 0 for no speaker); without
// them the virtual room answers by the channels' speaker roles. Returns the exit code.
int speakerTestShot(const QString& step, const QString& distances, const QString& path);
