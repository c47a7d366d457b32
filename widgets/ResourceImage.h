#pragma once

#include <QImage>
#include <QString>

// A picture from the resources, decoded once per process. Every slider of a page draws the
// same few pictures, and decoding them again for each of the hundreds of sliders was the
// largest part of building the window. QImage is implicitly shared, so the copies cost nothing
// until one is changed. GUI thread only.
QImage resourceImage(const QString& path);
