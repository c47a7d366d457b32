#pragma once

#include "dsp/MeasurementFile.h"

#include <QString>

// The File menu's filter lists: a channel's equaliser written as the text measuring programs
// and PC equalisers read, and such a list read back after a line-by-line preview; a channel's
// measured curve written for measuring programs.
namespace formatactions {

// Asks for a filter list, previews it and writes it into the selected (or linked) channels.
void importFilters();
// The same for a file already chosen; false when nothing was written.
bool importFiltersFrom(const QString& path);

// Asks where and in which form to write the selected channel's bands.
void exportFilters();
// The same to a path already chosen: the measuring program's form, or the PC equaliser's when
// equaliser is true. False when it could not be written (the user was told).
bool exportFiltersTo(const QString& path, bool equaliser);

// Asks where and in which form (text or FRD) to write the selected channel's sweep curve.
void exportMeasurement();
// The same to a path already chosen. False when the channel has no curve yet or the file
// could not be written (the user was told).
bool exportMeasurementTo(const QString& path, measurementfile::Format format);

// Asks for a measurement file (text or FRD) and makes it the selected channel's measurement.
void importMeasurement();
// The same for a file already chosen; false when it was not taken (the user was told why).
bool importMeasurementFrom(const QString& path);

// Asks for the microphone's calibration file, or "None" to stop correcting.
void chooseCalibration();
// Takes the calibration in the file (an empty path: none) and remembers it in the settings.
// False when the file cannot be read as one; then the one before stays.
bool setCalibrationFrom(const QString& path);
// At start-up: the calibration the settings remember, when its file still reads.
void restoreCalibration();

} // namespace formatactions
