// A channel's settings in the report's words.
#include "report/Pages.h"

#include "model/Acoustics.h"
#include "model/SpeakerRoles.h"
#include "model/TuneText.h"

#include <QPainter>

namespace report {

// Both the front page's table and the channel pages take the role from here, so they cannot word
// it differently.
QString roleText(const DspConfig& config, int chn)
{
    return SpeakerRoles::label(config.speakerRole(chn));
}

// The same band index picks the filter and its crossover type, so it has to be one of the
// crossover bands; the front page passes layout::HighPassBand and layout::LowPassBand.
QString crossoverText(const DspConfig& config, int chn, int band)
{
    const layout::FilterBand f = config.band(chn, band);
    return tunetext::crossoverText(f.order, f.frequency, config.crossoverType(chn, band));
}

QString gainText(const DspConfig& config, int chn)
{
    const QString gain = tr(QT_TRANSLATE_NOOP("TuneReport", "%1 dB")).arg(tunetext::signedNumber(config.outputGain(chn), 1));
    // The muted form wraps the finished gain text instead of replacing it, so the reader still
    // sees the level that applies once the output is on again.
    return config.isOutputOn(chn) ? gain : tr(QT_TRANSLATE_NOOP("TuneReport", "%1, muted")).arg(gain);
}

QString delayText(const DspConfig& config, int chn)
{
    const double ms = config.outputDelay(chn);
    // The distance sound travels in that time: what the installer measured in the car.
    const double cm = acoustics::cmForMs(ms);
    return tr(QT_TRANSLATE_NOOP("TuneReport", "%1 ms (%2 cm)")).arg(tunetext::number(ms, 2), tunetext::number(cm, 1));
}

QString phaseText(const DspConfig& config, int chn)
{
    return QStringLiteral("%1°").arg(tunetext::number(config.outputPhase(chn), 0));
}

void drawFooter(const Sheet& sheet, const Context& context, int page)
{
    // 297 - 15 - 5 puts the footer text at 277 mm with its rule at 276 mm, 2 mm below
    // Sheet::Bottom (274 mm), where page content has to end.
    const double y = Sheet::Height - Sheet::Margin - 5.0;
    sheet.hline(Sheet::Margin, y - 1.0, Sheet::ContentWidth);
    const QFont font = Sheet::font(7.5);
    const QColor grey(90, 90, 90);
    const double third = Sheet::ContentWidth / 3;
    sheet.text(Sheet::Margin, y, third, 5, Qt::AlignLeft | Qt::AlignVCenter,
               tr(QT_TRANSLATE_NOOP("TuneReport", "Fingerprint %1")).arg(context.fingerprint), font, grey);
    // Model and tune go in through one arg() call: a tune can be a file name, and a "%1" inside it
    // must not be taken for a placeholder.
    sheet.text(Sheet::Margin + third, y, third, 5, Qt::AlignHCenter | Qt::AlignVCenter,
               QStringLiteral("%1 · %2").arg(context.subject.model, context.subject.tune), font, grey);
    sheet.text(Sheet::Margin + 2 * third, y, third, 5, Qt::AlignRight | Qt::AlignVCenter,
               tr(QT_TRANSLATE_NOOP("TuneReport", "Page %1 of %2")).arg(page).arg(context.pages), font, grey);
}

} // namespace report
