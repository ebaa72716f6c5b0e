// Helpers shared by the files of the camera's members.
#pragma once

#include "PixG.h"

namespace {
// The largest follow lerp: the whole remaining distance in one step.
double maxFollowLerp() { return 60.0 / PixG::updateFramerate; }
}  // namespace
