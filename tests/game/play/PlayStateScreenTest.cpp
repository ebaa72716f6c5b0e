// The first frames after the count-in as the window shows them: the stage,
// the three characters, the receptors and the health bar, read back from the
// GL path at a few known places.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Character.h"
#include "HealthIcon.h"
#include "Hero.h"
#include "PixBar.h"
#include "PixCamera.h"
#include "PixPoint.h"
#include "PixSprite.h"
#include "PlayTestSupport.h"
#include "displaykit/bitmap/BitmapData.h"
#include "windowkit/Application.h"
#include "windowkit/Window.h"

using namespace playtest;

namespace {

class PlayStateScreenTest : public PlayTest {
protected:
    std::unique_ptr<windowkit::Application> app;
    std::shared_ptr<displaykit::BitmapData> shot;

    void TearDown() override {
        PlayTest::TearDown();
        app.reset();
    }

    // One frame rendered and read back, without moving the clock.
    void render() {
        app->onFrameRendered = [this] { shot = app->window()->readPixels(); };
        app->frame();
    }
    uint32_t at(double x, double y) const {
        return shot->getPixel32(static_cast<int>(x), static_cast<int>(y)) & 0xFFFFFF;
    }
    // The screen point of a world point drawn by the game camera.
    static PixPoint onScreen(double x, double y, const std::shared_ptr<PixObject>& object,
                             const std::shared_ptr<PixCamera>& camera) {
        const double px = x - camera->scroll->x * object->scrollFactor->x;
        const double py = y - camera->scroll->y * object->scrollFactor->y;
        const double sx = (px - camera->width / 2.0) * camera->zoom + camera->width / 2.0;
        const double sy = (py - camera->height / 2.0) * camera->zoom + camera->height / 2.0;
        PixPoint p;
        p.set(sx, sy);
        return p;
    }
    // Whether hiding the object changes a pixel at or within 12 px of the point.
    bool shows(const std::shared_ptr<PixBasic>& object, double x, double y) {
        std::vector<uint32_t> with, without;
        auto sample = [&](std::vector<uint32_t>& out) {
            render();
            for (int dy = -12; dy <= 12; dy += 12)
                for (int dx = -12; dx <= 12; dx += 12) out.push_back(at(x + dx, y + dy));
        };
        sample(with);
        object->set_visible(false);
        sample(without);
        object->set_visible(true);
        return with != without;
    }
};

TEST_F(PlayStateScreenTest, TheFirstFramesAfterTheCountIn) {
    // The game on a real window, so it renders through GL.
    if (game && game->get_parent()) game->get_parent()->removeChild(game.get());
    game = nullptr;
    app = std::make_unique<windowkit::Application>();
    windowkit::WindowAttributes attributes;
    attributes.width = 1280;
    attributes.height = 720;
    attributes.title = "play";
    app->createWindow(attributes);
    app->pumpEvents();
    game = make<PixGame>(1280, 720, &BlankState::staticClass(), 1.0, 120, 120, true);
    displaykit::Lib::current()->addChild(game);
    PixG::save->data = Dynamic::record();

    PlayState::SONG = chart("Skiddle", 120, {{true, {{4000, 1}}}, {false, {{6000, 2}}}});
    Paths::setCurrentLevel("week1");
    auto s = make<PlayState>();
    PixG::switchState(s);
    now += 9;
    app->frame();
    // Past the count-in (2.5 s at 120 bpm) and the receptors' drop.
    for (int i = 0; i < 60; i++) {
        now += 50;
        displaykit::Mixer::advance(int(displaykit::Mixer::msToFrames(50)));
        app->frame();
    }
    ASSERT_FALSE(s->startingSong);
    ASSERT_NE(shot = app->window()->readPixels(), nullptr);

    render();
    // The health bar at half health: red on the left, green on the right.
    const double barY = s->healthBar->y + s->healthBar->get_height() / 2;
    const double barX = s->healthBar->x, barW = s->healthBar->get_width();
    EXPECT_EQ(at(barX + barW * 0.25, barY), 0xFF0000u);
    EXPECT_EQ(at(barX + barW * 0.75, barY), 0x66FF33u);
    // The stage: its back wall behind the top of the view.
    EXPECT_TRUE(shows(s->members[0], 640, 150));
    // Every receptor at its place on the strum line.
    for (const auto& r : s->strumLineNotes->members)
        EXPECT_TRUE(shows(r, r->x + r->get_width() / 2, r->y + r->get_height() / 2)) << r->x;
    // The three characters, each at the middle of its figure.
    for (const auto& c : std::vector<std::shared_ptr<Character>>{s->hero, s->rival, s->pal}) {
        auto mid = c->getGraphicMidpoint();
        const PixPoint p = onScreen(mid->x - c->offset->x, mid->y - c->offset->y, c, s->camGame);
        mid->put();
        ASSERT_GE(p.x, 0) << c->curCharacter;
        ASSERT_LT(p.x, 1280) << c->curCharacter;
        ASSERT_GE(p.y, 0) << c->curCharacter;
        ASSERT_LT(p.y, 720) << c->curCharacter;
        EXPECT_TRUE(shows(c, p.x, p.y)) << c->curCharacter << " at " << p.x << ", " << p.y;
    }
}

}  // namespace
