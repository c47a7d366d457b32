// Scene files of any size and content, read as the tool reads them: from the bytes and from a
// file on disk. With the first input byte's bit 0 set, the head is fixed up to a valid one
// for the chosen model, so that the run reaches the data and the position behind it. Whatever
// the input, reading must not crash or read out of bounds; a file taken as valid must be
// written back byte for byte as its first 11932 bytes, and read back the same.
//
// Input format:
//   byte 0   flags: bit 0 fix up the head, bits 1-3 the model type (taken modulo 5)
//   rest     the file

#include "device/ProcessorModels.h"
#include "device/SceneFile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

QTemporaryDir& workDir()
{
    static QTemporaryDir dir;
    return dir;
}

void fixUpHead(QByteArray& bytes, int inputs, int outputs)
{
    if (bytes.size() < scenefile::HeaderSize)
        bytes.resize(scenefile::HeaderSize, '\0');
    scenefile::Header head;
    std::memcpy(&head, bytes.constData(), sizeof head);
    head.format = scenefile::FormatWord;
    head.reserved = 0;
    head.inputCount = quint32(inputs);
    head.outputCount = quint32(outputs);
    head.dataLength = quint32(scenefile::DataSize);
    std::memcpy(bytes.data(), &head, sizeof head);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t flags = data[0];
    const ProcessorModel* model = processorModel((flags >> 1) % 5);
    const int inputs = model ? model->inputs : 6;
    const int outputs = model ? model->outputs : 10;
    QByteArray bytes(reinterpret_cast<const char*>(data + 1), int(size - 1));
    if (flags & 1)
        fixUpHead(bytes, inputs, outputs);

    const scenefile::Entry parsed = scenefile::parse(bytes, inputs, outputs);
    if (parsed.data.isEmpty()) {
        check(parsed.position == -1);
        // A fixed-up head leaves only the length to fail on.
        check(!(flags & 1) || bytes.size() < scenefile::FileSize);
    } else {
        check(parsed.data.size() == scenefile::DataSize);
        check(bytes.size() >= scenefile::FileSize);
    }

    // The same bytes through a file on disk.
    const QString path = QDir(workDir().path()).filePath(QStringLiteral("input.dspcfg"));
    {
        QFile file(path);
        check(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        check(file.write(bytes) == bytes.size());
    }
    const scenefile::Entry read = scenefile::read(path, inputs, outputs);
    check(read.position == parsed.position && read.data == parsed.data);

    // A valid file goes back out unchanged, and reads back the same.
    if (!parsed.data.isEmpty()) {
        const QByteArray composed = scenefile::compose(parsed.data, parsed.position, inputs, outputs);
        check(composed == bytes.left(scenefile::FileSize));
        const QString out = QDir(workDir().path()).filePath(QStringLiteral("output.dspcfg"));
        check(scenefile::write(out, parsed.data, parsed.position, inputs, outputs));
        const scenefile::Entry again = scenefile::read(out, inputs, outputs);
        check(again.position == parsed.position && again.data == parsed.data);
    }
    return 0;
}
