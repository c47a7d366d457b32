// Filter lists, measurements and microphone calibrations from any bytes: no parser may crash,
// and a filter list taken as valid must write out and read back to the same bands.
#include "dsp/FilterList.h"
#include "dsp/MeasurementFile.h"

#include <QString>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Invalid UTF-8 becomes replacement characters here, so the parsers are given decoded text
    // whatever the bytes were.
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));

    const filterlist::Result list = filterlist::parse(text);
    // A refused or empty list has no bands to compare after a round trip.
    if (!list.isRefused() && !list.bands.isEmpty()) {
        const filterlist::ExportInfo info{QStringLiteral("tuvo"), QStringLiteral("MTQ-7B"), QStringLiteral("CH1"),
                                          QStringLiteral("today")};
        // The one parser has to read back what either writer produces, so both run on the same
        // bands.
        for (bool roomEq : {true, false}) {
            const QString written = roomEq ? filterlist::writeRoomEq(list.bands, info)
                                           : filterlist::writeEqualiser(list.bands, info);
            const filterlist::Result back = filterlist::parse(written);
            // Equal counts also keep the index into back.bands below in range.
            if (back.bands.size() != list.bands.size())
                std::abort();
            for (int i = 0; i < list.bands.size(); ++i) {
                // Frequency must match exactly; gain and Q only to float precision, so a
                // difference that vanishes in the cast to float passes.
                if (back.bands[i].frequency != list.bands[i].frequency
                    || float(back.bands[i].gain) != float(list.bands[i].gain)
                    || float(back.bands[i].q) != float(list.bands[i].q))
                    std::abort();
            }
        }
    }
    (void)filterlist::graphicGains(list.graphic, {20, 1000, 20000});

    // The curve goes to the writer even when the text gave no points.
    const measurementfile::Curve curve = measurementfile::parse(text);
    (void)measurementfile::write(curve.points, {}, measurementfile::Format::Frd);
    const measurementfile::Calibration cal = measurementfile::parseCalibration(text);
    (void)cal.at(1000.0);
    return 0;
}
