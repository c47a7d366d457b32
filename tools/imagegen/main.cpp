// Paints every picture the tool ships, with QPainter, below a resources folder:
//   src/Qrcs/selDevImg/chooseBg.jpg        the model selection backdrop (1012 x 760)
//   images/window-close.png                the close button of the frameless windows
//   images/window-minimize.png, window-maximize.png, window-normalize.png
//                                          window buttons (light strokes on transparent)
//   images/device-connected.png, device-disconnected.png
//                                          connection indicator backdrops
//   images/menu-file.png                   icon of the File button
//   images/edit-undo.png, edit-redo.png    icons of the page bar's undo and redo buttons
//   images/title-logo.png, about-logo.png  logos of the title bar and the about box
//   images/h-slider-groove.png, h-slider-subpage.png, h-slider-handle.png
//   images/slider-groove.png, slider-addpage.png, slider-handle.png
//                                          slider pictures, horizontal and vertical
//   images/eqslider-subpage.png            the EQ strip's fill below its handle
//   images/knob.png                        the knob's cap, pointing to the arc's start
//   images/combo-arrow.png                 the family lists' drop-down arrow
//   images/gain-volume-on.png, gain-volume-off.png
//                                          channel on/off switches
//   images/volume-on.png, volume-mute.png  the volume boxes' speaker buttons
//   images/main-volume-bg.png              the volume boxes' level bar backdrop
//   images/link-on.png, link-off.png       the channel pairs' link switch
//   images/switch-linker.png, switch-linker-on.png
//                                          the link square of a channel box, unlit and lit
//   images/scene-delete.png                the scene box's Delete button
//   icons/hicolor/<n>x<n>/apps/io.tuvo.Tuvo.png
//                                          the desktop icon, installed into the icon theme
//   images/car-speaker.png                 the speaker map's car seen from above (436 x 532)
//   images/speaker-left.png, speaker-down.png, speaker-right.png
//                                          the speaker map's marks at each place
//   images/gain-slider-backgrund.png, gain-slider-subpage.png, gain-slider-handle.png
//                                          the speaker test's level slider
// Not part of the tool's build; run it by hand when the pictures change, from the repository root:
//   cmake -S tools/imagegen -B build-imagegen -G Ninja && cmake --build build-imagegen
//   QT_QPA_PLATFORM=offscreen build-imagegen/imagegen resources
// and commit the images it writes.

#include "ImageWriter.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>

bool saveImage(const QImage& image, const QString& path, int quality)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!image.save(path, nullptr, quality)) {
        QTextStream(stderr) << "cannot write " << path << '\n';
        return false;
    }
    QTextStream(stdout) << "wrote " << path << '\n';
    return true;
}

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        QTextStream(stderr) << "usage: imagegen <resources folder>\n";
        return 2;
    }
    const QDir resources(QString::fromLocal8Bit(argv[1]));
    bool ok = writeSelectionImages(resources);
    ok = writeWindowImages(resources) && ok;
    ok = writeControlImages(resources) && ok;
    ok = writeHomeImages(resources) && ok;
    ok = writeStripImages(resources) && ok;
    ok = writeSceneImages(resources) && ok;
    ok = writeAppIcons(resources) && ok;
    ok = writeEditImages(resources) && ok;
    ok = writeSpeakerMapImages(resources) && ok;
    ok = writeSpeakerTestImages(resources) && ok;
    return ok ? 0 : 1;
}
