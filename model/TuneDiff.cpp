/*
 * Compares two tunes and returns their differences as readable lines, channel by channel.
 * compare() turns away incompatible or equal tunes; otherwise a Comparison loads both scenes into
 * parameter images and walks them setting by setting. Each line added there marks the bytes it
 * accounts for in m_explained. unexplained() then reports the differing bytes that no line has
 * claimed, so it must run after the comparisons for the same range.
 */
#include "model/TuneDiff.h"

#include "device/DspConfig.h"
#include "model/SpeakerRoles.h"
#include "model/TuneText.h"

#include <QCoreApplication>

#include <cstddef>
#include <vector>

namespace tune {

namespace {

using namespace tunetext;

QString tr(const char* text)
{
    // The context has to equal the one in the QT_TRANSLATE_NOOP marks, since translations are
    // looked up by context and text together.
    return QCoreApplication::translate("TuneDiff", text);
}

// Channel records lie back to back from the start of the scene, so this is also the step from one
// channel to the next in the scene bytes.
constexpr int RecordSize = int(sizeof(layout::ChannelConfig));

// Byte offsets inside a channel record.
constexpr int bandOffset(int band, int field)
{
    return int(offsetof(layout::ChannelConfig, bands)) + band * int(sizeof(layout::FilterBand)) + field;
}
// Offsets within one filter band, for the second argument of bandOffset(): bandOffset(2,
// GainField) skips two whole bands and then goes to the gain.
constexpr int OrderField = int(offsetof(layout::FilterBand, order));
constexpr int FrequencyField = int(offsetof(layout::FilterBand, frequency));
constexpr int QField = int(offsetof(layout::FilterBand, q));
constexpr int GainField = int(offsetof(layout::FilterBand, gain));

// Walks two scenes field by field, collecting lines and the bytes they account for.
class Comparison
{
public:
    // The counts come from a alone because compatible() has already required b to have the same.
    // The scene bytes are held by reference, so both tunes must outlive this object.
    Comparison(const Tune& a, const Tune& b)
        : m_a(a.inputs, a.outputs)
        , m_b(b.inputs, b.outputs)
        , m_bytesA(a.scene)
        , m_bytesB(b.scene)
        , m_inputs(a.inputs)
        , m_outputs(a.outputs)
        , m_explained(size_t(layout::SceneSize), false)
    {
        m_a.assignScene(a.scene);
        m_b.assignScene(b.scene);
    }

    QList<Difference> run()
    {
        for (int chn = 0; chn < m_outputs; ++chn) {
            // add() and the compare functions take the channel from this member, so it has to be
            // set before any of them is called.
            m_chn = chn;
            compareRole();
            compareCrossover(layout::HighPassBand);
            compareCrossover(layout::LowPassBand);
            for (int band = 0; band < layout::EqBandCount; ++band)
                compareBand(band);
            compareOutput();
            for (int source = 0; source < DspConfig::SourceCount; ++source) {
                for (int input : sourceInputs(source, m_inputs))
                    compareMix(source, input);
            }
            unexplained(chn * RecordSize, (chn + 1) * RecordSize, chn);
        }
        // What follows the last live channel, including records of channels the model does not
        // have, is compared as bytes only. With 0 outputs that is the whole scene.
        unexplained(m_outputs * RecordSize, layout::SceneSize, -1);
        return m_lines;
    }

private:
    // Adds a line and marks the fields behind it (offsets inside the channel record).
    Difference& add(const QString& setting, const QString& from, const QString& to, const QString& line,
                    std::initializer_list<int> fields)
    {
        // Fields are taken as four bytes wide. For channel 1 a field at offset 8 marks scene bytes
        // RecordSize + 8 to RecordSize + 11.
        for (int field : fields) {
            for (int i = 0; i < 4; ++i)
                m_explained[size_t(m_chn * RecordSize + field + i)] = true;
        }
        Difference d;
        d.setting = setting;
        d.channel = m_chn;
        d.from = from;
        d.to = to;
        d.line = line;
        m_lines.append(d);
        // The reference points into the list and is good only until the next line is appended, so
        // callers set the band or input on it at once.
        return m_lines.last();
    }

    QString chn() const { return channelName(m_chn); }

    void compareRole()
    {
        const int a = m_a.speakerRole(m_chn);
        const int b = m_b.speakerRole(m_chn);
        if (a == b)
            return;
        // role() would give any unknown code the label of the unused role, so such codes are shown
        // as numbers; 25 and 30 then remain two different values.
        const auto name = [](int code) {
            return SpeakerRoles::isRole(code) ? SpeakerRoles::label(code) : QString::number(code);
        };
        add(QStringLiteral("role"), name(a), name(b),
            tr(QT_TRANSLATE_NOOP("TuneDiff", "%1 role: %2 → %3")).arg(chn(), name(a), name(b)),
            {int(offsetof(layout::ChannelConfig, role))});
    }

    void compareCrossover(int band)
    {
        const layout::FilterBand a = m_a.band(m_chn, band);
        const layout::FilterBand b = m_b.band(m_chn, band);
        const int familyA = m_a.crossoverType(m_chn, band);
        const int familyB = m_b.crossoverType(m_chn, band);
        QString from = crossoverText(a.order, a.frequency, familyA);
        QString to;
        // An order of 0 means the filter is off. With both on, the parts are compared as displayed
        // text, so a change too small to show adds no part here.
        if (a.order != 0.0f && b.order != 0.0f) {
            // Only what changed is said again on the right.
            QStringList parts;
            if (frequencyText(a.frequency) != frequencyText(b.frequency))
                parts << frequencyText(b.frequency);
            if (slopeText(a.order) != slopeText(b.order))
                parts << slopeText(b.order);
            if (familyA != familyB)
                parts << familyName(familyB);
            to = parts.join(QLatin1Char(' '));
        } else if (a.order != 0.0f || b.order != 0.0f) {
            // One side is off, so the right side is spelled out in full rather than as a list of
            // changed parts.
            to = crossoverText(b.order, b.frequency, familyB);
        } else if (a.frequency != b.frequency || familyA != familyB) {
            // Both off: the settings they would come back with.
            const auto off = [](const layout::FilterBand& f, int family) {
                return QStringLiteral("%1 (%2 %3)").arg(offText(), frequencyText(f.frequency), familyName(family));
            };
            from = off(a, familyA);
            to = off(b, familyB);
        }
        // Returning here marks no bytes. A difference in the gain field alone, or one the texts do
        // not show, therefore still comes out of unexplained() as stored data.
        if (to.isEmpty() || from == to)
            return;
        const bool high = band == layout::HighPassBand;
        const QString line = (high ? tr(QT_TRANSLATE_NOOP("TuneDiff", "%1 high-pass: %2 → %3"))
                                   : tr(QT_TRANSLATE_NOOP("TuneDiff", "%1 low-pass: %2 → %3")))
                                 .arg(chn(), from, to);
        // The -3.0 in the gain field goes with every crossover edit: part of the same change.
        add(high ? QStringLiteral("high-pass") : QStringLiteral("low-pass"), from, to, line,
            {bandOffset(band, OrderField), bandOffset(band, FrequencyField), bandOffset(band, QField),
             bandOffset(band, GainField)});
    }

    void compareBand(int band)
    {
        const layout::FilterBand a = m_a.band(m_chn, band);
        const layout::FilterBand b = m_b.band(m_chn, band);
        // Values are compared exactly and each field gets its own line, so a band with a new gain
        // and a new Q gives two. The order field is not looked at for these bands; a difference
        // there is left to unexplained().
        if (a.gain != b.gain) {
            const Pair t = numbers(a.gain, b.gain, 1, true);
            // The text counts bands from 1 while the band stored in the difference stays 0-based:
            // band 0 is shown as band 1.
            add(QStringLiteral("band-gain"), t.a, t.b,
                tr(QT_TRANSLATE_NOOP("TuneDiff", "%1 band %2: gain %3 → %4 dB")).arg(chn()).arg(band + 1).arg(t.a, t.b),
                {bandOffset(band, GainField)}).band = band;
        }
        if (a.frequency != b.frequency) {
            const Pair t = numbers(a.frequency, b.frequency, 0, false);
            add(QStringLiteral("band-frequency"), t.a, t.b,
                tr(QT_TRANSLATE_NOOP("TuneDiff", "%1 band %2: %3 → %4 Hz")).arg(chn()).arg(band + 1).arg(t.a, t.b),
                {bandOffset(band, FrequencyField)}).band = band;
        }
        if (a.q != b.q) {
            const Pair t = numbers(a.q, b.q, 1, false);
            add(QStringLiteral("band-q"), t.a, t.b,
                tr(QT_TRANSLATE_NOOP("TuneDiff", "%1 band %2: Q %3 → %4")).arg(chn()).arg(band + 1).arg(t.a, t.b),
                {bandOffset(band, QField)}).band = band;
        }
    }

    void compareOutput()
    {
        using C = layout::ChannelConfig;
        const layout::ChannelConfig& a = m_a.block().channels[m_chn];
        const layout::ChannelConfig& b = m_b.block().channels[m_chn];
        if (a.gain != b.gain) {
            const Pair t = numbers(a.gain, b.gain, 1, true);
            add(QStringLiteral("gain"), t.a, t.b,
                tr(QT_TRANSLATE_NOOP("TuneDiff", "%1 gain: %2 → %3 dB")).arg(chn(), t.a, t.b), {int(offsetof(C, gain))});
        }
        // Any nonzero value counts as on, so 1 against 2 gives no line here and is reported later
        // as differing bytes.
        if ((a.outputOn != 0.0f) != (b.outputOn != 0.0f)) {
            const QString on = tr(QT_TRANSLATE_NOOP("TuneDiff", "on"));
            const QString muted = tr(QT_TRANSLATE_NOOP("TuneDiff", "muted"));
            const QString from = a.outputOn != 0.0f ? on : muted;
            const QString to = b.outputOn != 0.0f ? on : muted;
            add(QStringLiteral("output"), from, to,
                tr(QT_TRANSLATE_NOOP("TuneDiff", "%1 output: %2 → %3")).arg(chn(), from, to), {int(offsetof(C, outputOn))});
        }
        if (a.delay != b.delay) {
            const Pair t = numbers(a.delay, b.delay, 2, false);
            add(QStringLiteral("delay"), t.a, t.b,
                tr(QT_TRANSLATE_NOOP("TuneDiff", "%1 delay: %2 → %3 ms")).arg(chn(), t.a, t.b), {int(offsetof(C, delay))});
        }
        if (a.phase != b.phase) {
            const Pair t = numbers(a.phase, b.phase, 0, false);
            add(QStringLiteral("phase"), t.a, t.b,
                tr(QT_TRANSLATE_NOOP("TuneDiff", "%1 phase: %2° → %3°")).arg(chn(), t.a, t.b), {int(offsetof(C, phase))});
        }
        // The flag says bypassed, so the words run the other way round from the output switch: 0
        // reads as on, nonzero as bypassed.
        if ((a.eqBypass != 0.0f) != (b.eqBypass != 0.0f)) {
            const QString on = tr(QT_TRANSLATE_NOOP("TuneDiff", "on"));
            const QString bypassed = tr(QT_TRANSLATE_NOOP("TuneDiff", "bypassed"));
            const QString from = a.eqBypass != 0.0f ? bypassed : on;
            const QString to = b.eqBypass != 0.0f ? bypassed : on;
            add(QStringLiteral("eq"), from, to,
                tr(QT_TRANSLATE_NOOP("TuneDiff", "%1 EQ: %2 → %3")).arg(chn(), from, to), {int(offsetof(C, eqBypass))});
        }
    }

    // Where a mix entry's level and switch lie in the channel record.
    static void mixFields(int source, int input, int* level, int* flag)
    {
        using C = layout::ChannelConfig;
        // These two sources keep one array of levels and one of switches, a four-byte float per
        // input, so input 2 lies 8 bytes into each array.
        if (source == DspConfig::HighIn || source == DspConfig::LowIn) {
            const int base = source == DspConfig::HighIn ? int(offsetof(C, analogALevel)) : int(offsetof(C, analogBLevel));
            const int flags = source == DspConfig::HighIn ? int(offsetof(C, analogAOn)) : int(offsetof(C, analogBOn));
            *level = base + 4 * input;
            *flag = flags + 4 * input;
            return;
        }
        // The other sources have one block each, counted from Bluetooth. Only the parity of the
        // input matters within it: inputs 2 and 3 pick the left and right fields of their source's
        // block.
        const int block = int(offsetof(C, stereo)) + (source - DspConfig::Bluetooth) * int(sizeof(layout::StereoMix));
        const bool left = input % 2 == 0;
        *level = block + (left ? int(offsetof(layout::StereoMix, leftLevel)) : int(offsetof(layout::StereoMix, rightLevel)));
        *flag = block + (left ? int(offsetof(layout::StereoMix, leftOn)) : int(offsetof(layout::StereoMix, rightOn)));
    }

    void compareMix(int source, int input)
    {
        const double levelA = m_a.mixLevel(m_chn, input, source);
        const double levelB = m_b.mixLevel(m_chn, input, source);
        const bool onA = m_a.isMixEnabled(m_chn, input, source);
        const bool onB = m_b.isMixEnabled(m_chn, input, source);
        // The level counts even when the input is off on both sides, so a changed level behind a
        // closed switch still gives a line.
        if (onA == onB && levelA == levelB)
            return;
        const Pair t = numbers(levelA, levelB, 1, true);
        const QString dB = tr(QT_TRANSLATE_NOOP("TuneDiff", "%1 dB"));
        // An input that is on shows its level and one that is off shows only the word, so
        // switching off an input at an unchanged level still reads as a change.
        QString from = onA ? dB.arg(t.a) : offText();
        QString to = onB ? dB.arg(t.b) : offText();
        if (from == to) {
            // Both off, at different levels: the levels they would come back with.
            const QString offAt = tr(QT_TRANSLATE_NOOP("TuneDiff", "off (%1 dB)"));
            from = offAt.arg(t.a);
            to = offAt.arg(t.b);
        }
        // One line speaks for level and switch together, so both fields are marked even when only
        // one of them changed; otherwise the other could turn up again as raw data.
        int level = 0;
        int flag = 0;
        mixFields(source, input, &level, &flag);
        Difference& d = add(QStringLiteral("mix"), from, to,
                            tr(QT_TRANSLATE_NOOP("TuneDiff", "mix: %1 → %2: %3 → %4"))
                                .arg(inputName(source, input), chn(), from, to),
                            {level, flag});
        d.input = inputName(source, input);
    }

    // Bytes of [begin, end) that differ without any line saying so, one line per run.
    void unexplained(int begin, int end, int chn)
    {
        int run = -1;
        // The loop goes one step past the range: at end nothing differs, which closes a run
        // reaching the last byte. The test i < end comes first so that the buffers are not read
        // there.
        for (int i = begin; i <= end; ++i) {
            const bool differs = i < end && m_bytesA.at(i) != m_bytesB.at(i) && !m_explained[size_t(i)];
            if (differs && run < 0)
                run = i;
            // Goes on while a run is still growing or none is open. Past this point i is the first
            // byte after a finished run, so bytes 10 to 12 are reported when i is 13.
            if (differs || run < 0)
                continue;
            const QString range = QStringLiteral("%1–%2").arg(run).arg(i - 1);
            const QString line = chn >= 0
                ? tr(QT_TRANSLATE_NOOP("TuneDiff", "%1: stored data the tool does not edit differs (scene bytes %2)"))
                      .arg(channelName(chn), range)
                : tr(QT_TRANSLATE_NOOP("TuneDiff", "stored data outside the model's channels differs (scene bytes %1)"))
                      .arg(range);
            // Built by hand instead of through add(), which would enter m_chn as the channel. For
            // the bytes after the last channel that member still holds the last channel, while
            // this line needs -1.
            Difference d;
            d.setting = QStringLiteral("data");
            d.channel = chn;
            // For stored data, from and to carry the first and last byte position of the run, not
            // the old and new values.
            d.from = QString::number(run);
            d.to = QString::number(i - 1);
            d.line = line;
            m_lines.append(d);
            run = -1;
        }
    }

    // The two images give the settings by name; the raw bytes below them are used to find
    // differences the settings do not show.
    DspConfig m_a;
    DspConfig m_b;
    const UCharBuffer& m_bytesA;
    const UCharBuffer& m_bytesB;
    int m_inputs;
    int m_outputs;
    int m_chn = 0;
    // One flag per scene byte, indexed by its position in the scene. Flags are only ever set, so a
    // byte claimed by a line stays claimed.
    std::vector<bool> m_explained;
    QList<Difference> m_lines;
};

} // namespace

bool compatible(const Tune& a, const Tune& b)
{
    // The comparison relies on these limits: the scene size bounds the byte loops and m_explained,
    // the output limit keeps channel indexes inside the block's array, and the input limit matches
    // the slots a channel record has.
    return a.scene.size() == layout::SceneSize && b.scene.size() == layout::SceneSize && a.inputs == b.inputs
        && a.outputs == b.outputs && a.outputs >= 0 && a.outputs <= layout::MaxOutputs && a.inputs >= 0
        && a.inputs <= layout::InputSlots;
}

QList<Difference> compare(const Tune& a, const Tune& b)
{
    // An empty list also comes back for tunes that cannot be compared, so a caller who must tell
    // that from equal scenes has to ask compatible() first.
    if (!compatible(a, b) || a.scene == b.scene)
        return {};
    return Comparison(a, b).run();
}

} // namespace tune
