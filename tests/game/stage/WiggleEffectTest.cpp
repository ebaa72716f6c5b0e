// The wiggle effect: its uniforms as written by the constructor, the setters
// and update, and the wave sampling read back from the GL path.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "PixMake.h"
#include "WiggleEffect.h"
#include "WiggleShader.h"
#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/render/GLRenderer.h"
#include "displaykit/display/Shape.h"
#include "displaykit/display/Stage.h"
#include "windowkit/Application.h"
#include "windowkit/Window.h"

namespace {

const double kPi = 3.14159265358979323846;

windowkit::Window& glWindow() {
    auto* app = windowkit::Application::current();
    if (!app || !app->window()) {
        app = new windowkit::Application();
        windowkit::WindowAttributes attributes;
        attributes.width = 320;
        attributes.height = 240;
        attributes.title = "test";
        app->createWindow(attributes);
        app->pumpEvents();
    }
    return *app->window();
}

// Draws a 4 x 1 texture of red, green, blue and white texels as one 64 x 16
// quad at (0, 0) and reads the colour at the centre of each texel's column.
std::vector<uint32_t> drawStripe(const std::shared_ptr<WiggleShader>& shader) {
    auto bitmap = std::make_shared<displaykit::BitmapData>(4, 1, true, 0);
    const uint32_t texels[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
    for (int x = 0; x < 4; x++) bitmap->setPixel32(x, 0, texels[x]);
    shader->bitmap()->input = bitmap;
    auto shape = std::make_shared<displaykit::Shape>();
    auto& g = shape->get_graphics();
    g.beginShaderFill(shader);
    g.drawQuads({0, 0, 4, 1}, {}, {16, 0, 0, 16, 0, 0});
    auto& window = glWindow();
    auto& stage = window.stage();
    stage.set_color(0x000000);
    stage.addChild(shape);
    window.render();
    auto pixels = window.readPixels();
    window.swap();
    stage.removeChild(shape.get());
    std::vector<uint32_t> out;
    for (int x = 0; x < 4; x++) out.push_back(pixels->getPixel32(x * 16 + 8, 8) & 0xFFFFFF);
    return out;
}

double first(const WiggleShader::Parameter& p) { return p->value.empty() ? NAN : p->value[0]; }

}  // namespace

TEST(WiggleEffectTest, ConstructionWritesOnlyTheTime) {
    auto effect = make<WiggleEffect>();
    ASSERT_NE(effect->shader, nullptr);
    EXPECT_EQ(effect->effectType, WiggleEffectType::DREAMY);
    EXPECT_EQ(effect->waveSpeed, 0);
    EXPECT_EQ(effect->waveFrequency, 0);
    EXPECT_EQ(effect->waveAmplitude, 0);
    EXPECT_EQ(effect->shader->uTime->value, std::vector<double>{0.0});
    for (const auto& p : {effect->shader->effectType, effect->shader->uSpeed, effect->shader->uFrequency,
                          effect->shader->uWaveAmplitude}) {
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(p->value.empty()) << p->name;
    }
    EXPECT_NE(effect->shader->hasTransform, nullptr);
    EXPECT_NE(effect->shader->bitmap(), nullptr);
}

TEST(WiggleEffectTest, SettersWriteTheirUniformsAndUpdateAddsTime) {
    auto effect = make<WiggleEffect>();
    struct Case {
        std::optional<WiggleEffectType> type;
        double index;
    };
    const std::vector<Case> cases = {{WiggleEffectType::DREAMY, 0},
                                     {WiggleEffectType::WAVY, 1},
                                     {WiggleEffectType::HEAT_WAVE_HORIZONTAL, 2},
                                     {WiggleEffectType::HEAT_WAVE_VERTICAL, 3},
                                     {WiggleEffectType::FLAG, 4},
                                     {std::nullopt, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(effect->set_effectType(c.type), c.type);
        EXPECT_EQ(effect->effectType, c.type);
        EXPECT_EQ(effect->shader->effectType->value, std::vector<double>{c.index});
    }
    EXPECT_EQ(effect->set_waveSpeed(2.5), 2.5);
    EXPECT_EQ(effect->set_waveFrequency(10), 10);
    EXPECT_EQ(effect->set_waveAmplitude(0.01), 0.01);
    EXPECT_EQ(first(effect->shader->uSpeed), 2.5);
    EXPECT_EQ(first(effect->shader->uFrequency), 10);
    EXPECT_EQ(first(effect->shader->uWaveAmplitude), 0.01);
    EXPECT_EQ(effect->waveAmplitude, 0.01);

    effect->update(600);
    effect->update(600);
    EXPECT_EQ(effect->shader->uTime->value, std::vector<double>{1200});
    // An emptied time starts again from the elapsed value.
    effect->shader->uTime->value.clear();
    effect->update(7);
    EXPECT_EQ(effect->shader->uTime->value, std::vector<double>{7});
}

TEST(WiggleEffectTest, WavesMoveTheSampledTexels) {
    const std::vector<uint32_t> plain = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};

    // A new effect: amplitude 0 draws the texture unchanged, whatever the time.
    auto effect = make<WiggleEffect>();
    effect->update(12345);
    EXPECT_EQ(drawStripe(effect->shader), plain);

    // DREAMY with frequency 0 and phase pi/2 pushes every pixel right by the
    // amplitude: a quarter of the texture is one texel.
    effect->set_waveFrequency(0);
    effect->set_waveSpeed(1);
    effect->set_waveAmplitude(0.25);
    effect->shader->uTime->value = {kPi / 2};
    const std::vector<uint32_t> shifted = {0x00FF00, 0x0000FF, 0xFFFFFF};
    auto dreamy = drawStripe(effect->shader);
    EXPECT_EQ(std::vector<uint32_t>(dreamy.begin(), dreamy.begin() + 3), shifted);

    // HEAT_WAVE_HORIZONTAL moves sideways too; WAVY and HEAT_WAVE_VERTICAL
    // move up and down, which a one-texel-high texture does not show.
    effect->set_effectType(WiggleEffectType::HEAT_WAVE_HORIZONTAL);
    auto heat = drawStripe(effect->shader);
    EXPECT_EQ(std::vector<uint32_t>(heat.begin(), heat.begin() + 3), shifted);
    effect->set_effectType(WiggleEffectType::WAVY);
    EXPECT_EQ(drawStripe(effect->shader), plain);

    // FLAG with frequency 0: sideways by A sin(5 y + phi); at y = 0.5 and
    // phi = pi/2 - 2.5 that is the full amplitude.
    effect->set_effectType(WiggleEffectType::FLAG);
    effect->shader->uTime->value = {kPi / 2 - 2.5};
    auto flag = drawStripe(effect->shader);
    EXPECT_EQ(std::vector<uint32_t>(flag.begin(), flag.begin() + 3), shifted);

    // An effect type outside 0 to 4 samples undisplaced.
    effect->shader->effectType->value = {7};
    EXPECT_EQ(drawStripe(effect->shader), plain);
}
