// The update notice: a full screen (entered by a state switch, despite its
// name) telling the player that a newer engine edition exists, with the way to
// its releases page and on to the main menu. Its statics link it with the
// title's update check.
#pragma once
#include <memory>
#include <string>

#include "BeatState.h"

class OutdatedSubState : public BeatState {
    PIX_CLASS(OutdatedSubState)
public:
    // The newest version the update check found, as it was received.
    static std::string needVer;
    // True once the player has dismissed the notice; later checks then record nothing.
    static bool leftState;
    // The edition's releases page (a setting).
    static std::string releasesPage;

    OutdatedSubState() = default;
    void init(std::shared_ptr<TransitionData> TransIn = nullptr, std::shared_ptr<TransitionData> TransOut = nullptr);

    void create() override;
    void update(double elapsed) override;

    // The notice's four lines.
    static std::string noticeText();

    // Puts the statics at their start-up values.
    static void initStatics();
};
