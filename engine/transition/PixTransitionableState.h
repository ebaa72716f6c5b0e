// A state that plays a transition over itself right after it is created and
// another before the game replaces it: while its transition out runs it
// declines the switch, and asks for it again once the screen is covered.
// Records are shared by reference with the class defaults, which every state
// constructed without its own takes.
#pragma once
#include <functional>
#include <memory>

#include "PixState.h"

class Transition;
class TransitionData;

class PixTransitionableState : public PixState {
    PIX_CLASS(PixTransitionableState)
public:
    using DataPtr = std::shared_ptr<TransitionData>;

    // Taken by every state constructed without its own transIn or transOut.
    static DataPtr defaultTransIn;
    static DataPtr defaultTransOut;
    // The next state that has a transition in skips it (and clears the flag).
    static bool skipNextTransIn;
    // The next state that starts a transition out finishes it at once (and clears the flag).
    static bool skipNextTransOut;

    DataPtr transIn;
    DataPtr transOut;
    // The transition out has completed; from then on switchTo agrees.
    bool transOutFinished = false;
    // A transition out towards a next state has been started.
    bool _exiting = false;
    // Run when the transition out completes.
    std::function<void()> _onExit;

    PixTransitionableState() = default;
    void init(DataPtr TransIn = nullptr, DataPtr TransOut = nullptr);

    // A record is present and its type is not "none".
    bool get_hasTransIn() const;
    bool get_hasTransOut() const;

    // The base create, then the transition in.
    void create() override;
    void destroy() override;
    // Once a switch has started the transition out, it stays the open
    // sub-state until the game replaces the state: requests to open another
    // sub-state (a pause, a game-over screen the leaving state still asks for)
    // or to close it are dropped. Replacing it would drop its finish callback
    // with it, and the state would decline every later switch, covered for good.
    void openSubState(std::shared_ptr<PixSubState> subState) override;
    void closeSubState() override;
    // Agrees at once without a transition out; otherwise starts it (once) and
    // agrees only when it has finished.
    bool switchTo(std::shared_ptr<PixState> nextState) override;

    void transitionToState(std::shared_ptr<PixState> nextState);
    void transitionOut(std::function<void()> OnExit = nullptr);
    void transitionIn();
    void finishTransIn();
    void finishTransOut();
    // A transition for a "fade" or "tiles" record; none for any other.
    std::shared_ptr<Transition> createTransition(const DataPtr& data);

private:
    // Whether the record gives a transition at all; other types count as "none".
    static bool playable(const DataPtr& data);
    // The transition out being opened by transitionOut: the one sub-state a
    // leaving state still opens.
    std::shared_ptr<PixSubState> _openingTransOut;
};
