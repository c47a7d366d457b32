#pragma once

#include "device/CmdCode.h"
#include "device/UCharBuffer.h"

#include <QtGlobal>

#include <array>
#include <optional>

// The processor fields a queued edit writes. A newer edit of the same fields makes a waiting
// older one pointless, so the command queue lets it take the older one's place.
struct CommandTarget {
    // Which kind of field the command writes; commands of different codes may write the same
    // kind (both volume codes carry the whole volume quadruple).
    enum class Fields { Band, ChannelValues, MixSwitches, MixLevel, SpeakerRole, Volumes, InputSource, RelayMask };

    CmdCode code = CmdReadConfig;
    Fields fields = Fields::Band;
    // The payload's addressing fields (channel, band or input, source); unused ones are zero.
    std::array<quint32, 3> address{};
    // The kinds of field whose commands this one must not overtake, nor be overtaken by, on
    // the same channel (or anywhere, when either command is not a channel's): bit = Fields.
    quint32 orderedWith = 0;
    bool perChannel = false;   // address[0] is an output channel

    // Same code and the same addressing: the newer command supersedes the older one.
    bool sameField(const CommandTarget& other) const
    {
        return code == other.code && fields == other.fields && address == other.address;
    }
    // The two must reach the processor in the order they were queued: they write some of the
    // same fields whatever their codes, or one's effect depends on the other's (a speaker role
    // and its channel's filters, the input source and the mixing).
    bool mustKeepOrderWith(const CommandTarget& other) const
    {
        if (fields == other.fields && address == other.address)
            return true;
        const bool related = (orderedWith & bit(other.fields)) || (other.orderedWith & bit(fields));
        return related && (!perChannel || !other.perChannel || address[0] == other.address[0]);
    }
    static quint32 bit(Fields f) { return 1u << unsigned(f); }
};

// The target of a queued command, or none for a command that is never merged: every code
// outside the table (scenes, factory reset, upgrade, measurements), and a payload whose
// length is not its record's.
std::optional<CommandTarget> commandTarget(CmdCode code, const UCharBuffer& payload);
