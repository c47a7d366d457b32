#pragma once

// What one edit through the parameter facade changed, kept so that it can be taken back and
// made again: the field the user edited (for naming the step and for folding a drag into one
// step) and every piece of the configuration image it changed, with the bytes before and after.

#include "device/DspConfigLayout.h"

#include <QByteArray>
#include <QVector>

// A piece of the image that one device command writes whole: a band record, a channel's five
// output values, its role, one mix level, one source's mix switches of a channel, the input
// source or the volumes. Taking an edit back writes the old bytes of each piece into the image
// and sends that piece's command, so the processor receives what the image holds.
struct ImagePiece {
    enum class Kind { Band, ChannelValues, SpeakerRole, MixLevel, MixSwitches, InputSource, Volumes };

    Kind kind = Kind::Band;
    int channel = -1;   // output channel; -1 for the source and the volumes
    int index = -1;     // band, or mix input
    int source = -1;    // the source a mix piece belongs to
    int offset = 0;     // in the 12004-byte block
    int size = 0;

    bool operator==(const ImagePiece& other) const { return offset == other.offset && size == other.size; }
};

struct PieceChange {
    ImagePiece piece;
    QByteArray before;
    QByteArray after;
};

// The field an edit was addressed to, as the user sees it.
struct EditField {
    enum class Kind {
        BandGain, BandFrequency, BandQ, BandOrder, BandDrag, EqReset, EqBypass,
        OutputGain, OutputMute, OutputDelay, OutputPhase,
        InputSource, MixLevel, MixSwitches, InputVolume, OutputVolume, SpeakerRole,
        CopySettings,   // index: the channel copied from
        ApplyDelays,    // delays and phases the speaker test proposed
        ImportFilters,  // a filter list read from a file
        FittedEq,       // bands fitted to the channel's measurement
    };

    Kind kind = Kind::BandGain;
    QVector<int> channels;   // ascending; empty for the source and the volumes
    int index = -1;          // band or mix input; -1 for fields without one

    bool operator==(const EditField& other) const
    {
        return kind == other.kind && channels == other.channels && index == other.index;
    }
};

// One edit, or several folded into one step.
struct ParamEdit {
    QVector<EditField> fields;     // each field once, in the order first edited
    QVector<PieceChange> changes;  // each piece once

    bool isEmpty() const { return changes.isEmpty(); }
    // Folds a later edit in: a piece keeps its bytes from before the first edit and takes
    // those after the last; a piece back at its first bytes drops out.
    void absorb(const ParamEdit& later);
    // The same fields, in any order.
    bool sameFields(const ParamEdit& other) const;
};

// Every piece of an image with this many live outputs, in a fixed order.
QVector<ImagePiece> imagePieces(int outputs);
// The pieces whose bytes differ between the two blocks, with both versions.
QVector<PieceChange> changedPieces(const QVector<ImagePiece>& pieces, const layout::DspConfigBlock& before,
                                   const layout::DspConfigBlock& after);
