// The game drawn through a real window (the offscreen GL context of a headless
// run) and read back: what an object puts on the screen is the set of pixels
// that change when the frame is drawn again without it.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <ostream>

#include "BlankState.h"
#include "Dynamic.h"
#include "PixBasic.h"
#include "PixG.h"
#include "PixGame.h"
#include "PixMake.h"
#include "PixSave.h"
#include "displaykit/display/Lib.h"
#include "displaykit/bitmap/BitmapData.h"
#include "windowkit/Application.h"
#include "windowkit/Window.h"

namespace screentest {

// A box of screen pixels, x0 to x1 and y0 to y1 with the ends excluded; empty
// when nothing changed.
struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    // Whether every pixel lies inside the frame and clear of its edges: a
    // picture cut by an edge reaches its last row or column.
    bool clearOf(int width, int height) const { return !empty() && x0 > 0 && y0 > 0 && x1 < width && y1 < height; }
    bool overlaps(const Box& o) const {
        return !empty() && !o.empty() && x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
    }
};

inline std::ostream& operator<<(std::ostream& out, const Box& b) {
    if (b.empty()) return out << "(nothing)";
    return out << "(" << b.x0 << ", " << b.y0 << ") to (" << b.x1 << ", " << b.y1 << ")";
}

// A 1280 x 720 window; make the game object after it.
class Screen {
public:
    static constexpr int W = 1280, H = 720;

    Screen() {
        app_ = std::make_unique<windowkit::Application>();
        windowkit::WindowAttributes attributes;
        attributes.width = W;
        attributes.height = H;
        attributes.title = "screen";
        app_->createWindow(attributes);
        app_->pumpEvents();
    }

    // One frame drawn and read back, without moving the game's clock.
    std::shared_ptr<displaykit::BitmapData> render() {
        std::shared_ptr<displaykit::BitmapData> shot;
        app_->onFrameRendered = [&] { shot = app_->window()->readPixels(); };
        app_->frame();
        app_->onFrameRendered = nullptr;
        return shot;
    }

    // The pixels that differ between two frames, by more than rounding.
    static Box difference(const displaykit::BitmapData& a, const displaykit::BitmapData& b) {
        Box box{W, H, 0, 0};
        const int w = std::min(a.get_width(), b.get_width()), h = std::min(a.get_height(), b.get_height());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint32_t p = a.getPixel32(x, y), q = b.getPixel32(x, y);
                bool differs = false;
                for (int shift : {0, 8, 16})
                    differs = differs || std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF)) > 6;
                if (!differs) continue;
                box.x0 = std::min(box.x0, x), box.y0 = std::min(box.y0, y);
                box.x1 = std::max(box.x1, x + 1), box.y1 = std::max(box.y1, y + 1);
            }
        return box.empty() ? Box{} : box;
    }

    // Where the object shows in the frame `with` (drawn with it).
    Box footprint(const displaykit::BitmapData& with, const std::shared_ptr<PixBasic>& object) {
        const bool was = object->visible;
        object->set_visible(false);
        auto without = render();
        object->set_visible(was);
        return difference(with, *without);
    }
    Box footprint(const std::shared_ptr<PixBasic>& object) { return footprint(*render(), object); }

private:
    std::unique_ptr<windowkit::Application> app_;
};

// Puts a test's game on a window's stage: the game is made again after the
// window, on a facade started afresh (so that the input managers its steps
// update are its own, not the first game's), with a fresh save record.
// Returns the window, which the test keeps until its game is gone.
inline std::unique_ptr<Screen> gameOnScreen(std::shared_ptr<PixGame>& game) {
    if (game && game->get_parent()) game->get_parent()->removeChild(game.get());
    game = nullptr;
    PixG::staticInit();
    auto screen = std::make_unique<Screen>();
    game = make<PixGame>(1280, 720, &BlankState::staticClass(), 1.0, 120, 120, true);
    displaykit::Lib::current()->addChild(game);
    PixG::save->data = Dynamic::record();
    return screen;
}

}  // namespace screentest
