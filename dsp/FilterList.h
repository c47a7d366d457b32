#pragma once

#include <QList>
#include <QString>
#include <QVector>

#include <optional>

// Filter lists as measuring programs and PC equalisers write them, read line by line so that
// the installer sees what was taken, what was changed to fit the processor and what was
// refused, before anything is sent; and the channel's bands written back in both forms.
namespace filterlist {

constexpr int MaxBands = 31;

// What became of one line of the file.
enum class LineKind {
    Taken,      // a band (or the preamp, or a graphic curve) as written
    Changed,    // a band, with values moved into the processor's ranges
    Crossover,  // a high- or low-pass the model offers: taken as the crossover when ticked
    Refused,    // a filter the processor cannot play
    Ignored,    // headers, switched-off filters, lines not understood
};

struct Line {
    int number = 0;       // 1-based line number in the file
    QString text;         // the line as read, without its end
    LineKind kind = LineKind::Ignored;
    QString reason;       // in the installer's words; empty for a plain Taken line
};

// A peaking filter as the processor will hold it: whole hertz, gain in dB, Q.
struct Band {
    int frequency = 1000;
    double gain = 0.0;
    double q = 1.0;
};

// A high- or low-pass of the file that the model offers.
struct Crossover {
    bool highPass = true;
    int frequency = 0;
    int order = 0;        // 1..8 (6 dB/oct per order)
    int family = 0;       // 0 Butterworth, 1 Bessel, 2 Linkwitz-Riley
    int line = 0;         // the line it came from
};

struct Result {
    QList<Line> lines;
    QVector<Band> bands;              // in file order; at most MaxBands unless refused whole
    QVector<Crossover> crossovers;
    std::optional<double> preamp;     // dB
    // A GraphicEQ curve: frequency (Hz) and gain (dB), by rising frequency.
    QVector<QPair<double, double>> graphic;
    // Set when the file cannot be taken at all (more peaking filters than bands); the
    // message says why, with the count.
    QString refusal;

    bool isRefused() const { return !refusal.isEmpty(); }
    bool hasContent() const { return !bands.isEmpty() || !crossovers.isEmpty() || preamp || !graphic.isEmpty(); }
};

// What the model offers, so that a crossover line is offered only when the processor can play
// it: bit n - 1 of slopes for order n, bit t of families for family t.
struct Offer {
    quint8 slopes = 0xFF;
    quint8 families = 0x07;
};

// Reads a filter list (either program's format); never fails, every line is accounted for.
Result parse(const QString& text, const Offer& offer = Offer());

// The 31 bands at the standard third-octave centres with gains taken from a GraphicEQ curve
// (interpolated on the log-frequency axis, held at its ends, clamped to the band range).
QVector<double> graphicGains(const QVector<QPair<double, double>>& curve, const QVector<int>& centres);

// Header facts written into an exported list.
struct ExportInfo {
    QString tool;          // "tuvo V2.0.74"
    QString model;         // "MTQ-7B"
    QString channel;       // "CH3"
    QString date;          // as the file should show it
};

// The measuring program's "Filter Settings file" text, every band, one line each.
QString writeRoomEq(const QVector<Band>& bands, const ExportInfo& info);
// The PC equaliser's text: a comment header, then one "Filter N: ON PK ..." line per band.
QString writeEqualiser(const QVector<Band>& bands, const ExportInfo& info);

// The shortest decimal text that reads back as the same single-precision value, with a
// decimal point (so "-3.5", "4.32", "0.0").
QString floatText(float value, int minDecimals = 1);

} // namespace filterlist
