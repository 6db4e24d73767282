/*
 * Overwrites the linked camera's offset with the fixed preset on every enable.
 */
#include "gameplay/SetCamOffset.h"

#include "gameplay/CameraControls.h"

namespace gameplay {

void SetCamOffset::OnEnable() {
    temp = kPreset;
    if (ChangeOffset) ChangeOffset->offset = temp;
}

}  // namespace gameplay
