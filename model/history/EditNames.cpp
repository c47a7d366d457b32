/*
 * Builds the readable name of an undo step from the fields its edit touched. editName() first
 * gathers fields that share a kind and index, then fieldName() picks a wording by kind, handing
 * filter bands to bandText() and mix levels to inputLabel(). The latter needs the whole edit, not
 * just the field, because the source is recorded only in the changed pieces. The text is composed
 * anew at each call, so it follows the current language.
 */
#include "model/history/EditNames.h"

#include "device/DspConfig.h"
#include "model/TuneText.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>

namespace {

using Kind = EditField::Kind;

// The texts are marked for the catalogue where they are written, and translated here.
QString translated(const char* text)
{
    return QCoreApplication::translate("EditHistory", text);
}

// The mix input as the input page labels its row: the analogue input's number, or the
// stereo source with its side.
QString inputLabel(const ParamEdit& edit, const EditField& field)
{
    // The field holds an input index but no source, so the source is read from a changed mix piece
    // of the same input on one of the field's channels. Index 2 with SPDIF gives "SPDIF L"; the
    // table starts at BT, hence the subtraction of DspConfig::Bluetooth.
    for (const PieceChange& c : edit.changes) {
        const ImagePiece& p = c.piece;
        if (p.kind == ImagePiece::Kind::MixLevel && field.channels.contains(p.channel) && p.index == field.index
            && DspConfig::isStereoSource(p.source)) {
            static const char* const sources[] = {"BT", "SPDIF", "DSD"};
            return QStringLiteral("%1 %2").arg(QLatin1String(sources[p.source - DspConfig::Bluetooth]),
                                               p.index % 2 == 0 ? QStringLiteral("L") : QStringLiteral("R"));
        }
    }
    // No stereo piece matched, so the index is shown as a number counted from 1: index 2 gives
    // "3".
    return QString::number(field.index + 1);
}

// The two crossovers are filter bands with indices of their own, so the index decides which of the
// three wordings applies. Only the equaliser wording has a %2 for the band number: index 11 reads
// as band 12.
QString bandText(const EditField& f, const char* eqBand, const char* highPass, const char* lowPass)
{
    const QString channels = tunetext::channelList(f.channels);
    if (f.index == layout::HighPassBand)
        return translated(highPass).arg(channels);
    if (f.index == layout::LowPassBand)
        return translated(lowPass).arg(channels);
    return translated(eqBand).arg(channels).arg(f.index + 1);
}

QString fieldName(const ParamEdit& edit, const EditField& f)
{
    const QString channels = tunetext::channelList(f.channels);
    switch (f.kind) {
    case Kind::BandGain:
        // The wordings are only marked here; bandText() translates the one it picks. The same kind
        // reads differently on a crossover: a gain edit is called its slope and, below, a Q edit
        // its type.
        return bandText(f,
                        QT_TRANSLATE_NOOP("EditHistory", "%1 band %2 gain"),
                        QT_TRANSLATE_NOOP("EditHistory", "%1 high-pass slope"),
                        QT_TRANSLATE_NOOP("EditHistory", "%1 low-pass slope"));
    case Kind::BandFrequency:
        return bandText(f,
                        QT_TRANSLATE_NOOP("EditHistory", "%1 band %2 frequency"),
                        QT_TRANSLATE_NOOP("EditHistory", "%1 high-pass frequency"),
                        QT_TRANSLATE_NOOP("EditHistory", "%1 low-pass frequency"));
    case Kind::BandQ:
        return bandText(f,
                        QT_TRANSLATE_NOOP("EditHistory", "%1 band %2 Q"),
                        QT_TRANSLATE_NOOP("EditHistory", "%1 high-pass type"),
                        QT_TRANSLATE_NOOP("EditHistory", "%1 low-pass type"));
    case Kind::BandOrder:
        return bandText(f,
                        QT_TRANSLATE_NOOP("EditHistory", "%1 band %2 on/off"),
                        QT_TRANSLATE_NOOP("EditHistory", "%1 high-pass on/off"),
                        QT_TRANSLATE_NOOP("EditHistory", "%1 low-pass on/off"));
    case Kind::BandDrag:
        return bandText(f,
                        QT_TRANSLATE_NOOP("EditHistory", "%1 band %2"),
                        QT_TRANSLATE_NOOP("EditHistory", "%1 high-pass"),
                        QT_TRANSLATE_NOOP("EditHistory", "%1 low-pass"));
    case Kind::EqReset:
        return translated(QT_TRANSLATE_NOOP("EditHistory", "%1 EQ reset")).arg(channels);
    case Kind::EqBypass:
        return translated(QT_TRANSLATE_NOOP("EditHistory", "%1 EQ bypass")).arg(channels);
    case Kind::OutputGain:
        return translated(QT_TRANSLATE_NOOP("EditHistory", "%1 gain")).arg(channels);
    case Kind::OutputMute:
        return translated(QT_TRANSLATE_NOOP("EditHistory", "%1 mute")).arg(channels);
    case Kind::OutputDelay:
        return translated(QT_TRANSLATE_NOOP("EditHistory", "%1 delay")).arg(channels);
    case Kind::OutputPhase:
        return translated(QT_TRANSLATE_NOOP("EditHistory", "%1 phase")).arg(channels);
    case Kind::InputSource:
        return translated(QT_TRANSLATE_NOOP("EditHistory", "input source"));
    case Kind::MixLevel:
        // Both texts go in with one arg() call, which fills the places in a single pass, so
        // neither text is searched for place markers.
        return translated(QT_TRANSLATE_NOOP("EditHistory", "%1 input %2 level")).arg(channels, inputLabel(edit, f));
    case Kind::MixSwitches:
        return translated(QT_TRANSLATE_NOOP("EditHistory", "%1 input switches")).arg(channels);
    case Kind::InputVolume:
        return translated(QT_TRANSLATE_NOOP("EditHistory", "input volume"));
    case Kind::OutputVolume:
        return translated(QT_TRANSLATE_NOOP("EditHistory", "output volume"));
    case Kind::SpeakerRole:
        return translated(QT_TRANSLATE_NOOP("EditHistory", "%1 speaker role")).arg(channels);
    case Kind::CopySettings:
        // For a copy the index is the channel copied from, not a band, so copies from different
        // channels stay separate names in editName().
        return translated(QT_TRANSLATE_NOOP("EditHistory", "%1 settings from %2"))
            .arg(channels, tunetext::channelName(f.index));
    case Kind::ImportFilters:
        return translated(QT_TRANSLATE_NOOP("EditHistory", "%1 filters from a file")).arg(channels);
    case Kind::FittedEq:
        return translated(QT_TRANSLATE_NOOP("EditHistory", "%1 equaliser fitted to the measurement")).arg(channels);
    case Kind::ApplyDelays:
        return translated(QT_TRANSLATE_NOOP("EditHistory", "%1 delays and phases from the speaker test")).arg(channels);
    }
    // The switch has no default, so a compiler that warns about unhandled enumerators can point to
    // a new Kind that still needs a wording.
    return QString();
}

} // namespace

QString editName(const ParamEdit& edit)
{
    // Fields of one kind and band (or input) are named once, with all their channels.
    QVector<EditField> named;
    for (const EditField& f : edit.fields) {
        // The index is compared along with the kind, so gain edits of band 12 on CH1 and CH2
        // become "CH1+CH2 band 12 gain", while band 13 keeps a name of its own. Names stay in the
        // order in which their fields first appear.
        auto same = std::find_if(named.begin(), named.end(), [&f](const EditField& n) {
            return n.kind == f.kind && n.index == f.index;
        });
        if (same == named.end()) {
            // Appending may move the vector's storage and invalidate the iterator, so the loop
            // goes on without touching it again.
            named.append(f);
            continue;
        }
        for (int c : f.channels)
            if (!same->channels.contains(c))
                same->channels.append(c);
        // Sorted so that the name does not depend on the order of the edits: CH2 followed by CH1
        // still reads CH1+CH2.
        std::sort(same->channels.begin(), same->channels.end());
    }
    QStringList names;
    for (const EditField& f : named)
        names << fieldName(edit, f);
    return names.join(QStringLiteral(", "));
}
