// Whether a Bitmap's position is rounded to whole pixels when drawn.
#pragma once

namespace displaykit {

enum class PixelSnapping { ALWAYS, AUTO, NEVER };

}  // namespace displaykit
