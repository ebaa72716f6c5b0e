// The reward screen after the hard week ending on "reality-check": three
// centred lines on black naming the key combination of the hidden week, left
// for the main menu on confirm or back.
#pragma once
#include <memory>

#include "BeatState.h"

class TransitionData;

class CodeState : public BeatState {
    PIX_CLASS(CodeState)
public:
    // The message, three lines.
    static const char* const message;

    CodeState() = default;
    void init(std::shared_ptr<TransitionData> TransIn = nullptr,
              std::shared_ptr<TransitionData> TransOut = nullptr);

    void create() override;
    void update(double elapsed) override;
};
