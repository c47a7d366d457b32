#pragma once

#include <QString>

class ConfigManger;

// Runs File > "Load Default Scene" and pictures its notice: "notice" while it waits (with its
// Cancel button), "cancelled" right after Cancel was pressed. The program ends with the picture.
void startCancelShot(ConfigManger& config, const QString& moment, const QString& path);
