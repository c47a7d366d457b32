#pragma once

#include "device/DspConfig.h"

#include <QDateTime>
#include <QString>

// The tune report: the A4 sheet an installer hands over with the car. A front page with the
// model, firmware, date, fingerprint and tune, the input source, the mixing, the volumes and a
// table of the channels; one page per output channel with its response curve as the display
// draws it, its crossovers, gain, delay, phase and the bands that are not at 0 dB; and a page
// with every channel's curve together. Drawn with QPainter on a QPdfWriter, in the language of
// the installed catalogue (context "TuneReport"); needs the GUI application object (fonts).
namespace report {

struct Subject {
    QString model;            // "MTQ-7B", or what is known of it ("MTQ-9D / MTQ-8C")
    QString firmware;         // "V2.1.4"; empty when not known (a tune file)
    QString tune;             // what is reported, in words: liveTune(), storedTune(), a file name
    QDateTime date;
    DspConfig config;         // the scene and the model's counts
    bool globalsKnown = true; // whether config's input source and volumes are the processor's
};

// How callers name what they report.
QString liveTune();
QString storedTune(int position);

// The number of pages the report has: the front page, one per output, the overview.
int pageCount(const Subject& subject);

// Writes the PDF, replacing the file only once it is complete; false with the reason when it
// cannot be written.
bool write(const QString& path, const Subject& subject, QString* error);

} // namespace report
