// The scene actions of the File menu: the default scene, and scene files to and from the
// processor's positions. Each step shows its message and pauses so that it can be read.
#include "model/ConfigManger.h"

#include "device/DSPDevice.h"
#include "device/DeviceUi.h"
#include "device/DspConfig.h"
#include "model/DataManager.h"
#include "model/MessagePause.h"
#include "model/SceneUi.h"

#include <QDir>

namespace {

using messagepause::pause;

// Messages keep their OK button unless showOk is false; the two that pass false are each followed
// by a pause and reloadParams().
void notice(const QString& text, bool showOk = true)
{
    deviceUi().showMsg(text, QString(), showOk);
}

// A missing device object counts as not connected, so export and import then take their offline
// branch.
bool deviceConnected()
{
    const DSPDevice* device = DSPDevice::instance();
    return device && device->isConnected();
}

// The number is the one shown to the user, counted from 1: position 0 becomes scene-1.dspcfg.
QString sceneFileName(int number)
{
    return QStringLiteral("scene-%1.dspcfg").arg(number);
}

} // namespace

// A scene file is read against the device's input and output counts. Without a device there are
// none to give, so an empty entry comes back; importIntoInterface() tests isUsable() before it
// touches the data.
scenefile::Entry ConfigManger::readSceneFile(const QString& path)
{
    const DSPDevice* device = DSPDevice::instance();
    if (!device)
        return scenefile::Entry();
    return scenefile::read(path, device->inputCount(), device->outputCount());
}

// False covers both a missing device and a failed write. The position goes in counted from 0,
// unlike the number in messages and file names.
bool ConfigManger::writeSceneFile(const QString& path, const UCharBuffer& data, int position)
{
    const DSPDevice* device = DSPDevice::instance();
    return device && scenefile::write(path, data, position, device->inputCount(), device->outputCount());
}

// ---- the default scene ----

void ConfigManger::loadDefaultScene()
{
    DataManager* dm = DataManager::instance();
    if (!dm)
        return;
    const int pos = dm->currentScene();
    // The tweeter question is settled here, which is why loadScene() below is told not to ask
    // again. A scene that cannot be read passes this test, and the load then reports the failure.
    if (!dm->tweetersAllowStoredScene(pos))
        return;
    if (dm->loadScene(pos, false)) {
        notice(tr("Loading default scene ..."), false);
        pause(1000);
        // The panels are refreshed only after a successful load; a failed one leaves them as they
        // are.
        dm->reloadParams();
    } else {
        notice(tr("Load default scene %1 failed !").arg(pos + 1));
    }
}

void ConfigManger::saveAsDefaultScene()
{
    DataManager* dm = DataManager::instance();
    if (!dm)
        return;
    const int pos = sceneUi().choosePosition(tr("Select a scene ..."), SceneUi::OccupiedPositions);
    if (pos < 0)
        return;
    // The default scene is simply the current position: what is set here is what
    // loadDefaultScene() and delDefaultScene() later get from currentScene().
    if (dm->setCurrentScene(pos))
        notice(tr("Save scene %1 as default successful !").arg(pos + 1));
    else
        notice(tr("Failed to save scene %1 as default !").arg(pos + 1));
}

void ConfigManger::delDefaultScene()
{
    DataManager* dm = DataManager::instance();
    if (!dm)
        return;
    const int pos = dm->currentScene();
    notice(tr("Deleting default scene ..."));
    pause(20);
    if (dm->deleteScene(pos))
        notice(tr("Delete default sence successfully !"));
    else
        notice(tr("Delete default sence failed !"));
}

// ---- scene files ----

void ConfigManger::exportScene()
{
    // With a processor the user picks one of its stored positions; without one the live
    // configuration is exported instead.
    if (deviceConnected())
        exportStoredScene();
    else
        exportLiveScene();
}

void ConfigManger::exportStoredScene()
{
    DataManager* dm = DataManager::instance();
    if (!dm)
        return;
    // Both questions, position and file, come before the device is read, so cancelling either one
    // leaves nothing half done.
    const int pos = sceneUi().choosePosition(tr("Export scene ..."), SceneUi::OccupiedPositions);
    if (pos < 0)
        return;
    const QString path = sceneUi().askSaveFile(tr("Select a file to save scene ..."));
    if (path.isEmpty())
        return;
    // Calls take the position from 0 and messages show it from 1: position 4 is reported as scene
    // 5.
    const int number = pos + 1;
    notice(tr("Reading scene %1 from device ...").arg(number));
    pause(1000);
    UCharBuffer data;
    // A failed read returns before the file is written, so an existing file at that path keeps its
    // contents.
    if (!dm->readSceneData(&data, pos)) {
        notice(tr("Read scene %1 failed !").arg(number));
        pause(200);
        return;
    }
    notice(tr("Write scene %1 to file ...").arg(number));
    pause(1000);
    if (writeSceneFile(path, data, pos)) {
        notice(tr("Write scene %1 to file successful !").arg(number));
    } else {
        notice(tr("Write scene %1 to file failed !").arg(number));
        pause(200);
    }
}

void ConfigManger::exportLiveScene()
{
    DataManager* dm = DataManager::instance();
    if (!dm)
        return;
    const QString path = sceneUi().askSaveFile(tr("Select a file to save scene ..."));
    if (path.isEmpty())
        return;
    UCharBuffer data;
    // Position -1 stands for the scene part of the live image, so this works with no processor
    // connected.
    dm->readSceneData(&data, -1);
    notice(tr("Writing current scene configuration to file..."));
    pause(1000);
    // The live configuration is not stored in any position: it goes out as position 0.
    if (writeSceneFile(path, data, 0)) {
        notice(tr("Save the current scene configuration to the file successfully!"));
    } else {
        notice(tr("Save the current scene configuration to the file failed!"));
        pause(200);
    }
}

void ConfigManger::exportAllScene()
{
    DataManager* dm = DataManager::instance();
    if (!dm)
        return;
    const QVector<bool> occupied = dm->sceneStates();
    // Tested ahead of the directory question, so the user is not asked for a place when there is
    // nothing to save.
    if (!occupied.contains(true)) {
        notice(tr("No valid scene !"));
        return;
    }
    const QString dir = sceneUi().askDirectory(tr("Select a directory to save scene ..."));
    if (dir.isEmpty())
        return;
    // The index in the list is the position itself. With positions 0 and 2 occupied, the loop
    // writes scene-1.dspcfg and scene-3.dspcfg. A scene that fails is reported and the loop goes
    // on to the next, so the closing message means that all were tried, not that all succeeded.
    for (int pos = 0; pos < occupied.size(); ++pos) {
        if (!occupied[pos])
            continue;
        const int number = pos + 1;
        notice(tr("Read scene %1 ...").arg(number));
        pause(1000);
        UCharBuffer data;
        if (!dm->readSceneData(&data, pos)) {
            notice(tr("Read scene %1 failed !").arg(number));
            pause(200);
            continue;
        }
        notice(tr("Write scene %1 to file ...").arg(number));
        pause(1000);
        if (writeSceneFile(QDir(dir).filePath(sceneFileName(number)), data, pos)) {
            notice(tr("Write scene %1 to file successful !").arg(number));
            pause(1500);
        } else {
            notice(tr("Write scene %1 to file failed !").arg(number));
            pause(200);
        }
    }
    notice(tr("Export scene finished !"));
}

void ConfigManger::importScene()
{
    // Offline there is no position to choose: the file replaces the live values instead.
    if (!deviceConnected()) {
        importIntoInterface();
        return;
    }
    DataManager* dm = DataManager::instance();
    if (!dm)
        return;
    const int pos = sceneUi().choosePosition(tr("Import to scene ..."), SceneUi::AllPositions);
    if (pos < 0)
        return;
    const QList<scenefile::Entry> entries = sceneUi().chooseSceneFiles(tr("Select scene file ..."), pos);
    if (entries.isEmpty())
        return;
    // The position chosen by the user decides where the scene goes; the one kept in the file entry
    // is not used. Only the first entry is written.
    writeSceneToPosition(entries.first().data, pos);
}

// True means that the scene was written, even if the refresh that may follow fails. When the
// installer declines, false comes back without a message.
bool ConfigManger::writeSceneToPosition(const UCharBuffer& data, int pos)
{
    DataManager* dm = DataManager::instance();
    if (!dm)
        return false;
    // The tweeters' question comes before anything is said or sent.
    if (!dm->tweetersAllowScenes({data}))
        return false;
    const int number = pos + 1;
    notice(tr("Write data to scene %1 ...").arg(number));
    pause(500);
    // The last argument turns off the tweeter question inside writeSceneData(), since it was
    // answered above.
    const bool written = dm->writeSceneData(data, pos, false);
    pause(2500);
    if (!written) {
        notice(tr("Write data to scene %1 failed !").arg(number));
        return false;
    }
    notice(tr("Write data to scene %1 success !").arg(number));
    // Writing a stored position does not change what is running, so the current scene has to be
    // loaded again to take effect.
    if (pos == dm->currentScene())
        refreshCurrentScene(pos);
    return true;
}

void ConfigManger::importIntoInterface()
{
    DataManager* dm = DataManager::instance();
    if (!dm)
        return;
    const QString path = sceneUi().askOpenFile(tr("Select a scene file to import ..."));
    if (path.isEmpty())
        return;
    const scenefile::Entry entry = readSceneFile(path);
    // An unusable file ends the import before the tweeter question and before the image is
    // touched.
    if (!entry.isUsable()) {
        notice(tr("The selected file is invalid!"));
        return;
    }
    if (!dm->tweetersAllowScenes({entry.data}))
        return;
    notice(tr("Importing scene file ..."));
    pause(500);
    // Only the interface changes: nothing goes to a processor.
    dm->writeSceneData(entry.data, -1, false);
    pause(2500);
    notice(tr("Scene file imported successfully!"));
}

void ConfigManger::importAllScene()
{
    DataManager* dm = DataManager::instance();
    if (!dm)
        return;
    // Here -1 means that no single target position is given; each entry goes to its own position
    // in the loop below.
    const QList<scenefile::Entry> entries = sceneUi().chooseSceneFiles(tr("Select scene files ..."), -1);
    if (entries.isEmpty())
        return;
    // One question for every file, before any is written.
    QList<UCharBuffer> scenes;
    for (const scenefile::Entry& entry : entries)
        scenes << entry.data;
    if (!dm->tweetersAllowScenes(scenes))
        return;
    // Read once before the writes, so every entry is compared with the same position.
    const int current = dm->currentScene();
    bool currentWritten = false;
    for (const scenefile::Entry& entry : entries) {
        const int number = entry.position + 1;
        notice(tr("Write data to scene %1 ...").arg(number));
        pause(500);
        const bool written = dm->writeSceneData(entry.data, entry.position, false);
        pause(2500);
        if (written) {
            notice(tr("Write data to scene %1 success !").arg(number));
            // Once set, the flag stays set. With current position 2 and files for 0, 2 and 5, it
            // turns true at the second file and the scene is loaded once after the third. A failed
            // write never sets it.
            currentWritten = currentWritten || entry.position == current;
        } else {
            notice(tr("Write data to scene %1 failed !").arg(number));
        }
        pause(1000);
    }
    pause(1000);
    notice(tr("Import scene finished !"));
    // The processor runs the current scene as it was before: load it once, at the end.
    if (currentWritten)
        refreshCurrentScene(current);
}

// Loads the position again so that the processor runs its new contents, then has the values
// re-read. A missing data manager ends in the same failure message as a failed load.
void ConfigManger::refreshCurrentScene(int current)
{
    DataManager* dm = DataManager::instance();
    // What was written there has been asked about already.
    if (dm && dm->loadScene(current, false)) {
        notice(tr("Refresh parameter ..."), false);
        pause(1000);
        dm->reloadParams();
    } else {
        notice(tr("Refresh parameter failed !"));
    }
}
