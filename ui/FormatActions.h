#pragma once

#include "dsp/MeasurementFile.h"

#include <QString>

class ConfigManger;
class DataManager;

// The File menu's filter lists: a channel's equaliser written as the text measuring programs
// and PC equalisers read, and such a list read back after a line-by-line preview; a channel's
// measured curve written for measuring programs.
namespace formatactions {

// Asks for a filter list, previews it and writes it into the selected (or linked) channels.
void importFilters(DataManager& dm);
// The same for a file already chosen; false when nothing was written.
bool importFiltersFrom(DataManager& dm, const QString& path);

// Asks where and in which form to write the selected channel's bands.
void exportFilters(const DataManager& dm);
// The same to a path already chosen: the measuring program's form, or the PC equaliser's when
// equaliser is true. False when it could not be written (the user was told).
bool exportFiltersTo(const DataManager& dm, const QString& path, bool equaliser);

// Asks where and in which form (text or FRD) to write the selected channel's sweep curve.
void exportMeasurement(const DataManager& dm);
// The same to a path already chosen. False when the channel has no curve yet or the file
// could not be written (the user was told).
bool exportMeasurementTo(const DataManager& dm, const QString& path, measurementfile::Format format);

// Asks for a measurement file (text or FRD) and makes it the selected channel's measurement.
void importMeasurement(DataManager& dm);
// The same for a file already chosen; false when it was not taken (the user was told why).
bool importMeasurementFrom(DataManager& dm, const QString& path);

// Asks for the microphone's calibration file, or "None" to stop correcting.
void chooseCalibration(DataManager& dm, ConfigManger& config);
// Takes the calibration in the file (an empty path: none) and remembers it in the settings.
// False when the file cannot be read as one; then the one before stays.
bool setCalibrationFrom(DataManager& dm, ConfigManger& config, const QString& path);
// At start-up: the calibration the settings remember, when its file still reads.
void restoreCalibration(DataManager& dm, const ConfigManger& config);

} // namespace formatactions
