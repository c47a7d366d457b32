/*
 * Finds tweeters whose high-pass is off or too low and words the question put to the installer.
 * exposed() scans one image, newlyExposed() runs that scan on the states before and after an
 * action and keeps what was added, and question() turns such a list into one sentence. Nothing is
 * stored between calls; the floor is passed in each time.
 */
#include "model/TweeterGuard.h"

#include "device/DspConfig.h"
#include "model/SpeakerRoles.h"

#include <QCoreApplication>
#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace tweeterguard {

namespace {

QString translated(const char* text)
{
    return QCoreApplication::translate("TweeterGuard", text);
}

} // namespace

bool isTweeter(int role)
{
    return role == 3 || role == 4 || role == 11 || role == 12;
}

QList<Exposed> exposed(const DspConfig& image, int floorHz)
{
    QList<Exposed> out;
    // A floor of zero or less switches the check off altogether, even for a tweeter without a
    // high-pass.
    if (floorHz <= 0)
        return out;
    for (int c = 0; c < image.outputCount(); ++c) {
        const int role = image.speakerRole(c);
        if (!isTweeter(role))
            continue;
        const layout::FilterBand hp = image.band(c, layout::HighPassBand);
        // Order and frequency are rounded before the test, so 999.6 Hz passes a floor of 1000, and
        // a high-pass exactly at the floor counts as protection.
        const bool on = std::lround(hp.order) > 0;
        const int hz = int(std::lround(hp.frequency));
        if (!on || hz < floorHz)
            out.append({c, role, on ? hz : 0});
    }
    return out;
}

QList<Exposed> newlyExposed(const DspConfig& before, const DspConfig& after, int floorHz)
{
    const QList<Exposed> was = exposed(before, floorHz);
    QList<Exposed> out;
    for (const Exposed& e : exposed(after, floorHz)) {
        // Matched by channel alone: with a floor of 1000, a high-pass dragged from 800 to 500 Hz
        // is not new, while one dragged from 1200 to 900 Hz is.
        const bool already = std::any_of(was.cbegin(), was.cend(), [&e](const Exposed& w) { return w.channel == e.channel; });
        if (!already)
            out.append(e);
    }
    return out;
}

QString frequencyText(int hz)
{
    const QLocale locale;
    // Up to four significant digits without trailing zeros: 1250 gives 1.25 kHz, with the decimal
    // sign of the default locale.
    if (hz >= 1000)
        return translated(QT_TRANSLATE_NOOP("TweeterGuard", "%1 kHz")).arg(locale.toString(hz / 1000.0, 'g', 4));
    return translated(QT_TRANSLATE_NOOP("TweeterGuard", "%1 Hz")).arg(hz);
}

QString question(const QList<Exposed>& tweeters, int floorHz)
{
    QStringList parts;
    for (const Exposed& e : tweeters) {
        // The role as the role menu names it.
        const QString role = QCoreApplication::translate("ChnTypeCfgMenu", SpeakerRoles::role(e.role).label);
        const QString channel = translated(QT_TRANSLATE_NOOP("TweeterGuard", "CH%1 (%2)")).arg(e.channel + 1).arg(role);
        parts << (e.highPassHz > 0
                      ? translated(QT_TRANSLATE_NOOP("TweeterGuard", "%1 with its high-pass at %2"))
                            .arg(channel, frequencyText(e.highPassHz))
                      : translated(QT_TRANSLATE_NOOP("TweeterGuard", "%1 with its high-pass off")).arg(channel));
    }
    return translated(QT_TRANSLATE_NOOP("TweeterGuard",
                                        "This leaves %1: tweeters can be damaged below %2. Continue?"))
        .arg(parts.join(translated(QT_TRANSLATE_NOOP("TweeterGuard", ", "))), frequencyText(floorHz));
}

} // namespace tweeterguard
