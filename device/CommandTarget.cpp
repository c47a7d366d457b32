#include "device/CommandTarget.h"

#include "device/WireRecords.h"

namespace {

using Fields = CommandTarget::Fields;
using Address = std::array<quint32, 3>;

template <typename Record>
Record record(const UCharBuffer& payload)
{
    return wire::decode<Record>(payload.constData(), int(payload.size()));
}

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

Address noAddress(const UCharBuffer&)
{
    return {};
}

// The mergeable commands: their record's length, the fields they write and how the payload
// addresses them. Anything not listed here is sent exactly as often as it was queued.
struct MergeRule {
    CmdCode code;
    int payloadSize;
    Fields fields;
    Address (*address)(const UCharBuffer&);
};

const MergeRule kMergeRules[] = {
    {CmdSetEqBand, sizeof(wire::BandRecord), Fields::Band, bandAddress},
    {CmdSetHighPass, sizeof(wire::BandRecord), Fields::Band, bandAddress},
    {CmdSetLowPass, sizeof(wire::BandRecord), Fields::Band, bandAddress},
    {CmdSetChannelGain, sizeof(wire::ChannelValueRecord), Fields::ChannelValues, channelAddress},
    {CmdSetMixSwitches, sizeof(wire::MixSwitchRecord), Fields::MixSwitches, mixSwitchAddress},
    {CmdSetMixLevel, sizeof(wire::MixLevelRecord), Fields::MixLevel, mixLevelAddress},
    {CmdSetSpeakerRole, sizeof(wire::SpeakerRoleRecord), Fields::SpeakerRole, roleAddress},
    {CmdSetInputVolume, sizeof(wire::VolumeRecord), Fields::Volumes, noAddress},
    {CmdSetOutputVolume, sizeof(wire::VolumeRecord), Fields::Volumes, noAddress},
    {CmdSetInputSource, sizeof(quint32), Fields::InputSource, noAddress},
    {CmdSetRelayMask, sizeof(quint32), Fields::RelayMask, noAddress},
};

} // namespace

std::optional<CommandTarget> commandTarget(CmdCode code, const UCharBuffer& payload)
{
    for (const MergeRule& rule : kMergeRules) {
        if (rule.code != code)
            continue;
        if (int(payload.size()) != rule.payloadSize)
            return std::nullopt;
        return CommandTarget{code, rule.fields, rule.address(payload)};
    }
    return std::nullopt;
}
