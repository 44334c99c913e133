/*
 * Copies the clouds and the camera into plain recorded values and writes such values back into the
 * live objects. CaptureRunStart and RestoreRunStart are mirror images, so a field added to one
 * side must be added to the other. Either pointer may be null, and that half is then skipped.
 */
#include "gameplay/RunStartCapture.hpp"

#include <algorithm>

namespace {

RecordedCamera CaptureCamera(const CameraObject& camera) {
    RecordedCamera recorded;
    recorded.x = camera.transform.translation.x;
    recorded.y = camera.transform.translation.y;
    recorded.targetX = camera.camera.target.x;
    recorded.targetY = camera.camera.target.y;
    recorded.offsetX = camera.camera.offset.x;
    recorded.offsetY = camera.camera.offset.y;
    recorded.rotation = camera.camera.rotation;
    recorded.zoom = camera.camera.zoom;
    recorded.targetZoom = camera.targetZoom;
    recorded.shakeAmount = camera.shakeAmount;
    recorded.screenOffsetX = camera.screenOffset.x;
    recorded.screenOffsetY = camera.screenOffset.y;
    return recorded;
}

// Only x and y of the position are written; z keeps its present value.
void RestoreCamera(const RecordedCamera& recorded, CameraObject& camera) {
    camera.transform.translation.x = recorded.x;
    camera.transform.translation.y = recorded.y;
    camera.camera.target = Vector2{recorded.targetX, recorded.targetY};
    camera.camera.offset = Vector2{recorded.offsetX, recorded.offsetY};
    camera.camera.rotation = recorded.rotation;
    camera.camera.zoom = recorded.zoom;
    camera.targetZoom = recorded.targetZoom;
    camera.shakeAmount = recorded.shakeAmount;
    camera.screenOffset = Vector2{recorded.screenOffsetX, recorded.screenOffsetY};
}

void RestoreCloud(const RecordedCloud& recorded, const CloudGenerator& clouds,
                  GeneratedClouds& cloud) {
    // Keeps a record with a larger number inside the three pictures: 7 becomes 2. The texture and
    // the visible part are looked up again from this index, since the record holds no texture.
    const int picture = std::min<int>(recorded.picture, 2);
    cloud.transform.translation.x = recorded.x;
    cloud.transform.translation.y = recorded.y;
    cloud.picture = picture;
    cloud.texture = clouds.cloudTextures[picture];
    cloud.visiblePart = clouds.visibleParts[picture];
    cloud.drawSize = Vector2{recorded.size, recorded.size};
}

}  // namespace

RunStart CaptureRunStart(const CloudGenerator* clouds, const CameraObject* camera) {
    RunStart start;
    if (camera) start.camera = CaptureCamera(*camera);
    if (!clouds) return start;
    for (const auto& cloud : clouds->clouds) {
        // Only the width is kept, as RestoreCloud uses it for both sides.
        start.clouds.push_back(RecordedCloud{cloud->transform.translation.x,
                                             cloud->transform.translation.y, cloud->drawSize.x,
                                             static_cast<std::uint8_t>(cloud->picture)});
    }
    return start;
}

void RestoreRunStart(const RunStart& start, CloudGenerator* clouds, CameraObject* camera) {
    if (camera) RestoreCamera(start.camera, *camera);
    if (!clouds) return;
    // Clouds are matched by position in the list. With 5 recorded and 8 present, the last 3 stay
    // as they are.
    const std::size_t count = std::min(start.clouds.size(), clouds->clouds.size());
    for (std::size_t i = 0; i < count; ++i)
        RestoreCloud(start.clouds[i], *clouds, *clouds->clouds[i]);
}
