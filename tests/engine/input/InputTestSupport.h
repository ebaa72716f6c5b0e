// Helpers of the input tests: stage events built and dispatched as the
// platform delivers them, and a small engine set-up for the pointers.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "BaseScaleMode.h"
#include "PixCamera.h"
#include "PixG.h"
#include "PixGame.h"
#include "PixMake.h"
#include "PixMouse.h"
#include "PixPoint.h"
#include "PixSprite.h"
#include "PixSwipe.h"
#include "displaykit/events/KeyboardEvent.h"
#include "displaykit/display/Lib.h"
#include "displaykit/events/MouseEvent.h"
#include "displaykit/display/Sprite.h"
#include "displaykit/display/Stage.h"
#include "displaykit/events/TouchEvent.h"

// Dispatches "keyDown" (down) or "keyUp" on the stage and returns the event
// as the listeners left it.
inline displaykit::KeyboardEvent sendKey(bool down, int charCode, int keyCode) {
    displaykit::KeyboardEvent e(
        down ? displaykit::KeyboardEvent::KEY_DOWN : displaykit::KeyboardEvent::KEY_UP, true, false,
        static_cast<uint32_t>(charCode), static_cast<uint32_t>(keyCode));
    displaykit::Lib::stage()->dispatchEvent(e);
    return e;
}

inline void sendMouse(const char* type, int delta = 0) {
    displaykit::MouseEvent e(type, true, false, 0, 0, false, false, false, false, delta);
    displaykit::Lib::stage()->dispatchEvent(e);
}

inline void sendMouseLeave() {
    displaykit::Event e(displaykit::Event::MOUSE_LEAVE);
    displaykit::Lib::stage()->dispatchEvent(e);
}

inline void sendTouch(const char* type, int id, double stageX, double stageY) {
    displaykit::TouchEvent e(type, true, false, id, false, stageX, stageY);
    displaykit::Lib::stage()->dispatchEvent(e);
}

// A 1280 × 720 game on the stage with one main camera at zoom 1 and a scale of
// one window pixel per game pixel; restores the facade afterwards.
class PointerTest : public ::testing::Test {
protected:
    std::shared_ptr<PixCamera> camera;
    std::shared_ptr<PixGame> game;
    std::shared_ptr<displaykit::Stage> stage = displaykit::Lib::stage();

    void SetUp() override {
        savedCamera = PixG::camera;
        savedGame = PixG::game;
        camera = make<PixCamera>(0, 0, 1280, 720, 1);
        PixG::camera = camera;
        PixG::scaleMode->scale->set(1, 1);
        game = std::make_shared<PixGame>();
        stage->addChild(game);
        stage->setMousePosition(0, 0);
        PixG::game = game;
        PixG::swipes.clear();
    }
    void TearDown() override {
        PixG::swipes.clear();
        stage->removeChild(game);
        PixG::camera = savedCamera;
        PixG::game = savedGame;
        PixG::scaleMode->scale->set(1, 1);
    }

private:
    std::shared_ptr<PixCamera> savedCamera;
    std::shared_ptr<PixGame> savedGame;
};

// The pointer game with an engine mouse of its own over a container on the
// game object, for widgets that follow the mouse; step runs one game step.
class MouseButtonTest : public PointerTest {
protected:
    std::shared_ptr<displaykit::Sprite> container = std::make_shared<displaykit::Sprite>();
    std::shared_ptr<PixMouse> mouse;
    std::shared_ptr<PixMouse> savedMouse;
    std::shared_ptr<PixBasic::CameraList> cams;

    void SetUp() override {
        PointerTest::SetUp();
        game->addChild(container);
        savedMouse = PixG::mouse;
        mouse = make<PixMouse>(container);
        PixG::mouse = mouse;
        cams = std::make_shared<PixBasic::CameraList>(PixBasic::CameraList{camera});
    }
    void TearDown() override {
        mouse->destroy();
        PixG::mouse = savedMouse;
        PointerTest::TearDown();
    }
    // One game step: the mouse first, then the widget.
    void step(PixSprite& widget) {
        mouse->update();
        widget.update(0);
    }
};
