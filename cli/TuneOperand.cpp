/*
 * Turns a word from the command line into a tuning, that is scene bytes together with their input
 * and output counts. parseOperand first sorts the word into live, stored position or file without
 * reading anything. loadOperand then fetches the data by that kind, passing files on to loadFile.
 * Failures come back as an Outcome or a usage text, so nothing is printed here.
 */
#include "cli/TuneOperand.h"

#include "cli/Commands.h"
#include "cli/ProcessorSession.h"
#include "cli/SceneFileCheck.h"
#include "cli/SceneTransfer.h"
#include "device/DSPDevice.h"
#include "device/SceneFile.h"
#include "model/DataManager.h"

#include <QDir>
#include <QFileInfo>

QString TuneOperand::label() const
{
    switch (kind) {
    case Live:
        return QStringLiteral("live");
    case Scene:
        return QStringLiteral("scene %1").arg(position + 1);
    case File:
        break;
    }
    return QFileInfo(path).fileName();
}

bool parseOperand(const QString& text, TuneOperand* operand, QString* why)
{
    operand->text = text;
    if (text == QLatin1String("live")) {
        operand->kind = TuneOperand::Live;
        return true;
    }
    if (text.startsWith(QLatin1String("scene:"))) {
        operand->kind = TuneOperand::Scene;
        // The 6 skips "scene:". Positions are held from zero: "scene:3" becomes 2, and label()
        // adds the one back.
        operand->position = positionArgument(text.mid(6));
        if (operand->position < 0)
            *why = QStringLiteral("\"%1\": a stored position is scene:1 to scene:10").arg(text);
        return operand->position >= 0;
    }
    // Every other word is taken as a path, unchecked at this point; the comparisons are
    // case-sensitive, so "Live" names a file.
    operand->kind = TuneOperand::File;
    operand->path = text;
    return true;
}

Outcome loadFile(const QString& path, int inputs, int outputs, tune::Tune* tune)
{
    // The header is read only when both counts are zero; counts given by the caller are kept, and
    // the file is checked against them.
    if (inputs == 0 && outputs == 0 && !scenefile::readCounts(path, &inputs, &outputs)) {
        // Not a scene file of any model: the checker says why in its words.
        inputs = outputs = -1;
    }
    const CheckedSceneFile checked = checkSceneFile(path, inputs, outputs);
    if (!checked.isUsable())
        return Outcome::failure(ExitInvalidFile, QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), checked.why));
    *tune = {checked.entry.data, inputs, outputs};
    return Outcome::success();
}

Outcome loadOperand(const TuneOperand& operand, ProcessorSession* session, tune::Tune* tune)
{
    // Only a file may come with a null session; the other kinds dereference it below.
    if (operand.kind == TuneOperand::File) {
        const DSPDevice* device = session ? session->device() : nullptr;
        return loadFile(operand.path, device ? device->inputCount() : 0, device ? device->outputCount() : 0, tune);
    }
    DataManager& dm = *session->data();
    *tune = {UCharBuffer(), dm.inputCount(), dm.outputCount()};
    if (operand.kind == TuneOperand::Live) {
        dm.readSceneData(&tune->scene, -1);
        return Outcome::success();
    }
    // Asked before the transfer, so an empty position is a usage error and no scene is read.
    if (!dm.sceneStates().value(operand.position))
        return Outcome::failure(ExitUsage, QStringLiteral("position %1 is empty").arg(operand.position + 1));
    return readScene(*session, operand.position, &tune->scene);
}
