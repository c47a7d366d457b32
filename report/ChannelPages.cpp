// A page per output channel, and the page with every channel's curve.
#include "report/Pages.h"

#include "model/ChannelColors.h"
#include "model/TuneText.h"
#include "report/ResponsePlot.h"

#include <QPainter>

namespace report {

namespace {

// Sets the alpha byte to FF over the channel's RGB value. Swatches, curves and the legend take
// their colour from here, so a channel looks the same on its own page and on the overview.
QColor colorOf(int chn)
{
    return QColor(QRgb(0xFF000000u | channelRgb(chn)));
}

// Both pages build their curves here, so a channel's response is computed the same way on each.
// The last member is true for a muted output.
Curve curveOf(const Context& context, int chn)
{
    const DspConfig& config = context.subject.config;
    return {responsePoints(channelElements(config, context.flat, chn)), colorOf(chn), !config.isOutputOn(chn)};
}

// The equaliser bands that are not at 0 dB, in up to two columns of a small table.
double drawBands(const Sheet& sheet, const Context& context, int chn, double y)
{
    const DspConfig& config = context.subject.config;
    QList<int> bands;
    // The gain is compared exactly with zero, so a band at 0.04 dB still gets a row, although one
    // decimal shows it as 0.0.
    for (int band = 0; band < layout::EqBandCount; ++band) {
        if (config.band(chn, band).gain != 0.0f)
            bands << band;
    }
    y = sheet.heading(y, tr(QT_TRANSLATE_NOOP("TuneReport", "Bands not at 0 dB")));
    if (bands.isEmpty()) {
        sheet.text(Sheet::Margin, y, Sheet::ContentWidth, 6, Qt::AlignLeft | Qt::AlignVCenter,
                   tr(QT_TRANSLATE_NOOP("TuneReport", "Every band is at 0 dB.")), Sheet::font(9.5));
        return y + 6.0;
    }
    // The four widths must add up to groupWidth (16 + 26 + 24 + 16 = 82), or the line under the
    // titles no longer matches the cells. Two groups with the gap of 16 take 180 of the content
    // width.
    const double widths[] = {16, 26, 24, 16};
    const double groupWidth = 82.0;
    const double row = 4.6;
    const int perColumn = 16;
    const QString titles[] = {tr(QT_TRANSLATE_NOOP("TuneReport", "Band")), tr(QT_TRANSLATE_NOOP("TuneReport", "Frequency")),
                              tr(QT_TRANSLATE_NOOP("TuneReport", "Gain")), QStringLiteral("Q")};
    // Sixteen bands still fit one column and the seventeenth opens the second. The 31 equaliser
    // bands need at most 16 + 15 rows, so two columns are enough.
    const int columns = bands.size() > perColumn ? 2 : 1;
    for (int c = 0; c < columns; ++c) {
        const double left = Sheet::Margin + c * (groupWidth + 16.0);
        double x = left;
        for (int i = 0; i < 4; ++i) {
            sheet.text(x, y, widths[i], row, Qt::AlignRight | Qt::AlignVCenter, titles[i], Sheet::font(8, true));
            x += widths[i];
        }
        sheet.hline(left, y + row, groupWidth);
    }
    for (int k = 0; k < bands.size(); ++k) {
        const int band = bands[k];
        const layout::FilterBand f = config.band(chn, band);
        // Filled downwards, then across: entry k = 20 lands in the second column (20 / 16 = 1) at
        // row 4 (20 % 16), and the added 1 skips the title row, so its top is y + 23.
        const double left = Sheet::Margin + (k / perColumn) * (groupWidth + 16.0);
        const double top = y + row * (1 + k % perColumn);
        // The cells follow the order of titles and widths, since one loop index serves all three
        // arrays.
        const QString cells[] = {QString::number(band + 1), tunetext::frequencyText(f.frequency),
                                 tr(QT_TRANSLATE_NOOP("TuneReport", "%1 dB")).arg(tunetext::signedNumber(f.gain, 1)),
                                 tunetext::number(f.q, 2)};
        double x = left;
        for (int i = 0; i < 4; ++i) {
            sheet.text(x, top, widths[i], row, Qt::AlignRight | Qt::AlignVCenter, cells[i], Sheet::font(8));
            x += widths[i];
        }
    }
    // The first column is never shorter than the second, so it alone sets the height: 20 bands
    // give 17 rows of 4.6 plus 2, or y + 80.2.
    return y + row * (1 + qMin(int(bands.size()), perColumn)) + 2.0;
}

} // namespace

// Lays the page out from top to bottom with y as the cursor: heading() and field() return the
// position for what comes next, so a row can be added or moved without recomputing the others.
void drawChannelPage(const Sheet& sheet, const Context& context, int chn)
{
    const DspConfig& config = context.subject.config;
    double y = Sheet::Margin;
    sheet.swatch(Sheet::Margin, y + 1.5, 7, colorOf(chn));
    sheet.text(Sheet::Margin + 10, y, 40, 10, Qt::AlignLeft | Qt::AlignVCenter, tunetext::channelName(chn),
               Sheet::font(20, true));
    sheet.text(Sheet::Margin + 40, y, 90, 10, Qt::AlignLeft | Qt::AlignVCenter, roleText(config, chn), Sheet::font(14));
    // Shares the title line with the channel name and role: the box spans the full content width,
    // and right alignment keeps the fingerprint at the far edge.
    sheet.text(Sheet::Margin, y, Sheet::ContentWidth, 10, Qt::AlignRight | Qt::AlignVCenter,
               tr(QT_TRANSLATE_NOOP("TuneReport", "Fingerprint %1")).arg(context.fingerprint), Sheet::font(9),
               QColor(125, 54, 180));
    y += 14.0;

    drawPlot(sheet.painter(), sheet.rect(Sheet::Margin, y, Sheet::ContentWidth, 85), {curveOf(context, chn)}, sheet.unit());
    // The plot is 85 high; the remaining 5 is the gap before the settings.
    y += 90.0;

    y = sheet.heading(y, tr(QT_TRANSLATE_NOOP("TuneReport", "Settings")));
    y = sheet.field(y, tr(QT_TRANSLATE_NOOP("TuneReport", "Role")), roleText(config, chn));
    y = sheet.field(y, tr(QT_TRANSLATE_NOOP("TuneReport", "High-pass")), crossoverText(config, chn, layout::HighPassBand));
    y = sheet.field(y, tr(QT_TRANSLATE_NOOP("TuneReport", "Low-pass")), crossoverText(config, chn, layout::LowPassBand));
    y = sheet.field(y, tr(QT_TRANSLATE_NOOP("TuneReport", "Gain")), gainText(config, chn));
    y = sheet.field(y, tr(QT_TRANSLATE_NOOP("TuneReport", "Delay")), delayText(config, chn));
    y = sheet.field(y, tr(QT_TRANSLATE_NOOP("TuneReport", "Phase")), phaseText(config, chn));
    // The bands are listed whether or not the equaliser is bypassed, so this line has to say if
    // they apply. Its wording, "the bands below", depends on the table being drawn after it.
    y = sheet.field(y, tr(QT_TRANSLATE_NOOP("TuneReport", "Equaliser")),
                    config.isEqBypassed(chn)
                        ? tr(QT_TRANSLATE_NOOP("TuneReport", "bypassed: the bands below are kept, not applied"))
                        : tr(QT_TRANSLATE_NOOP("TuneReport", "on")));
    y += 4.0;
    // The last block on the page, so the returned position is not needed.
    drawBands(sheet, context, chn, y);
}

// Puts the curves of all outputs in one plot, muted ones included, with a legend beneath it in the
// same channel order.
void drawOverviewPage(const Sheet& sheet, const Context& context)
{
    const DspConfig& config = context.subject.config;
    double y = Sheet::Margin;
    sheet.text(Sheet::Margin, y, Sheet::ContentWidth, 10, Qt::AlignLeft | Qt::AlignVCenter,
               tr(QT_TRANSLATE_NOOP("TuneReport", "Every output's response")), Sheet::font(18, true));
    y += 14.0;
    QList<Curve> curves;
    for (int chn = 0; chn < config.outputCount(); ++chn)
        curves << curveOf(context, chn);
    drawPlot(sheet.painter(), sheet.rect(Sheet::Margin, y, Sheet::ContentWidth, 130), curves, sheet.unit());
    y += 136.0;

    // The legend: colour, channel, role; a muted channel's curve is dashed.
    const double columnWidth = Sheet::ContentWidth / 3;
    // The legend runs across before it runs down, three entries to a row: channel index 4 goes to
    // the middle column (4 % 3 = 1) of the second row (4 / 3 = 1), 7 below the first.
    for (int chn = 0; chn < config.outputCount(); ++chn) {
        const double x = Sheet::Margin + (chn % 3) * columnWidth;
        const double top = y + (chn / 3) * 7.0;
        sheet.swatch(x, top + 1.2, 4, colorOf(chn));
        QString text = QStringLiteral("%1  %2").arg(tunetext::channelName(chn), roleText(config, chn));
        // The finished entry is wrapped in a text of its own, so a translation can place the word
        // for muted where its language wants it.
        if (!config.isOutputOn(chn))
            text = tr(QT_TRANSLATE_NOOP("TuneReport", "%1, muted")).arg(text);
        sheet.text(x + 6, top, columnWidth - 6, 6.5, Qt::AlignLeft | Qt::AlignVCenter, text, Sheet::font(9));
    }
}

} // namespace report
