// The engine pieces the action tests read, made fresh for every test: a game
// object whose tick counter the test advances, the keyboard, the mouse and
// the gamepad manager; the facade's own are restored afterwards.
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
#include "PixMouse.h"
#include "PixMouseButton.h"
#include "XInputID.h"

class ActionTest : public ::testing::Test {
protected:
    std::shared_ptr<PixGame> game;
    std::shared_ptr<PixKeyboard> keys;
    std::shared_ptr<PixMouse> mouse;
    std::shared_ptr<PixGamepadManager> gamepads;

    void SetUp() override {
        savedGame = PixG::game;
        savedKeys = PixG::keys;
        savedMouse = PixG::mouse;
        savedGamepads = PixG::gamepads;
        game = std::make_shared<PixGame>();
        game->ticks = 1;
        PixG::game = game;
        PixG::keys = keys = make<PixKeyboard>();
        PixG::mouse = mouse = make<PixMouse>(nullptr);
        PixG::gamepads = gamepads = make<PixGamepadManager>();
    }
    void TearDown() override {
        gamepads->destroy();
        mouse->destroy();
        keys->destroy();
        PixG::game = savedGame;
        PixG::keys = savedKeys;
        PixG::mouse = savedMouse;
        PixG::gamepads = savedGamepads;
    }

    // The next display frame.
    void nextFrame() { game->ticks++; }
    // A key goes down or up between steps.
    void pressKey(int code) { keys->getKey(code)->press(); }
    void releaseKey(int code) { keys->getKey(code)->release(); }
    // A connected XInput pad with the raw button for a logical id pressed.
    std::shared_ptr<PixGamepad> connectPad(int id = 0) { return gamepads->createByID(id); }
    static void pressRaw(const std::shared_ptr<PixGamepad>& pad, int rawID) {
        pad->getButton(rawID)->press();
    }

private:
    std::shared_ptr<PixGame> savedGame;
    std::shared_ptr<PixKeyboard> savedKeys;
    std::shared_ptr<PixMouse> savedMouse;
    std::shared_ptr<PixGamepadManager> savedGamepads;
};
