// One tile of the tile transition: a sprite cut from a sheet of frames of a
// tile growing from empty to full, with the animations "empty", "in", "full"
// and "out". After start it waits for its own delay, then plays the status it
// was started with; the end of "in" leaves it FULL, the end of "out" EMPTY.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "EffectStatus.h"
#include "PixGraphicSource.h"
#include "PixSprite.h"

class PixTimer;

class PixTransitionSprite : public PixSprite {
    PIX_CLASS(PixTransitionSprite)
public:
    // Seconds to wait after start before the tile changes.
    double _delay = 0;
    // Time spent waiting.
    double _count = 0;
    bool _starting = true;
    // The growing or shrinking animation has ended since the last start.
    bool _finished = false;
    // What the tile shows or is doing.
    int status = EffectStatus::FULL;
    // The status to apply when the wait is over.
    int _newStatus = EffectStatus::NONE;

    PixTransitionSprite() = default;
    // Without a graphic the built-in diamond sheet is used, with frames of 32 × 32.
    void init(double X = 0, double Y = 0, double Delay = 0, const PixGraphicSource& Graphic = nullptr,
              int GraphicWidth = 32, int GraphicHeight = 32, int FrameRate = 40);

    // Plays the status's animation at once and stores the status.
    void setStatus(int Status);
    void startStatus(int Status);
    // Arms the tile: the status is applied once the delay has passed.
    void start(int NewStatus);
    void update(double elapsed) override;
    void onFinishAnim(const std::optional<std::string>& name);
    // Ends the wait at once.
    void onTime(std::shared_ptr<PixTimer> timer);

private:
    void endWait();
};
