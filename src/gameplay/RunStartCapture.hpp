// The world outside a run's own objects (the clouds and the camera) as a run finds it, so
// that a replay can put it back before it builds the run again.
#pragma once

#include "effects/Clouds.hpp"
#include "replay/RunRecord.hpp"
#include "scene/CameraObject.hpp"

// The clouds and the camera as they stand now.
RunStart CaptureRunStart(const CloudGenerator* clouds, const CameraObject* camera);
// Puts the clouds and the camera back as `start` found them. The camera's follow target is
// left alone: the run's new fighter takes it.
void RestoreRunStart(const RunStart& start, CloudGenerator* clouds, CameraObject* camera);
