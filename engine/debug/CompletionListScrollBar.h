// The thin bar at the right edge of the completion pop-up; its handle shows
// which part of the candidates the rows show.
#pragma once
#include <cstdint>
#include <memory>

#include "displaykit/display/Sprite.h"

namespace displaykit {
class Bitmap;
}  // namespace displaykit

class CompletionListScrollBar : public displaykit::Sprite {
public:
    static constexpr const char* CLASS_NAME = "pix.system.debug.completion.CompletionListScrollBar";
    static constexpr uint32_t BG_COLOR = 0xFF444444;
    static constexpr uint32_t HANDLE_COLOR = 0xFF222222;

    std::shared_ptr<displaykit::Bitmap> handle;

    CompletionListScrollBar() = default;
    ~CompletionListScrollBar() override;
    void init(int x, int y, int width, int height);

    // lower: index of the first shown candidate; items: candidates; entries: rows.
    void updateHandle(int lower, int items, int entries);

private:
    std::shared_ptr<displaykit::Bitmap> _background;
};
