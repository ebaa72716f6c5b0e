// One application with a small hidden window for every test of this folder that
// needs a GL context, opened on first use and kept for the whole run (SDL's
// offscreen driver gives it a real context without a display).
#pragma once
#include <memory>

#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/render/GLRenderer.h"
#include "displaykit/display/Lib.h"
#include "displaykit/display/Stage.h"
#include "windowkit/Application.h"
#include "windowkit/Window.h"

namespace platformtest {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

inline windowkit::Application& app() {
    static windowkit::Application* a = [] {
        auto* created = new windowkit::Application();
        windowkit::WindowAttributes attrs;
        attrs.width = kWidth;
        attrs.height = kHeight;
        attrs.title = "test";
        created->createWindow(attrs);
        created->pumpEvents();
        return created;
    }();
    return *a;
}

inline windowkit::Window& window() { return *app().window(); }
inline displaykit::Stage& stage() { return window().stage(); }

// Renders the stage and reads the frame back (before the swap).
inline std::shared_ptr<displaykit::BitmapData> renderFrame() {
    window().render();
    auto pixels = window().readPixels();
    window().swap();
    return pixels;
}

// Puts an object on the stage for one test and takes it off again.
class OnStage {
public:
    explicit OnStage(std::shared_ptr<displaykit::DisplayObject> object) : object_(std::move(object)) {
        stage().addChild(object_);
    }
    ~OnStage() {
        if (object_->get_parent()) object_->get_parent()->removeChild(object_.get());
    }

private:
    std::shared_ptr<displaykit::DisplayObject> object_;
};

inline int channel(uint32_t argb, int shift) { return static_cast<int>((argb >> shift) & 0xFF); }

}  // namespace platformtest
