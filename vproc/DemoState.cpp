/*
 * Converts the state of a virtual processor to and from one flat byte image: a head, the
 * configuration block, then the scene positions in order. save builds the whole image in memory
 * before it opens the file; load checks size, tag and channel counts before it touches the
 * processor, so a refused file changes nothing. The head has two layouts, 16 and 20 bytes long,
 * and load tells them apart by total size and tag together.
 */
#include "vproc/DemoState.h"

#include "device/DspConfig.h"
#include "vproc/VirtualProcessor.h"

#include <QFile>
#include <QSaveFile>

#include <cstring>

namespace {

// Version 2 adds whether the processor waits in its loader; files of version 1 hold a
// processor that runs its application.
constexpr char Magic[8] = {'T', 'V', 'D', 'E', 'M', 'O', '0', '2'};
constexpr char MagicV1[8] = {'T', 'V', 'D', 'E', 'M', 'O', '0', '1'};
// Eight bytes of tag and two 32-bit counts make 16; this is also the offset of the mode word in
// the longer head.
constexpr int HeadSizeV1 = 16;   // magic, inputs, outputs
constexpr int HeadSize = 20;     // magic, inputs, outputs, mode (0 application, 1 loader)
constexpr int BodySize = layout::ConfigSize + DspConfig::SceneCount * layout::SceneSize;
constexpr int StateSize = HeadSize + BodySize;

// Does no range check of its own: the range must lie inside bytes, which load ensures by testing
// the total size first.
UCharBuffer slice(const QByteArray& bytes, int from, int size)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData()) + from;
    return UCharBuffer(p, p + size);
}

} // namespace

namespace demostate {

bool load(VirtualProcessor& p, const QString& path, QString* why)
{
    auto fail = [why](const QString& text) {
        if (why)
            *why = text;
        return false;
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    // Asking for one byte more than the longest valid state makes an overlong file fail the size
    // test, without reading all of it.
    const QByteArray bytes = file.read(StateSize + 1);
    const bool current = bytes.size() == StateSize && std::memcmp(bytes.constData(), Magic, sizeof Magic) == 0;
    const bool first = bytes.size() == HeadSizeV1 + BodySize && std::memcmp(bytes.constData(), MagicV1, sizeof MagicV1) == 0;
    if (!current && !first)
        return fail(QStringLiteral("not a demo state file"));
    const int headSize = current ? HeadSize : HeadSizeV1;
    quint32 counts[2];
    std::memcpy(counts, bytes.constData() + sizeof Magic, sizeof counts);
    if (counts[0] != quint32(p.inputCount()) || counts[1] != quint32(p.outputCount()))
        return fail(QStringLiteral("saved for a model with %1 inputs and %2 outputs").arg(counts[0]).arg(counts[1]));

    quint32 loader = 0;
    if (current)
        std::memcpy(&loader, bytes.constData() + HeadSizeV1, sizeof loader);

    // The positions first: storing marks each occupied, and the block brings the real mask.
    int at = headSize + layout::ConfigSize;
    for (int pos = 0; pos < DspConfig::SceneCount; ++pos, at += layout::SceneSize)
        p.storeScene(pos, slice(bytes, at, layout::SceneSize));
    p.config().assign(slice(bytes, headSize, layout::ConfigSize));
    p.setMode(loader ? VirtualProcessor::Mode::Loader : VirtualProcessor::Mode::Processor);
    return true;
}

bool save(const VirtualProcessor& p, const QString& path)
{
    QByteArray bytes;
    bytes.reserve(StateSize);
    bytes.append(Magic, sizeof Magic);
    const quint32 counts[2] = {quint32(p.inputCount()), quint32(p.outputCount())};
    bytes.append(reinterpret_cast<const char*>(counts), sizeof counts);
    // A processor on its way into or out of the loader is kept as it will start.
    const quint32 loader = p.modeOnNextStart() == VirtualProcessor::Mode::Loader ? 1 : 0;
    bytes.append(reinterpret_cast<const char*>(&loader), sizeof loader);
    const UCharBuffer config = p.configBytes();
    bytes.append(reinterpret_cast<const char*>(config.constData()), config.size());
    for (int pos = 0; pos < DspConfig::SceneCount; ++pos) {
        const UCharBuffer scene = p.sceneBytes(pos);
        bytes.append(reinterpret_cast<const char*>(scene.constData()), scene.size());
    }
    // A block or scene of unexpected length would shift all that follows, so it is caught before
    // the file is opened and an existing one stays as it was.
    if (bytes.size() != StateSize)
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return false;
    return file.commit();
}

} // namespace demostate
