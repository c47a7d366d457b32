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

    // Same code and the same addressing: the newer command supersedes the older one.
    bool sameField(const CommandTarget& other) const
    {
        return code == other.code && fields == other.fields && address == other.address;
    }
    // Writes some of the same processor fields, whatever the code: the two must reach the
    // processor in the order they were queued.
    bool overlaps(const CommandTarget& other) const
    {
        return fields == other.fields && address == other.address;
    }
};

// The target of a queued command, or none for a command that is never merged: every code
// outside the table (scenes, factory reset, upgrade, measurements), and a payload whose
// length is not its record's.
std::optional<CommandTarget> commandTarget(CmdCode code, const UCharBuffer& payload);
