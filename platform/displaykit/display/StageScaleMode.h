// How the stage content is scaled to the window; the kit's values 0–3.
#pragma once

namespace displaykit {

enum class StageScaleMode { EXACT_FIT = 0, NO_BORDER = 1, NO_SCALE = 2, SHOW_ALL = 3 };

}  // namespace displaykit
