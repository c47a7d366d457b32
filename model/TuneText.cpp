/*
 * Turns raw tuning values into short texts: channels, sources, crossovers, and numbers with a
 * typographic minus. The functions keep no state and build on one another: crossoverText() joins a
 * frequency, a slope and a family name, and the first two format their figures through number().
 * Words go through tr() when a function is called, so they follow the language installed at that
 * moment, while names such as CH3 or SPDIF stay fixed.
 */
#include "model/TuneText.h"

#include "device/DspConfig.h"

#include <QCoreApplication>
#include <QStringList>

#include <cmath>

namespace tunetext {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("TuneText", text);
}

// U+2212, the minus sign of typesetting: a hyphen reads as a dash in a sentence.
const QChar Minus(0x2212);

} // namespace

QString firmwareText(quint32 version)
{
    return QStringLiteral("V%1.%2.%3").arg((version >> 16) & 0xFF).arg((version >> 8) & 0xFF).arg(version & 0xFF);
}

QString channelName(int chn)
{
    return QStringLiteral("CH%1").arg(chn + 1);
}

QString channelList(const QList<int>& channels)
{
    QStringList names;
    for (int c : channels)
        names << channelName(c);
    return names.join(QLatin1Char('+'));
}

QString sourceName(int source)
{
    static const char* const names[] = {"HIGH-IN", "LOW-IN", "BT", "SPDIF", "DSD"};
    return DspConfig::isSource(source) ? QLatin1String(names[source]) : QString();
}

QString familyName(int family)
{
    switch (family) {
    case 1:
        return tr(QT_TRANSLATE_NOOP("TuneText", "Bessel"));
    case 2:
        return tr(QT_TRANSLATE_NOOP("TuneText", "Linkwitz"));
    default:
        return tr(QT_TRANSLATE_NOOP("TuneText", "Butterworth"));
    }
}

QString number(double value, int decimals)
{
    // The magnitude is formatted alone so that the sign can be added as U+2212 instead of the
    // hyphen QString::number() would write.
    QString text = QString::number(std::fabs(value), 'f', decimals);
    // A value that rounds to zero is shown without a sign.
    const bool zero = text.count(QLatin1Char('0')) + text.count(QLatin1Char('.')) == text.size();
    if (value < 0 && !zero)
        text.prepend(Minus);
    return text;
}

QString signedNumber(double value, int decimals)
{
    const QString text = number(value, decimals);
    return value > 0 && text != number(0.0, decimals) ? QLatin1Char('+') + text : text;
}

// Both texts get the same number of decimals, raised one at a time until they differ: −3.04 and
// −3.01 at one decimal would both read −3.0, so they come out with two. Equal values keep the
// decimals asked for.
Pair numbers(double a, double b, int decimals, bool withSign)
{
    const auto format = [withSign](double v, int d) { return withSign ? signedNumber(v, d) : number(v, d); };
    int d = decimals;
    Pair pair{format(a, d), format(b, d)};
    // Single-precision values need no more than nine significant digits to tell apart.
    while (a != b && pair.a == pair.b && d < 9) {
        ++d;
        pair = {format(a, d), format(b, d)};
    }
    return pair;
}

QString slopeText(double order)
{
    // One order is 6 dB per octave, so order 4 reads 24 dB/oct.
    return tr(QT_TRANSLATE_NOOP("TuneText", "%1 dB/oct")).arg(number(order * 6.0, std::floor(order) == order ? 0 : 1));
}

QString frequencyText(double frequency)
{
    // Only a whole frequency drops its decimal: 80 gives 80 Hz, 80.5 gives 80.5 Hz and 99.96 gives
    // 100.0 Hz.
    return tr(QT_TRANSLATE_NOOP("TuneText", "%1 Hz")).arg(number(frequency, std::floor(frequency) == frequency ? 0 : 1));
}

QString offText()
{
    return tr(QT_TRANSLATE_NOOP("TuneText", "off"));
}

QString crossoverText(double order, double frequency, int family)
{
    if (order == 0.0)
        return offText();
    return QStringLiteral("%1 %2 %3").arg(frequencyText(frequency), slopeText(order), familyName(family));
}

QList<int> sourceInputs(int source, int inputs)
{
    QList<int> list;
    if (DspConfig::isStereoSource(source)) {
        // Codes 2, 3 and 4 give the pairs 0 and 1, 2 and 3, 4 and 5. Left is the even index, which
        // inputName() relies on to pick the side.
        list << 2 * source - 4 << 2 * source - 3;
    } else if (DspConfig::isSource(source)) {
        for (int j = 0; j < inputs; ++j)
            list << j;
    }
    return list;
}

QString inputName(int source, int input)
{
    if (DspConfig::isStereoSource(source)) {
        return (input % 2 == 0 ? tr(QT_TRANSLATE_NOOP("TuneText", "%1 left")) : tr(QT_TRANSLATE_NOOP("TuneText", "%1 right")))
            .arg(sourceName(source));
    }
    return tr(QT_TRANSLATE_NOOP("TuneText", "%1 in %2")).arg(sourceName(source)).arg(input + 1);
}

} // namespace tunetext
