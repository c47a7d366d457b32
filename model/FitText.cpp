/*
 * Puts a fit's residual into words, either translated in the user's locale or as plain English
 * with C number forms. Both verdicts share the same helpers and differ only in the wording and the
 * locale passed down.
 */
#include "model/FitText.h"

#include <QCoreApplication>
#include <QStringList>

namespace fittext {

namespace {

QString toleranceText(const QLocale& locale)
{
    return locale.toString(autoeq::ToleranceDb, 'f', 1);
}

// The stretches outside the tolerance, "80 Hz – 120 Hz, 5.0 kHz".
QString stretchesText(const autoeq::Residual& r, const QLocale& locale)
{
    // The ends are compared as printed, not as numbers: 5010 to 5040 Hz reads "5.0 kHz" at both
    // ends and is given once.
    QStringList where;
    for (const auto& [from, to] : r.outside) {
        const QString a = hzText(from, locale);
        const QString b = hzText(to, locale);
        where << (a == b ? a : a + QStringLiteral(" – ") + b);
    }
    return where.join(QStringLiteral(", "));
}

} // namespace

QString hzText(double hz, const QLocale& locale)
{
    return hz >= 1000.0 ? locale.toString(hz / 1000.0, 'f', 1) + QStringLiteral(" kHz")
                        : locale.toString(hz, 'f', 0) + QStringLiteral(" Hz");
}

QString verdict(const autoeq::Residual& r)
{
    const QLocale locale;
    if (r.within())
        return QCoreApplication::translate("EqFitBox", "Within ±%1 dB.").arg(toleranceText(locale));
    // Passing both texts to one arg() call fills the two places in a single pass, so inserted text
    // is not searched for markers.
    return QCoreApplication::translate("EqFitBox", "Not within ±%1 dB at %2.")
        .arg(toleranceText(locale), stretchesText(r, locale));
}

QString plainVerdict(const autoeq::Residual& r)
{
    const QLocale c = QLocale::c();
    if (r.within())
        return QStringLiteral("within ±%1 dB").arg(toleranceText(c));
    return QStringLiteral("not within ±%1 dB at %2").arg(toleranceText(c), stretchesText(r, c));
}

} // namespace fittext
