// One screen of the game: a group of basic objects with the hooks a screen
// overrides (create, switchTo, onResize, onFocus, onFocusLost) and at most
// one open sub-state drawn over it. Sub-state requests are recorded at once
// and applied at the state's next turn in tryUpdate.
#pragma once
#include <memory>

#include "PixColor.h"
#include "PixTypedGroup.h"

class PixSubState;

class PixState : public PixTypedGroup<PixBasic> {
    PIX_CLASS(PixState)
public:
    bool persistentUpdate = false;
    bool persistentDraw = true;
    bool destroySubStates = true;
    // The open sub-state (read-only to others).
    std::shared_ptr<PixSubState> subState;
    std::shared_ptr<PixSubState> _requestedSubState;
    bool _requestSubStateReset = false;

    PixState() = default;
    // The constructor's body: the group's, with the member limit.
    void init(int MaxSize = 0);

    virtual void create();
    virtual void openSubState(std::shared_ptr<PixSubState> subState);
    virtual void closeSubState();
    // May the game leave this state for nextState now? The base agrees.
    virtual bool switchTo(std::shared_ptr<PixState> nextState);
    virtual void onResize(int width, int height);
    // The background colour: the cameras' (opaque black without a camera).
    virtual PixColor get_bgColor();
    virtual PixColor set_bgColor(PixColor value);

    void destroy() override;
    void draw() override;

    // The per-step entry: this state, then down the chain of open sub-states.
    void tryUpdate(double elapsed);
    // Applies a pending open or close request.
    void resetSubState();
    void onFocus();
    void onFocusLost();
};
