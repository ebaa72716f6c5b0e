// The window's display state: full screen (0), interactive full screen (1), normal (2).
#pragma once

namespace displaykit {

enum class StageDisplayState { FULL_SCREEN = 0, FULL_SCREEN_INTERACTIVE = 1, NORMAL = 2 };

}  // namespace displaykit
