// status: what the processor holds, for people or, with --json, for machines.
#include "cli/Commands.h"
#include "cli/Names.h"
#include "cli/ProcessorSession.h"
#include "cli/SceneTransfer.h"
#include "cli/Terminal.h"
#include "device/DSPDevice.h"
#include "device/DspConfig.h"
#include "device/ProcessorModels.h"
#include "model/DataManager.h"
#include "model/TuneFingerprint.h"
#include "vproc/DemoMode.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Takes one byte for each part, from bit 16 down: 0x00010A03 becomes V1.10.3. The top byte is
// ignored.
QString firmwareVersion(quint32 version)
{
    return QStringLiteral("V%1.%2.%3").arg((version >> 16) & 0xFF).arg((version >> 8) & 0xFF).arg(version & 0xFF);
}

QJsonObject volume(int percent, bool on)
{
    return QJsonObject{{QStringLiteral("percent"), percent}, {QStringLiteral("on"), on}};
}

// QString::arg has no %% escape: in "%%2" the first sign stays as text and %2 is the placeholder.
// 40 with the switch off gives "40 % (muted)".
QString volumeText(int percent, bool on)
{
    return QStringLiteral("%1 %%2").arg(percent).arg(on ? QString() : QStringLiteral(" (muted)"));
}

} // namespace

Outcome checkStatus(const Request&)
{
    return Outcome::success();
}

namespace {

// A processor waiting in its loader has no configuration to tell of, only that it waits.
Outcome loaderStatus(const Request& request)
{
    // This object has only "mode" and "demo", so a program should look at "mode" before it expects
    // any of the other keys.
    if (request.json) {
        const QJsonObject status{
            {QStringLiteral("mode"), QStringLiteral("loader")},
            {QStringLiteral("demo"), demoActive()},
        };
        terminal::out(QString::fromUtf8(QJsonDocument(status).toJson(QJsonDocument::Indented)).trimmed());
        return Outcome::success();
    }
    // The width of -16 matches the label column in runStatus.
    terminal::out(QStringLiteral("%1 %2").arg(QStringLiteral("Mode:"), -16)
                      .arg(QStringLiteral("firmware loader: an earlier upgrade did not finish "
                                          "(\"tuvo-cli upgrade FILE\" finishes it)")));
    return Outcome::success();
}

} // namespace

// Gathers everything first and prints at the end, so a stored scene that cannot be read ends the
// command without a partial status. The JSON and the text form are built side by side from the
// same values.
Outcome runStatus(ProcessorSession& session, const Request& request)
{
    if (session.inLoader())
        return loaderStatus(request);
    // The fingerprints say at a glance which tune the car carries: the live one and each
    // stored one (read from the processor, a second or so each).
    UCharBuffer live;
    // -1 asks for the live configuration instead of a stored position.
    session.data()->readSceneData(&live, -1);
    const QString fingerprint = tune::fingerprint(live);
    QJsonArray scenes;
    QStringList sceneTexts;
    const QVector<bool> stored = session.data()->sceneStates();
    for (int pos = 0; pos < stored.size(); ++pos) {
        // Empty positions are passed over, which saves a transfer for each.
        if (!stored[pos])
            continue;
        UCharBuffer data;
        const Outcome read = readScene(session, pos, &data);
        if (!read.ok())
            return read;
        // The same result goes into both lists, for JSON and for the text form, with positions
        // counted from 1.
        scenes.append(QJsonObject{{QStringLiteral("position"), pos + 1},
                                  {QStringLiteral("fingerprint"), tune::fingerprint(data)}});
        sceneTexts << QStringLiteral("%1 %2").arg(pos + 1).arg(tune::fingerprint(data));
    }

    const DataManager& dm = *session.data();
    const DSPDevice& device = *session.device();
    const QString model = QLatin1String(session.model().name);
    const QVector<bool> occupied = dm.sceneStates();
    QJsonArray positions;
    QStringList positionTexts;
    // Turns the flags into position numbers: with the first and third set, the lists hold 1 and 3.
    for (int pos = 0; pos < occupied.size(); ++pos) {
        if (occupied[pos]) {
            positions.append(pos + 1);
            positionTexts << QString::number(pos + 1);
        }
    }
    QJsonArray channels;
    QStringList muted;
    // JSON gets every output with its gain and mute state; the text form names only the muted
    // ones.
    for (int chn = 0; chn < dm.outputCount(); ++chn) {
        channels.append(QJsonObject{{QStringLiteral("name"), names::channelName(chn)},
                                    {QStringLiteral("muted"), !dm.isOutputOn(chn)},
                                    {QStringLiteral("gain"), dm.outputGain(chn)}});
        if (!dm.isOutputOn(chn))
            muted << names::channelName(chn);
    }
    // The decoded number goes into the JSON only, next to versionText; the text form prints
    // versionText alone.
    const QString firmware = firmwareVersion(device.params().version());
    const QString source = names::sourceName(dm.inputSource());

    if (request.json) {
        // Programs rely on these key names and on scenes counting from 1. QJsonObject sorts its
        // keys, so the order written here is not the order printed.
        const QJsonObject status{
            {QStringLiteral("mode"), QStringLiteral("application")},
            {QStringLiteral("model"), model},
            {QStringLiteral("inputs"), device.inputCount()},
            {QStringLiteral("outputs"), device.outputCount()},
            {QStringLiteral("firmware"), firmware},
            {QStringLiteral("versionText"), device.versionText()},
            {QStringLiteral("inputSource"), source},
            {QStringLiteral("currentScene"), dm.currentScene() + 1},
            {QStringLiteral("occupiedScenes"), positions},
            {QStringLiteral("inputVolume"), volume(dm.inVolume(), dm.isInVolumeOn())},
            {QStringLiteral("outputVolume"), volume(dm.outVolume(), dm.isOutVolumeOn())},
            {QStringLiteral("channels"), channels},
            {QStringLiteral("demo"), demoActive()},
            {QStringLiteral("fingerprint"), fingerprint},
            {QStringLiteral("scenes"), scenes},
        };
        terminal::out(QString::fromUtf8(QJsonDocument(status).toJson(QJsonDocument::Indented)).trimmed());
        return Outcome::success();
    }
    // A negative width pads on the right: labels fill 16 characters and the values line up behind
    // them. A label longer than that would push its value out of line.
    const auto line = [](const char* label, const QString& value) {
        terminal::out(QStringLiteral("%1 %2").arg(QLatin1String(label), -16).arg(value));
    };
    line("Model:", model + (demoActive() ? QStringLiteral(" (virtual processor)") : QString()));
    line("Firmware:", device.versionText());
    line("Input source:", source);
    line("Current scene:", QString::number(dm.currentScene() + 1));
    // An empty list is printed as "none", so the line is there in every case.
    line("Occupied:", positionTexts.isEmpty() ? QStringLiteral("none") : positionTexts.join(QLatin1Char(' ')));
    line("Input volume:", volumeText(dm.inVolume(), dm.isInVolumeOn()));
    line("Output volume:", volumeText(dm.outVolume(), dm.isOutVolumeOn()));
    line("Muted outputs:", muted.isEmpty() ? QStringLiteral("none") : muted.join(QLatin1Char(' ')));
    line("Fingerprint:", fingerprint);
    // Each entry has a blank between position and fingerprint, so a comma separates the entries,
    // unlike in the lists above.
    line("Stored tunes:", sceneTexts.isEmpty() ? QStringLiteral("none") : sceneTexts.join(QStringLiteral(", ")));
    return Outcome::success();
}
