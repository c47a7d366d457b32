#pragma once

#include "device/DspConfig.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// The committed filter lists, measurements and calibrations, and the band bytes they end in.

inline QString formatData(const char* name)
{
    return qEnvironmentVariable("TUVO_TEST_DATA") + QStringLiteral("/formats/") + QLatin1String(name);
}

// A channel's equaliser bands as the processor's block holds them, byte for byte.
inline QByteArray bandBytes(const DspConfig& cfg, int chn)
{
    QByteArray bytes;
    for (int band = 0; band < layout::EqBandCount; ++band) {
        const layout::FilterBand b = cfg.band(chn, band);
        for (float v : {b.order, b.frequency, b.gain, b.q})
            bytes.append(reinterpret_cast<const char*>(&v), sizeof v);
    }
    return bytes;
}
