// One row of the debugger's completion pop-up: a label over a background that
// shows one of two bitmaps shared by every row, normal or highlighted.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "displaykit/display/Sprite.h"

namespace displaykit {
class Bitmap;
class BitmapData;
class TextField;
}  // namespace displaykit

class CompletionListEntry : public displaykit::Sprite {
public:
    static constexpr const char* CLASS_NAME = "pix.system.debug.completion.CompletionListEntry";
    static constexpr int WIDTH = 150;
    static constexpr int HEIGHT = 20;
    static constexpr uint32_t COLOR_NORMAL = 0xFF5F5F5F;
    static constexpr uint32_t COLOR_HIGHLIGHT = 0xFF6D6D6D;
    static constexpr int GUTTER = 4;
    static std::shared_ptr<displaykit::BitmapData> normalBitmapData;
    static std::shared_ptr<displaykit::BitmapData> highlightBitmapData;

    bool selected = false;
    std::shared_ptr<displaykit::Bitmap> background;
    std::shared_ptr<displaykit::TextField> label;

    CompletionListEntry() = default;
    ~CompletionListEntry() override;
    void init();

    void initBitmapDatas();
    // Longer text than the row is cut at the row's width.
    void setItem(const std::string& item);
    bool set_selected(bool value);
};
