#pragma once

// What the scene tests stand on: a message box that records what the user is told, the model
// on a connected 6-input, 10-output virtual processor, and the settings, built in that order
// (and torn down in reverse). Message pauses are cut to a hundredth: they exist to let a
// person read, and the tests read at once.

#include "common/ModelRig.h"
#include "common/RecordingDeviceUi.h"
#include "model/ConfigManger.h"
#include "model/MessagePause.h"

struct SceneRig {
    RecordingDeviceUi ui;
    ModelRig rig{6, 10, true};
    ConfigManger config;

    SceneRig()
    {
        config.attach(rig.data.get());
        messagepause::setScale(0.01);
    }
};
