#include <gtest/gtest.h>

#include <cmath>

#include "PixGraphicsShader.h"
#include "PixMake.h"
#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/render/GLRenderer.h"
#include "displaykit/display/Shape.h"
#include "displaykit/display/Stage.h"
#include "windowkit/Application.h"
#include "windowkit/Window.h"

namespace {

// The test program's one window (made on first use unless another test made it).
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

struct Rgba {
    double r, g, b, a;
};

// Draws one 16 x 16 quad of a 1 x 1 texel with the shader, and reads the
// premultiplied colour the shader wrote back from two frames, one over black
// and one over white: over black the frame shows the colour, over white the
// colour plus 1 - alpha.
class ShaderPixels : public ::testing::Test {
protected:
    void SetUp() override { glWindow(); }

    Rgba drawTexel(const std::shared_ptr<PixGraphicsShader>& shader, uint32_t texel) {
        shader->bitmap()->input = std::make_shared<displaykit::BitmapData>(1, 1, true, texel);
        auto shape = std::make_shared<displaykit::Shape>();
        auto& g = shape->get_graphics();
        g.beginShaderFill(shader);
        g.drawQuads({0, 0, 1, 1}, {}, {16, 0, 0, 16, 8, 8});
        auto& window = glWindow();
        auto& stage = window.stage();
        stage.addChild(shape);
        auto read = [&](uint32_t background) {
            stage.set_color(background);
            window.render();
            auto pixels = window.readPixels();
            window.swap();
            return pixels->getPixel32(16, 16);
        };
        const uint32_t overBlack = read(0x000000);
        const uint32_t overWhite = read(0xFFFFFF);
        stage.removeChild(shape.get());
        auto channel = [](uint32_t argb, int shift) { return ((argb >> shift) & 0xFF) / 255.0; };
        const double alpha = 1 - (channel(overWhite, 16) - channel(overBlack, 16));
        return {channel(overBlack, 16), channel(overBlack, 8), channel(overBlack, 0), alpha};
    }

    // Per-vertex values for the four vertices of the quad.
    static void perVertex(const PixGraphicsShader::Parameter& p, std::vector<double> values) {
        p->value.clear();
        for (int v = 0; v < 4; ++v) p->value.insert(p->value.end(), values.begin(), values.end());
    }

    static std::shared_ptr<PixGraphicsShader> shaderWith(bool hasTransform, bool hasColorTransform,
                                                         double alpha, std::vector<double> multipliers,
                                                         std::vector<double> offsets) {
        auto shader = make<PixGraphicsShader>();
        shader->hasTransform->setBool(hasTransform);
        shader->hasColorTransform->setBool(hasColorTransform);
        perVertex(shader->alpha, {alpha});
        perVertex(shader->colorMultiplier, multipliers);
        perVertex(shader->colorOffset, offsets);
        return shader;
    }
};

void expectColor(const Rgba& c, double r, double g, double b, double a, const char* what) {
    const double tolerance = 1.5 / 255;
    EXPECT_NEAR(c.r, r, tolerance) << what;
    EXPECT_NEAR(c.g, g, tolerance) << what;
    EXPECT_NEAR(c.b, b, tolerance) << what;
    EXPECT_NEAR(c.a, a, tolerance) << what;
}

}  // namespace

TEST(PixGraphicsShaderTest, DeclaresItsParametersAndTheBitmapInput) {
    auto shader = make<PixGraphicsShader>();
    ASSERT_NE(shader->alpha, nullptr);
    ASSERT_NE(shader->colorMultiplier, nullptr);
    ASSERT_NE(shader->colorOffset, nullptr);
    ASSERT_NE(shader->hasColorTransform, nullptr);
    ASSERT_NE(shader->hasTransform, nullptr);
    EXPECT_TRUE(shader->alpha->isAttribute);
    EXPECT_EQ(shader->colorMultiplier->components(), 4);
    EXPECT_TRUE(shader->colorOffset->isAttribute);
    EXPECT_FALSE(shader->hasColorTransform->isAttribute);
    EXPECT_FALSE(shader->hasTransform->isAttribute);
    EXPECT_NE(shader->bitmap(), nullptr);
    EXPECT_EQ(shader->glFragmentSource.rfind(PixGraphicsShader::defaultFragmentHeader(), 0), 0u);
}

TEST(PixGraphicsShaderTest, DerivedShaderKeepsItsOwnFragmentSource) {
    class Plain : public PixGraphicsShader {
    public:
        Plain()
            : PixGraphicsShader(PixGraphicsShader::defaultFragmentHeader() +
                                "void main(void) { gl_FragColor = vec4(1.0); }\n") {}
    };
    auto shader = make<Plain>();
    EXPECT_NE(shader->glFragmentSource.find("vec4(1.0); }"), std::string::npos);
    EXPECT_EQ(shader->glVertexSource, PixGraphicsShader::defaultVertexSource());
    EXPECT_NE(shader->hasTransform, nullptr);
}

TEST_F(ShaderPixels, ComputesTheColourAsDescribed) {
    // hasTransform false: the raw sample, whatever alpha holds.
    expectColor(drawTexel(shaderWith(false, false, 0.25, {1, 1, 1, 1}, {0, 0, 0, 0}), 0xFFFFFFFF), 1, 1, 1, 1,
                "no transform");
    // A transparent texel stays transparent even with offsets of 255.
    expectColor(drawTexel(shaderWith(true, true, 1, {1, 1, 1, 1}, {255, 255, 255, 255}), 0x00FFFFFF), 0, 0, 0,
                0, "transparent texel");
    // Per-vertex alpha 0.5 on opaque white, premultiplied.
    expectColor(drawTexel(shaderWith(true, false, 0.5, {1, 1, 1, 1}, {0, 0, 0, 0}), 0xFFFFFFFF), 0.5, 0.5,
                0.5, 0.5, "alpha");
    // Multipliers (1, 0, 0, 1) make white red; an alpha offset of -255 makes it vanish.
    expectColor(drawTexel(shaderWith(true, true, 1, {1, 0, 0, 1}, {0, 0, 0, 0}), 0xFFFFFFFF), 1, 0, 0, 1,
                "red");
    expectColor(drawTexel(shaderWith(true, true, 1, {1, 0, 0, 1}, {0, 0, 0, -255}), 0xFFFFFFFF), 0, 0, 0, 0,
                "alpha offset");
    // Offsets act on the straight colour: a half-transparent black texel with a
    // red offset of 255 becomes half-transparent red.
    expectColor(drawTexel(shaderWith(true, true, 1, {1, 1, 1, 1}, {255, 0, 0, 0}), 0x80000000), 128 / 255.0,
                0, 0, 128 / 255.0, "offset on straight colour");
}
