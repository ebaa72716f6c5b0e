// Set-up of the characters' and stage pieces' tests: small texture atlases
// (a PNG of coloured cells and its Sparrow or packer description) and sounds
// written into an asset tree, and a game object on a fresh stage driven by a
// clock the test moves by hand, with the mixer on its manual clock.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BitmapFrontEnd.h"
#include "Conductor.h"
#include "GameTestSupport.h"
#include "Paths.h"
#include "PixG.h"
#include "PixGame.h"
#include "PixKeyboard.h"
#include "PixMake.h"
#include "PixSplash.h"
#include "PixState.h"
#include "PlayState.h"
#include "displaykit/sound/AudioSource.h"
#include "displaykit/display/Lib.h"
#include "displaykit/sound/Mixer.h"
#include "displaykit/display/Sprite.h"
#include "displaykit/display/Stage.h"
#include "windowkit/Image.h"

namespace stagetest {

// Frames of one prefix: named prefix + the number in four digits, 0 to count - 1.
struct FrameRun {
    std::string prefix;
    int count;
};

class StageTest : public ::testing::Test {
protected:
    int now = 1000;
    std::shared_ptr<PixGame> game;
    AssetTree tree;

    void SetUp() override {
        displaykit::Mixer::setManualClock(true);
        displaykit::Mixer::stopAll();
        displaykit::Lib::resetForTests();
        PixG::staticInit();
        PixSplash::nextState = nullptr;
        Paths::initStatics();
        Conductor::initStatics();
        PlayState::initStatics();
        displaykit::Lib::setTimerSource([this] { return now; });
        game = make<PixGame>(1280, 720, &PixState::staticClass(), 1.0, 60, 60, true);
        displaykit::Lib::current()->addChild(game);
    }

    void TearDown() override {
        displaykit::Mixer::stopAll();
        if (game && game->get_parent()) game->get_parent()->removeChild(game.get());
        game = nullptr;
        PixG::bitmap->reset();
        PixG::staticInit();
        displaykit::Lib::resetForTests();
        Paths::initStatics();
        Conductor::initStatics();
        PlayState::initStatics();
    }

    // One frame event ms after the previous one (one update step at 60 per second).
    void frame(int ms = 17) {
        now += ms;
        game->onEnterFrame();
    }
    void frames(int n) {
        for (int i = 0; i < n; i++) frame();
    }
    // Down for one frame (just pressed in its step), then up again.
    void tap(int keyCode) {
        PixG::keys->updateKeyStates(keyCode, true);
        frame();
        PixG::keys->updateKeyStates(keyCode, false);
    }

    static std::string frameName(const std::string& prefix, int i) {
        char digits[16];
        std::snprintf(digits, sizeof digits, "%04d", i);
        return prefix + digits;
    }

    // An atlas "images/<key>.png" of cellW x cellH cells, one per frame, in
    // the preload library; described by "images/<key>.xml" (Sparrow) or, with
    // packer, "images/<key>.txt". Call tree.load() after adding everything.
    void atlas(const std::string& key, const std::vector<FrameRun>& runs, bool packer = false, int cellW = 10,
               int cellH = 8) {
        int total = 0;
        for (const auto& r : runs) total += r.count;
        const int columns = 16;
        const int rows = (total + columns - 1) / columns;
        std::string description =
            packer ? "" : "<?xml version=\"1.0\"?>\n<TextureAtlas imagePath=\"" + key + ".png\">\n";
        int n = 0;
        for (const auto& r : runs) {
            for (int i = 0; i < r.count; i++, n++) {
                const int x = (n % columns) * cellW, y = (n / columns) * cellH;
                const std::string name = frameName(r.prefix, i);
                if (packer)
                    description += name + " = " + std::to_string(x) + " " + std::to_string(y) + " " +
                                   std::to_string(cellW) + " " + std::to_string(cellH) + "\n";
                else
                    description += "  <SubTexture name=\"" + name + "\" x=\"" + std::to_string(x) +
                                   "\" y=\"" + std::to_string(y) + "\" width=\"" + std::to_string(cellW) +
                                   "\" height=\"" + std::to_string(cellH) + "\"/>\n";
            }
        }
        if (!packer) description += "</TextureAtlas>\n";
        image(key, columns * cellW, rows * cellH);
        tree.add("default", "assets/images/" + key + (packer ? ".txt" : ".xml"), "TEXT", description);
    }

    // A plain image "images/<key>.png" in the preload library.
    void image(const std::string& key, int width, int height, uint32_t argb = 0xFF808080) {
        const std::string id = "assets/images/" + key + ".png";
        tree.add("default", id, "IMAGE");
        windowkit::Image(width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height, argb))
            .saveToFile(tree.path(id).string());
    }

    // A quiet tone of the milliseconds as "sounds/<key>.ogg" or "music/<key>.ogg".
    void sound(const std::string& key, int ms = 100, bool music = false) {
        const std::string id = std::string("assets/") + (music ? "music/" : "sounds/") + key + ".ogg";
        tree.add("default", id, music ? "MUSIC" : "SOUND");
        std::vector<float> tone(static_cast<size_t>(44.1 * ms), 0.25f);
        displaykit::AudioSource::writeOggFile(tree.path(id).string(), tone, 1, 44100);
    }
};

}  // namespace stagetest
