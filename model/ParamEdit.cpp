/*
 * Cuts the configuration block into pieces by byte offset, finds the pieces that differ between
 * two copies of the block, and folds later edits into earlier ones. imagePieces() builds the
 * table, changedPieces() compares two blocks through it and keeps both versions of the bytes, and
 * absorb() merges such change lists. Pieces are matched by offset and size alone, so all of them
 * must come from the same block layout.
 */
#include "model/ParamEdit.h"

#include "device/DspConfig.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

using Kind = ImagePiece::Kind;
using layout::ChannelConfig;
using layout::DspConfigBlock;

int channelOffset(int chn)
{
    return int(offsetof(DspConfigBlock, channels)) + chn * int(sizeof(ChannelConfig));
}

ImagePiece piece(Kind kind, int chn, int index, int source, int offset, int size)
{
    ImagePiece p;
    p.kind = kind;
    p.channel = chn;
    p.index = index;
    p.source = source;
    p.offset = offset;
    p.size = size;
    return p;
}

QByteArray bytesOf(const DspConfigBlock& block, const ImagePiece& p)
{
    // The constructor copies the bytes, so a recorded change stays valid after the block it was
    // taken from is altered or gone.
    return QByteArray(reinterpret_cast<const char*>(&block) + p.offset, p.size);
}

constexpr int FloatSize = int(sizeof(float));

} // namespace

QVector<ImagePiece> imagePieces(int outputs)
{
    QVector<ImagePiece> pieces;
    // Clamping keeps the offsets inside the channels array; a negative count leaves just the two
    // pieces that belong to no channel.
    const int count = std::clamp(outputs, 0, layout::MaxOutputs);
    for (int c = 0; c < count; ++c) {
        const int base = channelOffset(c);
        // The size is the offset of analogALevel counted from the start of the record, not from
        // gain, so it fits only while gain is the first field.
        pieces << piece(Kind::ChannelValues, c, -1, -1, base + int(offsetof(ChannelConfig, gain)),
                        int(offsetof(ChannelConfig, analogALevel)));
        // The analogue sources: one level per input slot, and the switches of all of them.
        const struct { int src; std::size_t levels; std::size_t on; } analogue[] = {
            {DspConfig::HighIn, offsetof(ChannelConfig, analogALevel), offsetof(ChannelConfig, analogAOn)},
            {DspConfig::LowIn, offsetof(ChannelConfig, analogBLevel), offsetof(ChannelConfig, analogBOn)},
        };
        for (const auto& a : analogue) {
            for (int j = 0; j < layout::InputSlots; ++j)
                pieces << piece(Kind::MixLevel, c, j, a.src, base + int(a.levels) + j * FloatSize, FloatSize);
            pieces << piece(Kind::MixSwitches, c, -1, a.src, base + int(a.on), layout::InputSlots * FloatSize);
        }
        // The stereo sources: left and right level, then both switches.
        for (int s = DspConfig::Bluetooth; s <= DspConfig::Dsd; ++s) {
            // Stereo blocks are stored in source order, starting with Bluetooth. A source numbered
            // s owns mix inputs 2s-4 and 2s-3, so source 3 has inputs 2 and 3, left even and right
            // odd.
            const int block = base + int(offsetof(ChannelConfig, stereo)) + (s - DspConfig::Bluetooth) * int(sizeof(layout::StereoMix));
            pieces << piece(Kind::MixLevel, c, 2 * s - 4, s, block + int(offsetof(layout::StereoMix, leftLevel)), FloatSize)
                   << piece(Kind::MixLevel, c, 2 * s - 3, s, block + int(offsetof(layout::StereoMix, rightLevel)), FloatSize)
                   << piece(Kind::MixSwitches, c, -1, s, block + int(offsetof(layout::StereoMix, leftOn)), 2 * FloatSize);
        }
        // The piece spans two 32-bit integers: the role and the one stored right after it.
        pieces << piece(Kind::SpeakerRole, c, -1, -1, base + int(offsetof(ChannelConfig, role)), 2 * int(sizeof(qint32)));
        for (int b = 0; b < layout::BandCount; ++b)
            pieces << piece(Kind::Band, c, b, -1, base + int(offsetof(ChannelConfig, bands)) + b * int(sizeof(layout::FilterBand)),
                            int(sizeof(layout::FilterBand)));
    }
    pieces << piece(Kind::Volumes, -1, -1, -1, int(offsetof(DspConfigBlock, inputVolume)), 4 * FloatSize)
           << piece(Kind::InputSource, -1, -1, -1, int(offsetof(DspConfigBlock, source)), int(sizeof(qint32)));
    return pieces;
}

QVector<PieceChange> changedPieces(const QVector<ImagePiece>& pieces, const DspConfigBlock& before,
                                   const DspConfigBlock& after)
{
    QVector<PieceChange> changes;
    if (std::memcmp(&before, &after, sizeof(DspConfigBlock)) == 0)
        return changes;
    const auto* a = reinterpret_cast<const char*>(&before);
    const auto* b = reinterpret_cast<const char*>(&after);
    for (const ImagePiece& p : pieces) {
        // Bytes are compared, not numbers, so 0.0 and -0.0 count as a change. A difference that
        // lies in no piece is not reported.
        if (std::memcmp(a + p.offset, b + p.offset, std::size_t(p.size)) != 0)
            changes.append({p, bytesOf(before, p), bytesOf(after, p)});
    }
    return changes;
}

void ParamEdit::absorb(const ParamEdit& later)
{
    for (const EditField& f : later.fields)
        if (!fields.contains(f))
            fields.append(f);
    for (const PieceChange& c : later.changes) {
        // A piece already recorded keeps its old before bytes and only takes the new after bytes:
        // 0 to 2 followed by 2 to 5 becomes 0 to 5.
        auto mine = std::find_if(changes.begin(), changes.end(),
                                 [&c](const PieceChange& m) { return m.piece == c.piece; });
        if (mine == changes.end())
            changes.append(c);
        else
            mine->after = c.after;
    }
    // This runs after the merge because only then are the final bytes known. A gain that went from
    // 0 to 2 and back to 0 drops out here, while its field stays in the field list.
    changes.erase(std::remove_if(changes.begin(), changes.end(),
                                 [](const PieceChange& c) { return c.before == c.after; }),
                  changes.end());
}

bool ParamEdit::sameFields(const ParamEdit& other) const
{
    if (fields.size() != other.fields.size())
        return false;
    // With equal sizes, looking in one direction is enough only because a field is listed once;
    // with repeats, A, A would pass for A, B.
    return std::all_of(fields.cbegin(), fields.cend(), [&other](const EditField& f) { return other.fields.contains(f); });
}
