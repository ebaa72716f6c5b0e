// A fresh game object, keyboard and gamepad manager for the controls tests,
// with update steps the test runs by hand; the facade's own are restored
// afterwards, and so are the player statics.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "PixG.h"
#include "PixGame.h"
#include "PixGamepad.h"
#include "PixGamepadButton.h"
#include "PixGamepadManager.h"
#include "PixKeyboard.h"
#include "PixMake.h"
#include "PlayerSettings.h"

class ControlsTest : public ::testing::Test {
protected:
    std::shared_ptr<PixGame> game;
    std::shared_ptr<PixKeyboard> keys;
    std::shared_ptr<PixGamepadManager> gamepads;

    void SetUp() override {
        savedGame = PixG::game;
        savedKeys = PixG::keys;
        savedGamepads = PixG::gamepads;
        game = std::make_shared<PixGame>();
        game->ticks = 1;
        PixG::game = game;
        PixG::keys = keys = make<PixKeyboard>();
        PixG::gamepads = gamepads = make<PixGamepadManager>();
        PlayerSettings::initStatics();
    }
    void TearDown() override {
        PlayerSettings::initStatics();
        gamepads->destroy();
        keys->destroy();
        PixG::game = savedGame;
        PixG::keys = savedKeys;
        PixG::gamepads = savedGamepads;
    }

    // One update step as the game runs it: a new tick, then the input managers.
    void step() {
        game->ticks++;
        keys->update();
        gamepads->update();
    }
    // A key goes down or up between steps.
    void pressKey(int code) { keys->getKey(code)->press(); }
    void releaseKey(int code) { keys->getKey(code)->release(); }
    // A connected XInput pad; its buttons are pressed by raw id.
    std::shared_ptr<PixGamepad> connectPad(int id) { return gamepads->createByID(id); }
    static void pressRaw(const std::shared_ptr<PixGamepad>& pad, int rawID) {
        pad->getButton(rawID)->press();
    }
    static void releaseRaw(const std::shared_ptr<PixGamepad>& pad, int rawID) {
        pad->getButton(rawID)->release();
    }

private:
    std::shared_ptr<PixGame> savedGame;
    std::shared_ptr<PixKeyboard> savedKeys;
    std::shared_ptr<PixGamepadManager> savedGamepads;
};
