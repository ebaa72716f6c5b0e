// The play state's scoring: one hit rated by its distance from the song clock
// (score, counters, accuracy weight and health), the rating and combo pop-ups
// that fall and fade, and the accuracy kept after every judged event.
#include <cmath>
#include <memory>
#include <string>

#include "Conductor.h"
#include "Paths.h"
#include "PixG.h"
#include "PixMake.h"
#include "PixNumber.h"
#include "PixPoint.h"
#include "PixRandom.h"
#include "PixSound.h"
#include "PixSprite.h"
#include "PixTween.h"
#include "PlayState.h"
#include "TweenOptions.h"

// Rates one hit by its distance in milliseconds from the song clock, then shows the result. The
// distance picks a rating band scaled by the safe zone, and the band sets the score, counters and
// health change, while the accuracy weight also shrinks with the distance itself. The rating name
// then selects the image to show, and combo, already reset if the band demands it, supplies the
// digits. The weight gathers in totalNotesHit, which updateAccuracy later divides by the number of
// judged events.
void PlayState::popUpScore(double strumTime) {
    // A press is rated at the song time it was made.
    const double at = std::isnan(judgeTime_) ? Conductor::songPosition : judgeTime_;
    const double noteDiff = std::abs(strumTime - at);
    // The distance in seconds, taken off the weight of the band: a top hit 50 ms away adds 1 -
    // 0.05 = 0.95.
    const double wife = noteDiff / 1000;

    if (vocals) vocals->set_volume(1);

    const double z = Conductor::safeZoneOffset;
    std::string daRating = "sick";
    int score = 350;
    // The bands are tested from the widest down, so the order matters. With z at 160 ms the limits
    // are 320, 72 and 56 ms: a hit 60 ms off is "good", one 100 ms off is "bad".
    if (noteDiff > z * 2) {
        daRating = "shit";
        if (theFunne) {
            score = -3000;
            combo = 0;
            misses++;
            health -= 0.2;
        }
        totalNotesHit -= 2 - wife;
        ss = false;
        shits++;
    } else if (noteDiff > z * 0.45) {
        daRating = "bad";
        if (theFunne) {
            score = -1000;
            health -= 0.03;
            combo = 0;
        } else {
            score = 100;
        }
        // Turns negative beyond 200 ms: a hit 250 ms off adds 0.2 - 0.25 = -0.05.
        totalNotesHit += 0.2 - wife;
        ss = false;
        bads++;
    } else if (noteDiff > z * 0.35) {
        daRating = "good";
        score = 200;
        totalNotesHit += 0.65 - wife;
        ss = false;
        goods++;
    } else {
        totalNotesHit += 1 - wife;
        sicks++;
        if (health < 2) health += 0.1;
    }
    songScore += score;

    // The pop-ups.
    const double anchor = PixG::width * 0.55;
    // A prefix test, so each stage whose name begins with "academy" gets the pixel images.
    const bool pixel = curStage.rfind("academy", 0) == 0;
    const std::string prefix = pixel ? "retro/pixelUI/" : "";
    const std::string suffix = pixel ? "-pixel" : "";
    const std::weak_ptr<PlayState> weak = sharedAs<PlayState>();
    // Fades a pop-up out after the delay, then takes it off the state and destroys it.
    auto fadeAndDrop = [](const std::weak_ptr<PlayState>& weak, const std::shared_ptr<PixSprite>& sprite,
                          double delay) {
        // The callback holds the sprite, keeping it alive until the fade ends, but holds the state
        // only weakly. The sprite is destroyed even when the state has gone.
        PixTween::tween(
            Dynamic(sprite), Dynamic::record({{"alpha", 0}}), 0.2,
            TweenOptions().startDelay(delay).onComplete([weak, sprite](std::shared_ptr<PixTween>) {
                auto self = weak.lock();
                if (self && !self->destroyed_) self->remove(sprite);
                sprite->destroy();
            }));
    };

    auto rating = make<PixSprite>();
    rating->loadGraphic(Paths::image(prefix + daRating + suffix));
    rating->screenCenter();
    rating->set_y(rating->y + 200);
    rating->set_x(anchor - 40);
    rating->set_y(rating->y - 60);
    rating->acceleration->y = 550;
    // Thrown upwards and pulled back by the acceleration of 550, the rating peaks after roughly
    // 0.25 to 0.32 s and then falls.
    rating->velocity->y -= PixG::random->int_(140, 175);
    rating->velocity->x -= PixG::random->int_(0, 10);
    add(rating);
    if (pixel) {
        rating->setGraphicSize(PixNumber::toInt(rating->get_width() * daPixelZoom * 0.7));
    } else {
        rating->setGraphicSize(PixNumber::toInt(rating->get_width() * 0.7));
        rating->set_antialiasing(true);
    }
    rating->updateHitbox();

    // The combo before this hit, with a leading 0 for two digits.
    std::string digits = std::to_string(combo);
    if (digits.size() == 2) digits = "0" + digits;
    for (size_t k = 0; k < digits.size(); ++k) {
        auto numScore = make<PixSprite>();
        numScore->loadGraphic(Paths::image(prefix + "num" + digits[k] + suffix));
        numScore->screenCenter();
        // Digits stand 43 pixels apart, the first 90 left of the anchor.
        numScore->set_x(anchor + 43.0 * static_cast<double>(k) - 90);
        numScore->set_y(numScore->y + 280);
        if (pixel) {
            numScore->setGraphicSize(PixNumber::toInt(numScore->get_width() * daPixelZoom));
        } else {
            numScore->set_antialiasing(true);
            numScore->setGraphicSize(PixNumber::toInt(numScore->get_width() * 0.5));
        }
        numScore->updateHitbox();
        numScore->acceleration->y = PixG::random->int_(200, 300);
        numScore->velocity->y -= PixG::random->int_(140, 160);
        numScore->velocity->x = PixG::random->float_(-5, 5);
        // Combos of 1 to 9 show no digits. Their sprites still go through the fade below, which is
        // what destroys them.
        if (combo >= 10 || combo == 0) add(numScore);
        fadeAndDrop(weak, numScore, Conductor::crochet * 0.002);
    }

    // The crochet is in milliseconds, so this delay is one beat and that of the digits two: 0.5 s
    // and 1 s at 120 bpm.
    fadeAndDrop(weak, rating, Conductor::crochet * 0.001);

    curSection += 1;
}

void PlayState::updateAccuracy() {
    fc = !(misses > 0 || accuracy < 96);
    totalPlayed += 1;
    // The count is raised first, so the first event divides by 1. Weights of 0.95 and 0.59 over
    // two events give 77.
    accuracy = totalNotesHit / totalPlayed * 100;
}
