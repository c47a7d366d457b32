/*
 * Stacks a grab of the window's source selector above a grab of a temporary speaker map and
 * returns the result at double size.
 */
#include "MapPicture.h"

#include "ui/DevSourceSelector.h"
#include "ui/MainPanel.h"
#include "ui/SpeakerLocator.h"

#include <QPainter>

QImage mapPicture(MainPanel* panel, DataManager& dm)
{
    auto* map = new SpeakerLocator(dm);
    // Lets show() lay the map out for grab() without putting it on the desktop over the window.
    map->setAttribute(Qt::WA_DontShowOnScreen);
    map->show();
    map->updateSpeakerState();
    const QImage selector = panel->sourceSelector()->grab().toImage();
    const QImage car = map->grab().toImage();
    delete map;

    const int gap = 2;
    QImage out(qMax(selector.width(), car.width()), selector.height() + gap + car.height(), QImage::Format_RGB32);
    out.fill(Qt::black);
    QPainter p(&out);
    p.drawImage(0, 0, selector);
    p.drawImage(0, selector.height() + gap, car);
    p.end();
    return out.scaled(out.size() * 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
