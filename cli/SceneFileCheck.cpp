/*
 * Reads a scene file, has it parsed for the given channel counts and, if it is refused, works out
 * a reason in words. Whether a file is usable is decided by scenefile::parse; the tests after it
 * only choose the text, so a change in what is accepted belongs there.
 */
#include "cli/SceneFileCheck.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>

CheckedSceneFile checkSceneFile(const QString& path, int inputCount, int outputCount)
{
    CheckedSceneFile checked;
    QFile file(path);
    // A folder fails this test too and gets the same message.
    if (!QFileInfo(path).isFile()) {
        checked.why = QStringLiteral("no such file");
        return checked;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        checked.why = QStringLiteral("cannot be read (%1)").arg(file.errorString());
        return checked;
    }
    // One byte more than a scene file holds is enough to show that a file is too long, without
    // loading all of a large one.
    const QByteArray bytes = file.read(scenefile::FileSize + 1);
    checked.entry = scenefile::parse(bytes, inputCount, outputCount);
    if (checked.isUsable())
        return checked;

    if (bytes.size() < scenefile::FileSize) {
        checked.why = QStringLiteral("%1 bytes long; a scene file has %2").arg(bytes.size()).arg(scenefile::FileSize);
        return checked;
    }
    scenefile::Header head;
    // The length test above leaves at least FileSize bytes here. Copying avoids reading the struct
    // from a buffer that may not be aligned for it.
    std::memcpy(&head, bytes.constData(), sizeof head);
    if (head.format != scenefile::FormatWord || head.reserved != 0 || head.dataLength != quint32(scenefile::DataSize))
        checked.why = QStringLiteral("not a scene file (its header is wrong)");
    else if (head.inputCount != quint32(inputCount) || head.outputCount != quint32(outputCount))
        checked.why = QStringLiteral("made for a model with %1 inputs and %2 outputs; the processor has %3 and %4")
                          .arg(head.inputCount)
                          .arg(head.outputCount)
                          .arg(inputCount)
                          .arg(outputCount);
    else
        checked.why = QStringLiteral("its header names position %1, which is not 1 to 10").arg(qint64(head.position) + 1);
    return checked;
}
