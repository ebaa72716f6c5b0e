/*
 * Runs a loaded atlas through a temporary sprite, and separately writes a small patterned image
 * for readers that need one.
 */
#include "AtlasCheck.h"

#include <cstdint>
#include <string>
#include <vector>

#include "PixAnimationController.h"
#include "PixFrame.h"
#include "PixFramesCollection.h"
#include "PixMake.h"
#include "PixSprite.h"
#include "windowkit/Image.h"

namespace fuzzsupport {

void useAtlas(const std::shared_ptr<PixFramesCollection>& frames) {
    if (!frames) return;
    auto sprite = make<PixSprite>();
    sprite->set_frames(frames);
    if (!frames->frames.empty() && frames->frames[0]) {
        std::string name = frames->frames[0]->name.value_or("");
        // Drops the last four characters as a frame number: "idle0012" gives "idle", while "idle"
        // stays whole.
        std::string prefix = name.size() > 4 ? name.substr(0, name.size() - 4) : name;
        sprite->animation->addByPrefix("fuzz", prefix, 24, true);
        sprite->animation->play("fuzz");
        // Each step lasts one frame at the 24 fps given above.
        for (int i = 0; i < 4; i++) sprite->update(1.0 / 24);
    }
    sprite->updateHitbox();
    sprite->destroy();
}

void writeSheet(const std::string& path) {
    std::vector<uint32_t> pixels(64 * 32);
    // Row 1 starts at index 64, and 64 % 3 is 1, so the pattern shifts by a column each row.
    for (size_t i = 0; i < pixels.size(); i++) pixels[i] = (i % 3 == 0) ? 0xFF000000u : 0xFFFFFFFFu;
    windowkit::Image(64, 32, pixels).saveToFile(path);
}

}  // namespace fuzzsupport
