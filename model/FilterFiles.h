#pragma once

#include "device/MeasureResults.h"
#include "dsp/FilterList.h"
#include "dsp/MeasurementFile.h"
#include "model/DataManager.h"

// Between the facade's channels and the text files of filter lists and measurements: what an
// export writes and what an import asks the facade to write. Shared by the window and tuvo-cli.
namespace filterfiles {

// The channel's 31 bands as the image stores them (whole hertz).
QVector<filterlist::Band> channelBands(const DataManager& dm, int chn);
// The header facts: this tool and its version, the model, "CH3" and the time now.
filterlist::ExportInfo exportInfo(const DataManager& dm, int chn);
// The crossovers the model offers, so that only those are proposed.
filterlist::Offer offerOf(const ProcessorModel& model);
// What a read list writes: its peaking bands (or its graphic curve fitted onto the 31
// standard centres), and when asked the first high- and low-pass offered and the preamp.
DataManager::FilterImport importOf(const filterlist::Result& list, bool crossovers, bool preamp);

// The measured points of a sweep curve, each at the frequency it was played at, in dB.
QVector<measurementfile::Point> sweepPoints(const SweepCurve& curve);
// A measurement read from a file as a sweep curve: its levels interpolated on the log-frequency
// axis at each frequency the processor plays; points beyond the file's first and last
// frequency stay unmeasured. received counts the points that have a level.
SweepCurve sweepOf(const QVector<measurementfile::Point>& points);
measurementfile::Header sweepHeader(const DataManager& dm, int chn, int positions = 1);

} // namespace filterfiles
