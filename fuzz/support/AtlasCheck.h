// The use every character and stage sprite makes of an atlas it loaded: the
// frames given to a sprite, an animation of the first picture's name prefix
// played and advanced, the hitbox updated.
#pragma once
#include <memory>
#include <string>

class PixFramesCollection;

namespace fuzzsupport {

void useAtlas(const std::shared_ptr<PixFramesCollection>& frames);
// A 64 x 32 PNG image written under the path (for atlas and tile-map readers).
void writeSheet(const std::string& path);

}  // namespace fuzzsupport
