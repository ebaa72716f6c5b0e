// Shared set-up of the trail, effect-chain and trail-area tests: an empty
// graphic cache, a chosen render method, a game size of 640 x 360 and one
// 640 x 360 camera at zoom 1 that the sprites draw on, all restored after the
// test; with small bitmap and sprite makers.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "BaseScaleMode.h"
#include "BitmapFrontEnd.h"
#include "PixAnimation.h"
#include "PixAnimationController.h"
#include "PixCamera.h"
#include "PixDrawBaseItem.h"
#include "PixG.h"
#include "PixGraphic.h"
#include "PixPoint.h"
#include "PixSprite.h"
#include "displaykit/bitmap/BitmapData.h"

namespace spritefxtest {

class SpriteEffectTest : public ::testing::Test {
protected:
    std::shared_ptr<PixCamera> camera;
    std::shared_ptr<PixCamera::CameraList> cameras;

    void SetUp() override {
        saved_ = {PixG::renderBlit, PixG::renderTile, PixG::width, PixG::height, PixG::camera};
        PixG::bitmap->reset();
        PixGraphic::defaultPersist = false;
        PixG::width = 640;
        PixG::height = 360;
        setTile(true);
        PixG::scaleMode->scale->set(1, 1);
        useNewCamera();
    }
    void TearDown() override {
        PixG::bitmap->reset();
        PixG::renderBlit = saved_.blit;
        PixG::renderTile = saved_.tile;
        PixG::width = saved_.width;
        PixG::height = saved_.height;
        PixG::camera = saved_.camera;
    }

    // Tile rendering (the GL path) or blit rendering (pixels into the camera's buffer).
    static void setTile(bool tile) {
        PixG::renderTile = tile;
        PixG::renderBlit = !tile;
    }
    // A fresh main camera in the current render method.
    void useNewCamera() {
        camera = make<PixCamera>(0, 0, 640, 360, 1);
        cameras = std::make_shared<PixCamera::CameraList>(PixCamera::CameraList{camera});
        PixG::camera = camera;
    }

public:
    static std::shared_ptr<displaykit::BitmapData> bitmap(int width, int height, uint32_t argb = 0xFF336699) {
        return std::make_shared<displaykit::BitmapData>(width, height, true, argb);
    }
    // A sprite with a unique plain graphic.
    std::shared_ptr<PixSprite> plain(double x, double y, int w = 10, int h = 10, uint32_t argb = 0xFFFF0000) {
        auto s = make<PixSprite>(x, y);
        s->makeGraphic(w, h, argb, true);
        s->set_cameras(cameras);
        s->pixelPerfectPosition = false;
        return s;
    }
    // A sprite cut from a strip of `count` 10 x 10 frames, frame i filled with
    // 0xFF000000 + i + 1, with the looping animation "run" over all frames at
    // 10 frames per second and the one-frame animation "hold" of frame 0.
    std::shared_ptr<PixSprite> animated(int count = 4) {
        auto strip = bitmap(10 * count, 10, 0);
        for (int i = 0; i < count; i++)
            strip->fillRect(displaykit::Rectangle(10 * i, 0, 10, 10), frameColor(i));
        auto s = make<PixSprite>();
        s->loadGraphic(strip, true, 10, 10);
        std::vector<int> all;
        for (int i = 0; i < count; i++) all.push_back(i);
        s->animation->add("run", all, 10, true);
        s->animation->add("hold", {0}, 10, false);
        s->set_cameras(cameras);
        return s;
    }
    static uint32_t frameColor(int i) { return 0xFF000000u + static_cast<uint32_t>(i) + 1; }

private:
    struct Saved {
        bool blit = false, tile = true;
        int width = 0, height = 0;
        std::shared_ptr<PixCamera> camera;
    } saved_;
};

}  // namespace spritefxtest
