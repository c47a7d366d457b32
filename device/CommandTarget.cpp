/*
 * Decides which queued commands may be merged and describes the fields each of them writes.
 * commandTarget finds the row for a code, compares the payload's length with the row's, and lets
 * the row's function read the address out of the payload. The command queue compares the resulting
 * targets to see whether a newer edit may take an older one's place. The table is constant, so the
 * same code and payload give the same target each time.
 */
#include "device/CommandTarget.h"

#include "device/WireRecords.h"

namespace {

using Fields = CommandTarget::Fields;
using Address = std::array<quint32, 3>;

// Reached through the table's address functions, which run only after commandTarget has matched
// the payload's length to the record's.
template <typename Record>
Record record(const UCharBuffer& payload)
{
    return wire::decode<Record>(payload.constData(), int(payload.size()));
}

// The channel goes first because mustKeepOrderWith compares address[0] to tell channels apart.
// Band 5 of channel 2 gives {2, 5, 0}.
Address bandAddress(const UCharBuffer& p)
{
    const auto r = record<wire::BandRecord>(p);
    return {r.channel, r.band, 0};
}

Address channelAddress(const UCharBuffer& p)
{
    return {record<wire::ChannelValueRecord>(p).channel, 0, 0};
}

Address mixSwitchAddress(const UCharBuffer& p)
{
    const auto r = record<wire::MixSwitchRecord>(p);
    return {r.channel, r.source, 0};
}

Address mixLevelAddress(const UCharBuffer& p)
{
    const auto r = record<wire::MixLevelRecord>(p);
    return {r.channel, r.input, r.source};
}

Address roleAddress(const UCharBuffer& p)
{
    return {record<wire::SpeakerRoleRecord>(p).channel, 0, 0};
}

// With no address, two commands of one code always write the same field. The two volume codes also
// share kind and address, so they keep their order, but differing codes stop them from replacing
// each other.
Address noAddress(const UCharBuffer&)
{
    return {};
}

// The mergeable commands: their record's length, the fields they write, how the payload
// addresses them, and the kinds they keep their order with. Anything not listed here is sent
// exactly as often as it was queued.
struct MergeRule {
    CmdCode code;
    int payloadSize;
    Fields fields;
    Address (*address)(const UCharBuffer&);
    bool perChannel;
    quint32 orderedWith;
};

// Must number the kinds as CommandTarget::bit does, since masks built here are tested there; that
// one is not constexpr.
constexpr quint32 bit(Fields f)
{
    return 1u << unsigned(f);
}

// A role may come with filter defaults of its own; mixing is kept per source.
constexpr quint32 WithRole = bit(Fields::SpeakerRole);
constexpr quint32 WithBands = bit(Fields::Band);
constexpr quint32 WithSource = bit(Fields::InputSource);
// MixSwitches is kind 2 and MixLevel kind 3, so the mask is 4 | 8 = 12.
constexpr quint32 WithMixing = bit(Fields::MixSwitches) | bit(Fields::MixLevel);

// Input source is not per channel, so it keeps its order with the mixing commands of every
// channel, while a role is ordered only with the bands of its own channel.
const MergeRule kMergeRules[] = {
    {CmdSetEqBand, sizeof(wire::BandRecord), Fields::Band, bandAddress, true, WithRole},
    {CmdSetHighPass, sizeof(wire::BandRecord), Fields::Band, bandAddress, true, WithRole},
    {CmdSetLowPass, sizeof(wire::BandRecord), Fields::Band, bandAddress, true, WithRole},
    {CmdSetChannelGain, sizeof(wire::ChannelValueRecord), Fields::ChannelValues, channelAddress, true, 0},
    {CmdSetMixSwitches, sizeof(wire::MixSwitchRecord), Fields::MixSwitches, mixSwitchAddress, true, WithSource},
    {CmdSetMixLevel, sizeof(wire::MixLevelRecord), Fields::MixLevel, mixLevelAddress, true, WithSource},
    {CmdSetSpeakerRole, sizeof(wire::SpeakerRoleRecord), Fields::SpeakerRole, roleAddress, true, WithBands},
    {CmdSetInputVolume, sizeof(wire::VolumeRecord), Fields::Volumes, noAddress, false, 0},
    {CmdSetOutputVolume, sizeof(wire::VolumeRecord), Fields::Volumes, noAddress, false, 0},
    {CmdSetInputSource, sizeof(quint32), Fields::InputSource, noAddress, false, WithMixing},
    {CmdSetRelayMask, sizeof(quint32), Fields::RelayMask, noAddress, false, 0},
};

} // namespace

std::optional<CommandTarget> commandTarget(CmdCode code, const UCharBuffer& payload)
{
    for (const MergeRule& rule : kMergeRules) {
        if (rule.code != code)
            continue;
        // Without a target the command is still sent, but it is never replaced and no later edit
        // moves ahead of it.
        if (int(payload.size()) != rule.payloadSize)
            return std::nullopt;
        return CommandTarget{code, rule.fields, rule.address(payload), rule.orderedWith, rule.perChannel};
    }
    return std::nullopt;
}
