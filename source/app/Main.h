// The game's root sprite: sizes the game area to the stage, creates the
// engine's game object with the title screen as its first state and puts the
// frame-rate counter on top.
#pragma once
#include <memory>

#include "displaykit/events/EventDispatcher.h"
#include "displaykit/display/Sprite.h"

class PixClass;

namespace displaykit {
class Event;
}

class Main : public displaykit::Sprite {
public:
    // Logical game size, grown on one side to fill the stage by setupGame.
    int gameWidth = 1280;
    int gameHeight = 720;
    const PixClass* initialState = nullptr;
    // -1 fits the game to the stage.
    double zoom = -1;
    // Updates and draws per second.
    int framerate = 120;
    bool skipSplash = true;
    bool startFullscreen = false;

    // Sets the fields and waits for the stage ("addedToStage" runs init).
    Main();
    ~Main() override;

    // Adds a new Main to the display root.
    static void main();

    // Listener of "addedToStage" (the event may be null): stops listening, then setupGame.
    void init(displaykit::Event* event);
    // Creates the game object and the frame-rate counter.
    void setupGame();
    // With zoom -1: the zoom that fits gameWidth × gameHeight into the stage (the
    // smaller of the two ratios) and the game area grown to fill the stage. A
    // stage without area keeps zoom 1 and 1280 × 720.
    void fitToStage(int stageWidth, int stageHeight);

private:
    displaykit::ListenerToken addedToken_ = 0;
};
