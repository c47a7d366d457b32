#pragma once

#include <QList>
#include <QString>

// The words and number forms in which a tuning is told to people: the comparison of two tunes
// and the tune report say channels, sources, crossovers and values the same way. Texts that
// depend on the language come from the catalogue (context "TuneText").
namespace tunetext {

// "V2.1.4" for a firmware version word (bits 16..23, 8..15, 0..7).
QString firmwareText(quint32 version);
// "CH3" for channel index 2.
QString channelName(int chn);
// "CH2+CH4" for channel indices 1 and 3, in the order given: the channels a write or an edit
// reaches.
QString channelList(const QList<int>& channels);
// "HIGH-IN", "LOW-IN", "BT", "SPDIF", "DSD"; empty for another code. Not translated: the
// source buttons carry these names in every language.
QString sourceName(int source);
// "Butterworth", "Bessel", "Linkwitz" (index 0..2; another index reads as Butterworth).
QString familyName(int family);

// A number with the given decimals and a true minus sign ("−3.0"); signedNumber() puts "+"
// before a positive value ("+2.5"), as gains are read.
QString number(double value, int decimals);
QString signedNumber(double value, int decimals);
// Both values with at least the given decimals, and more where that is what tells them apart.
struct Pair {
    QString a;
    QString b;
};
Pair numbers(double a, double b, int decimals, bool withSign);

// A crossover as installers say it: "80 Hz 24 dB/oct Linkwitz", or "off" for order 0.
QString crossoverText(double order, double frequency, int family);
QString slopeText(double order);
QString frequencyText(double frequency);
// "on" / "off" words of switches.
QString offText();

// The inputs a source plays, in the order the input page lists them: every analogue input of
// the model (indices 0..inputs-1), or the left and right of a digital source (2s-4, 2s-3).
QList<int> sourceInputs(int source, int inputs);
// The input as the input page names it: "HIGH-IN in 2", "BT left", "SPDIF right".
QString inputName(int source, int input);

} // namespace tunetext
