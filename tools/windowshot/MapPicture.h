#pragma once

#include <QImage>

class DataManager;
class MainPanel;

// The upper-left corner as the user would see it with the speaker map shown: the window's
// source selector over a map of its own on the same facade (the window keeps its map hidden),
// twice the size to see it well.
QImage mapPicture(MainPanel* panel, DataManager& dm);
