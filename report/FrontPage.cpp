// The report's front page: who and what, the input side and a table of the channels.
#include "report/Pages.h"

#include "model/TuneText.h"

#include <QPainter>

#include <iterator>

namespace report {

namespace {

using tunetext::number;

// Chained arg() fills the lowest numbered marker first; the bare percent sign has no digit after
// it and stays, so 80 gives a text that starts with "80 % (". A muted volume keeps its numbers and
// gets the word added.
QString volumeText(int percent, double dB, bool on)
{
    const QString text = tr(QT_TRANSLATE_NOOP("TuneReport", "%1 % (%2 dB)")).arg(percent).arg(tunetext::signedNumber(dB, 1));
    return on ? text : tr(QT_TRANSLATE_NOOP("TuneReport", "%1, muted")).arg(text);
}

// The mixing of the sources' inputs into the outputs: one row per input, one column per output.
double drawMixing(const Sheet& sheet, const Context& context, double y)
{
    const DspConfig& config = context.subject.config;
    // With the processor's own settings known, only the selected source is worth a block of rows.
    // Without them config.inputSource() says nothing about the car, so all five sources are
    // listed.
    QList<int> sources;
    if (context.subject.globalsKnown)
        sources << config.inputSource();
    else
        sources << DspConfig::HighIn << DspConfig::LowIn << DspConfig::Bluetooth << DspConfig::Spdif << DspConfig::Dsd;

    const double labelWidth = 30.0;
    // The 150 mm beside the labels are shared equally, 15 mm each for ten outputs. qMax keeps the
    // divisor at 1 when the configuration has no outputs.
    const double cell = (Sheet::ContentWidth - labelWidth) / qMax(1, config.outputCount());
    const double row = 4.3;
    const QFont font = Sheet::font(7.5);
    const QFont bold = Sheet::font(7.5, true);
    for (int chn = 0; chn < config.outputCount(); ++chn)
        sheet.text(Sheet::Margin + labelWidth + chn * cell, y, cell, row, Qt::AlignCenter, tunetext::channelName(chn), bold);
    y += row;
    sheet.hline(Sheet::Margin, y, Sheet::ContentWidth);
    // Each source contributes one row per input it has on this model, and y moves down with every
    // row, so the table's height depends on the sources chosen above.
    for (int source : sources) {
        for (int input : tunetext::sourceInputs(source, config.inputCount())) {
            sheet.text(Sheet::Margin, y, labelWidth, row, Qt::AlignLeft | Qt::AlignVCenter,
                       tunetext::inputName(source, input), font);
            for (int chn = 0; chn < config.outputCount(); ++chn) {
                // The enabled flag alone decides between level and dash: an input mixed in at 0 dB
                // shows its number in bold black, not a dash.
                const bool on = config.isMixEnabled(chn, input, source);
                // A dash where the input is not mixed in, the level where it is.
                sheet.text(Sheet::Margin + labelWidth + chn * cell, y, cell, row, Qt::AlignCenter,
                           on ? number(config.mixLevel(chn, input, source), 1) : QStringLiteral("–"), on ? bold : font,
                           on ? Qt::black : QColor(150, 150, 150));
            }
            y += row;
        }
        // The rule closes one source's block, which separates the sources when several are listed.
        sheet.hline(Sheet::Margin, y, Sheet::ContentWidth);
    }
    return y + 3.0;
}

// One line per output channel: its role and its settings besides the bands.
double drawChannelTable(const Sheet& sheet, const Context& context, double y)
{
    const DspConfig& config = context.subject.config;
    // Column widths in millimetres. They add up to 180, the content width, so widening one column
    // means narrowing another. Widths, titles and the cells of each row must keep the same count
    // and order.
    const double widths[] = {11, 20, 46, 46, 25, 20, 12};
    const QString titles[] = {tr(QT_TRANSLATE_NOOP("TuneReport", "Output")), tr(QT_TRANSLATE_NOOP("TuneReport", "Role")),
                              tr(QT_TRANSLATE_NOOP("TuneReport", "High-pass")), tr(QT_TRANSLATE_NOOP("TuneReport", "Low-pass")),
                              tr(QT_TRANSLATE_NOOP("TuneReport", "Gain")), tr(QT_TRANSLATE_NOOP("TuneReport", "Delay")),
                              tr(QT_TRANSLATE_NOOP("TuneReport", "Phase"))};
    const double row = 4.6;
    // Captures y by reference: each call draws one row and leaves y at the top of the next. A row
    // may hold at most seven cells, because widths is indexed by the cell number.
    const auto drawRow = [&](const QStringList& cells, const QFont& font) {
        double x = Sheet::Margin;
        for (int i = 0; i < cells.size(); ++i) {
            // The box is 1 mm narrower than its column, which leaves a gap between neighbouring
            // cells.
            sheet.text(x, y, widths[i] - 1.0, row, Qt::AlignLeft | Qt::AlignVCenter, cells[i], font);
            x += widths[i];
        }
        y += row;
    };
    drawRow(QStringList(std::begin(titles), std::end(titles)), Sheet::font(7.5, true));
    sheet.hline(Sheet::Margin, y, Sheet::ContentWidth);
    for (int chn = 0; chn < config.outputCount(); ++chn) {
        // The cells follow the order of the titles. The delay is given in milliseconds only,
        // without the distance that delayText() adds, to fit the 20 mm column.
        drawRow({tunetext::channelName(chn), roleText(config, chn), crossoverText(config, chn, layout::HighPassBand),
                 crossoverText(config, chn, layout::LowPassBand), gainText(config, chn),
                 tr(QT_TRANSLATE_NOOP("TuneReport", "%1 ms")).arg(number(config.outputDelay(chn), 2)), phaseText(config, chn)},
                Sheet::font(7.5));
    }
    sheet.hline(Sheet::Margin, y, Sheet::ContentWidth);
    return y + 3.0;
}

} // namespace

// Works down the page with y as the running position: the helpers return the y below what they
// drew, and the next piece starts there. A new block goes between two of these steps and must pass
// y on the same way.
void drawFrontPage(const Sheet& sheet, const Context& context)
{
    const Subject& subject = context.subject;
    const DspConfig& config = subject.config;
    double y = Sheet::Margin;
    // Title and fingerprint share one 10 mm band, aligned left and right, so y advances only after
    // both are drawn.
    sheet.text(Sheet::Margin, y, Sheet::ContentWidth, 10, Qt::AlignLeft | Qt::AlignVCenter,
               tr(QT_TRANSLATE_NOOP("TuneReport", "Tune report")), Sheet::font(20, true));
    // The fingerprint stands out: it is what the installer checks in the car later.
    sheet.text(Sheet::Margin, y, Sheet::ContentWidth, 10, Qt::AlignRight | Qt::AlignVCenter, context.fingerprint,
               Sheet::font(16, true), QColor(125, 54, 180));
    y += 14.0;
    y = sheet.field(y, tr(QT_TRANSLATE_NOOP("TuneReport", "Model")), subject.model);
    y = sheet.field(y, tr(QT_TRANSLATE_NOOP("TuneReport", "Firmware")),
                    subject.firmware.isEmpty() ? tr(QT_TRANSLATE_NOOP("TuneReport", "not known (a tune file does not say)"))
                                               : subject.firmware);
    y = sheet.field(y, tr(QT_TRANSLATE_NOOP("TuneReport", "Date")), subject.date.toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    y = sheet.field(y, tr(QT_TRANSLATE_NOOP("TuneReport", "Fingerprint")), context.fingerprint);
    y = sheet.field(y, tr(QT_TRANSLATE_NOOP("TuneReport", "Tune")), subject.tune);
    y += 4.0;

    y = sheet.heading(y, tr(QT_TRANSLATE_NOOP("TuneReport", "Input source and volumes")));
    // When the globals are not known, the values in config are not the processor's; printing them
    // would mislead, so a note takes their place.
    if (subject.globalsKnown) {
        y = sheet.field(y, tr(QT_TRANSLATE_NOOP("TuneReport", "Input source")), tunetext::sourceName(config.inputSource()));
        y = sheet.field(y, tr(QT_TRANSLATE_NOOP("TuneReport", "Input volume")),
                        volumeText(config.inputVolumePercent(), config.inputVolumeDb(), config.isInputVolumeOn()));
        y = sheet.field(y, tr(QT_TRANSLATE_NOOP("TuneReport", "Output volume")),
                        volumeText(config.outputVolumePercent(), config.outputVolumeDb(), config.isOutputVolumeOn()));
    } else {
        // The note wraps, and its length differs by language. Adding the height that text()
        // returns keeps the next heading below it whether it takes one line or two.
        y += sheet.text(Sheet::Margin, y, Sheet::ContentWidth, 11, Qt::AlignLeft | Qt::TextWordWrap,
                        tr(QT_TRANSLATE_NOOP("TuneReport", "A tune file holds no input source and no volumes: the processor "
                                                           "keeps them. The mixing of every source follows.")),
                        Sheet::font(9.5));
        y += 1.0;
    }
    y += 4.0;

    y = sheet.heading(y, tr(QT_TRANSLATE_NOOP("TuneReport", "Mixing (dB into each output; – not mixed in)")));
    y = drawMixing(sheet, context, y);
    y += 3.0;
    y = sheet.heading(y, tr(QT_TRANSLATE_NOOP("TuneReport", "Outputs")));
    // The table is the last thing on the page, so the y it returns is not needed.
    drawChannelTable(sheet, context, y);
}

} // namespace report
