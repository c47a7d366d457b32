#pragma once

#include <QString>

// Runs File > "Load Default Scene" and pictures its notice: "notice" while it waits (with its
// Cancel button), "cancelled" right after Cancel was pressed. The program ends with the picture.
void startCancelShot(const QString& moment, const QString& path);
