// Recording the facade's edits and taking them back.
#include "model/DataManager.h"

#include "device/DSPDevice.h"
#include "device/DspConfig.h"
#include "device/WireRecords.h"
#include "model/OutputChannel.h"

#include <QMetaMethod>
#include <QScopedValueRollback>

#include <algorithm>
#include <cstring>

namespace {

// Copies the value out with memcpy, so the offset needs no alignment and T must be trivially
// copyable. If the bytes don't cover the whole value, the result is zero: a float at offset 0 of a
// 3-byte array reads as 0.
template <typename T>
T fieldAt(const QByteArray& bytes, int offset)
{
    T value{};
    if (offset >= 0 && offset + int(sizeof(T)) <= bytes.size())
        std::memcpy(&value, bytes.constData() + offset, sizeof(T));
    return value;
}

} // namespace

// The depth goes up even when this returns false, so each call needs its endEdit(), handed the
// value returned here. The increment has to stay first in the condition, or the short-circuit
// could skip it and unbalance the count.
bool DataManager::beginEdit()
{
    // Only the outermost operation records, and only while someone keeps the edits.
    if (m_editDepth++ > 0 || m_restoring || m_dryRun || !params()
        || !isSignalConnected(QMetaMethod::fromSignal(&DataManager::edited)))
        return false;
    m_editStart = params()->block();
    return true;
}

// Lowers the depth before the early return, so nested and unrecorded operations are counted out
// too. A recorded edit is the difference between the block at beginEdit() and the block now; if
// nothing changed, no signal goes out.
void DataManager::endEdit(bool recording, const EditField& field)
{
    --m_editDepth;
    if (!recording || !params())
        return;
    ParamEdit edit;
    edit.changes = changedPieces(m_pieces, m_editStart, params()->block());
    if (edit.isEmpty())
        return;
    edit.fields = {field};
    emit edited(edit);
}

QVector<int> DataManager::eqChannelIndices() const
{
    QVector<int> indices;
    for (const OutputChannel* c : m_eqChannels)
        indices << c->index();
    std::sort(indices.begin(), indices.end());
    return indices;
}

// Undoes with before set and redoes without it, by writing that side's bytes into the image and
// sending each piece. While m_restoring is set, beginEdit() refuses to record, so a restore does
// not become a new edit.
void DataManager::restoreEdit(const ParamEdit& edit, bool before)
{
    DspConfig* p = params();
    if (!p || edit.isEmpty())
        return;
    const QScopedValueRollback<bool> restoring(m_restoring, true);
    auto* block = reinterpret_cast<char*>(&p->block());
    for (const PieceChange& change : edit.changes) {
        const QByteArray& bytes = before ? change.before : change.after;
        const ImagePiece& piece = change.piece;
        // A piece that doesn't fit its bytes or the image is skipped whole, neither written nor
        // sent.
        if (piece.offset < 0 || piece.size != bytes.size() || piece.offset + piece.size > layout::ConfigSize)
            continue;
        // The image has to be written before sendPiece(), which reads most kinds back from it and
        // would otherwise send the old values.
        std::memcpy(block + piece.offset, bytes.constData(), std::size_t(piece.size));
        sendPiece(change, before);
    }
    // The values behind every panel may have changed: each re-reads, as after a load.
    rereadAll();
}

// The signals carry no values, so the image must be final before this is called. protectTweeters()
// also uses it after a refusal, to put the controls back.
void DataManager::rereadAll()
{
    emit dspParamLoaded();
    emit eqParamChanged();
    emit speakerTypeChanged();
    emit sourceChanged();
}

// Mix levels and volumes come from the bytes of the change, the other kinds from the image, so
// before must name the side restoreEdit() has just written.
void DataManager::sendPiece(const PieceChange& change, bool before)
{
    const DspConfig* p = params();
    const ImagePiece& piece = change.piece;
    const QByteArray& bytes = before ? change.before : change.after;
    const int chn = piece.channel;
    switch (piece.kind) {
    case ImagePiece::Kind::Band: {
        const layout::FilterBand b = p->band(chn, piece.index);
        sendBandRecord(chn, piece.index, b.order, b.frequency, b.gain, b.q);
        break;
    }
    case ImagePiece::Kind::ChannelValues: {
        // The stored floats as they are, flags included.
        const layout::ChannelConfig& c = p->block().channels[chn];
        wire::ChannelValueRecord rec{};
        rec.channel = quint32(chn);
        rec.gainDb = c.gain;
        rec.delayMs = c.delay;
        rec.phaseDeg = c.phase;
        rec.outputOn = c.outputOn;
        rec.eqBypass = c.eqBypass;
        post(CmdSetChannelGain, &rec, int(sizeof(rec)));
        break;
    }
    case ImagePiece::Kind::SpeakerRole: {
        const wire::SpeakerRoleRecord rec{quint32(chn), quint32(p->speakerRole(chn)), quint32(p->roleArgument(chn))};
        post(CmdSetSpeakerRole, &rec, int(sizeof(rec)));
        break;
    }
    case ImagePiece::Kind::MixLevel: {
        wire::MixLevelRecord rec{};
        rec.channel = quint32(chn);
        rec.input = quint32(piece.index);
        rec.levelDb = fieldAt<float>(bytes, 0);
        rec.source = quint32(piece.source);
        post(CmdSetMixLevel, &rec, int(sizeof(rec)));
        break;
    }
    case ImagePiece::Kind::MixSwitches: {
        wire::MixSwitchRecord rec{};
        rec.channel = quint32(chn);
        rec.inputMask = p->mixMask(chn, piece.source);
        rec.source = quint32(piece.source);
        post(CmdSetMixSwitches, &rec, int(sizeof(rec)));
        break;
    }
    case ImagePiece::Kind::InputSource: {
        const quint32 code = quint32(p->rawSource());
        post(CmdSetInputSource, &code, int(sizeof(code)));
        break;
    }
    case ImagePiece::Kind::Volumes: {
        // Both volume commands carry all four values; the one named after the side that
        // changed goes out.
        const auto rec = fieldAt<wire::VolumeRecord>(bytes, 0);
        const auto other = fieldAt<wire::VolumeRecord>(before ? change.after : change.before, 0);
        // If only inputDb went from -10 to -12, the input command goes out. If both sides differ,
        // the input command is chosen as well, and its record still brings the output values
        // along.
        const bool inputSide = rec.inputDb != other.inputDb || rec.inputOn != other.inputOn;
        post(inputSide ? CmdSetInputVolume : CmdSetOutputVolume, &rec, int(sizeof(rec)));
        break;
    }
    }
}

void DataManager::doConnectStateChanged()
{
    // A processor that (re)appears brings its own configuration.
    if (m_device && m_device->isConnected())
        emit paramsReplaced();
}
