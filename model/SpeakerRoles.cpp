/*
 * Answers questions about speaker roles from one constant table. Label, frequency and filter
 * lookups go through role(), which turns an unknown code into the unused entry, so they have a row
 * to read for any number. The mirror pairs and the menu order are separate lists of the same codes
 * and have to be kept in step with the table.
 */
#include "model/SpeakerRoles.h"

namespace {

using C = SpeakerRoles::Crossover;

// role() uses the code as the row number, so rows must stay in code order. Both frequencies are
// filled in even where the role leaves a filter off: FL TW lists 20000 Hz for a low-pass it does
// not switch on.
const SpeakerRoles::Role kRoles[SpeakerRoles::Count] = {
    {0, "NOTUSED", 20, 20000, C::None},
    {1, "FL FULL", 20, 20000, C::None},
    {2, "FR FULL", 20, 20000, C::None},
    {3, "FL TW", 5000, 20000, C::HighPass},
    {4, "FR TW", 5000, 20000, C::HighPass},
    {5, "FL MR", 500, 6000, C::HighPass},
    {6, "FR MR", 500, 6000, C::HighPass},
    {7, "FL WF", 60, 800, C::BandPass},
    {8, "FR WF", 60, 800, C::BandPass},
    {9, "CENTER2", 200, 20000, C::HighPass},
    {10, "CENTER1", 200, 20000, C::HighPass},
    {11, "RL TW", 5000, 20000, C::HighPass},
    {12, "RR TW", 5000, 20000, C::HighPass},
    {13, "RL MR", 500, 6000, C::HighPass},
    {14, "RR MR", 500, 6000, C::HighPass},
    {15, "RL WF", 60, 800, C::BandPass},
    {16, "RR WF", 60, 800, C::BandPass},
    {17, "SUB1", 20, 200, C::LowPass},
    {18, "SUB2", 20, 200, C::LowPass},
    {19, "RL FULL", 20, 20000, C::None},
    {20, "RR FULL", 20, 20000, C::None},
};

} // namespace

const SpeakerRoles::Role& SpeakerRoles::role(int code)
{
    return kRoles[isRole(code) ? code : NotUsed];
}

QString SpeakerRoles::label(int code)
{
    return QString::fromLatin1(role(code).label);
}

bool SpeakerRoles::highPassOn(int code)
{
    const Crossover c = crossover(code);
    return c == Crossover::HighPass || c == Crossover::BandPass;
}

bool SpeakerRoles::lowPassOn(int code)
{
    const Crossover c = crossover(code);
    return c == Crossover::LowPass || c == Crossover::BandPass;
}

int SpeakerRoles::mirrorRole(int code)
{
    // Left and right of one place, each pair left first.
    static constexpr int Pairs[][2] = {{1, 2}, {3, 4}, {5, 6}, {7, 8}, {11, 12}, {13, 14}, {15, 16}, {19, 20}};
    // Code 7 gives 8 and code 8 gives 7. Codes 0, 9, 10, 17 and 18 stand in no pair and fall
    // through to -1, as do unknown codes.
    for (const auto& pair : Pairs) {
        if (code == pair[0])
            return pair[1];
        if (code == pair[1])
            return pair[0];
    }
    return -1;
}

QVector<int> SpeakerRoles::menuOrder()
{
    // Lists each of the 21 codes once. Besides 10 before 9, the rear full-range roles 19 and 20
    // come ahead of the rear woofers 15 and 16.
    return {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 9, 11, 12, 13, 14, 19, 20, 15, 16, 17, 18};
}
