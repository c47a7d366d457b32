#pragma once

#include <QByteArray>

// The firmware image the upgrade tests send, and the sum the loader works out over it.

// 5001 bytes: 1250 whole words and one byte over, which goes out padded.
inline QByteArray firmware()
{
    QByteArray bytes(5001, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7 + 3);
    return bytes;
}

// The loader's sum, worked out here: whole little-endian words only.
inline quint32 wordSum(const QByteArray& bytes)
{
    quint32 sum = 0;
    for (int at = 0; at + 4 <= bytes.size(); at += 4) {
        const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData() + at);
        sum += quint32(b[0]) | quint32(b[1]) << 8 | quint32(b[2]) << 16 | quint32(b[3]) << 24;
    }
    return sum;
}
