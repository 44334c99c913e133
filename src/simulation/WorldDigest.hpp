// A digest of a run's world at its end: two simulations of one run on any two machines
// reach the same digest only if they reached the same world, bit for bit.
#pragma once

#include <cstdint>
#include <string>

#include "effects/Clouds.hpp"
#include "gameplay/GameplayScene.hpp"
#include "scene/CameraObject.hpp"

// Every number of the run that the next frame depends on, in a fixed order: the session,
// the fighter, every missile, flare, target ship and bullet, the camera and the clouds.
std::uint64_t DigestWorld(const GameplayScene& scene, const CloudGenerator* clouds,
                          const CameraObject* camera);
// The digest as 16 lowercase hexadecimal digits.
std::string DigestText(std::uint64_t digest);
