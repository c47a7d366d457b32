#include "device/SceneFile.h"

#include "device/DspConfigLayout.h"

#include <QFile>
#include <QSaveFile>

#include <cstring>

namespace scenefile {

Entry parse(const QByteArray& bytes, int inputCount, int outputCount)
{
    Entry entry;
    // Exactly FileSize bytes were read: a longer file counts by its first FileSize bytes.
    if (bytes.size() < FileSize)
        return entry;
    Header head;
    std::memcpy(&head, bytes.constData(), sizeof head);
    if (head.reserved != 0 || head.format != FormatWord || head.dataLength != quint32(DataSize)
        || head.inputCount != quint32(inputCount) || head.outputCount != quint32(outputCount))
        return entry;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData()) + HeaderSize;
    entry.position = head.position;
    entry.data = UCharBuffer(data, data + DataSize);
    return entry;
}

bool headerCounts(const QByteArray& bytes, int* inputCount, int* outputCount)
{
    if (bytes.size() < FileSize)
        return false;
    Header head;
    std::memcpy(&head, bytes.constData(), sizeof head);
    if (head.reserved != 0 || head.format != FormatWord || head.dataLength != quint32(DataSize)
        || head.inputCount > quint32(layout::InputSlots) || head.outputCount > quint32(layout::MaxOutputs))
        return false;
    *inputCount = int(head.inputCount);
    *outputCount = int(head.outputCount);
    return true;
}

bool readCounts(const QString& path, int* inputCount, int* outputCount)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && headerCounts(file.read(FileSize), inputCount, outputCount);
}

Entry read(const QString& path, int inputCount, int outputCount)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Entry();
    // One byte more than a scene file holds is enough to tell; nothing larger is ever read.
    return parse(file.read(FileSize + 1), inputCount, outputCount);
}

QByteArray compose(const UCharBuffer& data, int position, int inputCount, int outputCount)
{
    if (data.size() != DataSize)
        return QByteArray();
    QByteArray bytes(FileSize, '\0');
    const Header head{FormatWord, 0, quint32(inputCount), quint32(outputCount), quint32(DataSize), qint32(position)};
    std::memcpy(bytes.data(), &head, sizeof head);
    std::memcpy(bytes.data() + HeaderSize, data.constData(), DataSize);
    return bytes;
}

bool write(const QString& path, const UCharBuffer& data, int position, int inputCount, int outputCount)
{
    const QByteArray bytes = compose(data, position, inputCount, outputCount);
    if (bytes.isEmpty())
        return false;
    QSaveFile file(path);
    // Unbuffered, so that a short write (disk full, size limit) shows in write()'s count: a
    // buffered write fails only in commit's flush, which would still put the short file in place.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    if (file.write(bytes) != bytes.size() || file.error() != QFileDevice::NoError) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace scenefile
