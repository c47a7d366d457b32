#pragma once

#include <QDir>
#include <QImage>
#include <QString>

class QPainter;
class QRectF;

// Writes one picture, creating its folder; quality as QImage::save takes it (-1 default).
bool saveImage(const QImage& image, const QString& path, int quality = -1);

// The model selection backdrop and the window close button, below the resources folder.
bool writeSelectionImages(const QDir& resources);
// The main window's pictures, below <resources>/images.
bool writeWindowImages(const QDir& resources);
// The value controls' pictures (sliders, EQ strip fill, knob), below <resources>/images.
bool writeControlImages(const QDir& resources);
// The home page's pictures (switches, volume boxes, list arrow), below <resources>/images.
bool writeHomeImages(const QDir& resources);
// The channel strip's link square, unlit and lit, below <resources>/images.
bool writeStripImages(const QDir& resources);
// The scene box's Delete picture, below <resources>/images.
bool writeSceneImages(const QDir& resources);
// The desktop icon in the hicolor theme's sizes, below <resources>/icons/hicolor.
bool writeAppIcons(const QDir& resources);

// The page bar's undo and redo arrows, below <resources>/images.
bool writeEditImages(const QDir& resources);

// The brand's mark (five rising bars) painted into box.
void paintMark(QPainter& p, const QRectF& box);

// The speaker map's car picture and its speaker marks, below <resources>/images.
bool writeSpeakerMapImages(const QDir& resources);

// The speaker test's level slider (backdrop, fill, handle), below <resources>/images.
bool writeSpeakerTestImages(const QDir& resources);
