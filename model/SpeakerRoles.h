#pragma once

// The speaker roles a channel can take: code, label, the crossover each role implies, and the
// order in which the role menu offers them. Codes outside the table read as "NOTUSED".

#include <QString>
#include <QVector>

class SpeakerRoles
{
public:
    static constexpr int Count = 21;
    static constexpr int NotUsed = 0;
    static constexpr int Sub1 = 17;
    static constexpr int Sub2 = 18;

    // Which crossover filters a role switches on.
    enum class Crossover { None, HighPass, BandPass, LowPass };

    struct Role {
        int code;
        const char* label;
        int highPassHz;
        int lowPassHz;
        Crossover crossover;
    };

    static bool isRole(int code) { return code >= 0 && code < Count; }
    // The table entry; "NOTUSED" for an unknown code.
    static const Role& role(int code);
    static QString label(int code);
    static Crossover crossover(int code) { return role(code).crossover; }
    static bool highPassOn(int code);
    static bool lowPassOn(int code);
    static int highPassFrequency(int code) { return role(code).highPassHz; }
    static int lowPassFrequency(int code) { return role(code).lowPassHz; }
    // The subwoofer switch shows as on for these roles.
    static bool isSubwoofer(int code) { return code == Sub1 || code == Sub2; }
    // The same speaker on the other side (FR TW for FL TW, RL WF for RR WF); -1 for a role
    // without a side (centre, subwoofer, not used).
    static int mirrorRole(int code);
    // Role codes in the order the role menu lists them ("CENTER1" before "CENTER2").
    static QVector<int> menuOrder();
};
