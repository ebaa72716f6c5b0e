// A state opened over another (its parent) without replacing it: pause and
// game-over screens. Adds a background colour of its own, callbacks run when
// it is opened and closed, and close, which asks the parent to close it.
// In tile rendering the background is a background sprite drawn before the
// members; in blit rendering each camera is filled with the colour.
#pragma once
#include <functional>
#include <memory>

#include "PixColor.h"
#include "PixState.h"

class PixBGSprite;

class PixSubState : public PixState {
    PIX_CLASS(PixSubState)
public:
    std::function<void()> openCallback;
    std::function<void()> closeCallback;
    // The state that opened it; set on every opening.
    std::weak_ptr<PixState> _parentState;
    // Tile mode: shows the background colour; none in blit mode.
    std::shared_ptr<PixBGSprite> _bgSprite;
    PixColor _bgColor = 0;
    bool _created = false;

    PixSubState() = default;
    void init(PixColor BgColor = 0);

    void close();
    void draw() override;
    PixColor get_bgColor() override;
    PixColor set_bgColor(PixColor value) override;
    void destroy() override;
};
