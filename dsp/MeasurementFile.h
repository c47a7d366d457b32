#pragma once

#include <QString>
#include <QVector>

// Frequency responses as text: the measuring program's export (comment lines starting with
// '*', then "frequency, dB, phase" rows separated by commas, tabs, spaces or semicolons), FRD
// ("frequency dB phase"), and microphone calibration files ("frequency dB" rows after an
// optional sensitivity line).
namespace measurementfile {

struct Point {
    double hz = 0.0;
    double db = 0.0;
    double deg = 0.0;
};

struct Curve {
    QVector<Point> points;   // by rising frequency, one point per frequency
    QString error;           // why nothing could be read; empty when points were read
    int skippedLines = 0;    // rows that were neither comments nor data
};

// Reads a measurement in either text form. Rows with fewer than two numbers, or a frequency
// that is not positive, are skipped and counted; a file without a single data row is refused.
Curve parse(const QString& text);

// A microphone's correction: dB to take off a reading at each frequency.
struct Calibration {
    QVector<Point> points;
    double sensitivity = 0.0;   // from a "*1000Hz -38.6" or "Sens Factor =-38.6dB" line
    bool hasSensitivity = false;
    QString error;

    bool isValid() const { return error.isEmpty() && !points.isEmpty(); }
    // The correction at a frequency: interpolated on the log-frequency axis, held constant
    // beyond the file's first and last rows.
    double at(double hz) const;
};

Calibration parseCalibration(const QString& text);

// Facts written as comment lines above the rows.
struct Header {
    QString tool;
    QString model;
    QString channel;
    int positions = 1;
    QString date;
};

enum class Format { Text, Frd };
// The points with comment lines naming the tool, model, channel, positions and date; values
// with three decimals.
QString write(const QVector<Point>& points, const Header& header, Format format);

} // namespace measurementfile
