// Shared set-up of the camera tests: a 1280 x 720 game at zoom 1 with one
// stage pixel per game pixel, 120 updates a second and a chosen render mode,
// restored afterwards; a replay target that records what a camera's canvas
// draws; and the test program's one GL window.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "BaseScaleMode.h"
#include "CameraFrontEnd.h"
#include "GraphicsTestSupport.h"
#include "PixCamera.h"
#include "PixDrawBaseItem.h"
#include "PixG.h"
#include "PixPoint.h"
#include "displaykit/graphics/Graphics.h"
#include "displaykit/graphics/GraphicsTarget.h"
#include "displaykit/display/Sprite.h"
#include "windowkit/Application.h"
#include "windowkit/Window.h"

namespace cameratest {

// What a Graphics list draws, in order.
struct Drawn {
    enum Kind { FILL, TRIANGLES, QUADS } kind = FILL;
    uint32_t color = 0;
    double alpha = 0;
    // FILL: the bounds of the path.
    double x = 0, y = 0, width = 0, height = 0;
    // QUADS: the transforms, six per quad.
    std::vector<double> transforms;
    std::optional<displaykit::BlendMode> blend;
};

class RecordingTarget : public displaykit::GraphicsTarget {
public:
    std::vector<Drawn> drawn;

    void fillPath(const std::vector<std::vector<displaykit::Point>>& contours,
                  const displaykit::FillStyle& fill, std::optional<displaykit::BlendMode> blend) override {
        Drawn d;
        d.kind = Drawn::FILL;
        d.color = fill.color;
        d.alpha = fill.alpha;
        d.blend = blend;
        bool first = true;
        double minX = 0, minY = 0, maxX = 0, maxY = 0;
        for (const auto& contour : contours)
            for (const auto& p : contour) {
                if (first || p.x < minX) minX = p.x;
                if (first || p.y < minY) minY = p.y;
                if (first || p.x > maxX) maxX = p.x;
                if (first || p.y > maxY) maxY = p.y;
                first = false;
            }
        d.x = minX;
        d.y = minY;
        d.width = maxX - minX;
        d.height = maxY - minY;
        drawn.push_back(d);
    }
    void fillTriangles(const displaykit::TriangleMesh&, const displaykit::FillStyle&,
                       std::optional<displaykit::BlendMode> blend) override {
        Drawn d;
        d.kind = Drawn::TRIANGLES;
        d.blend = blend;
        drawn.push_back(d);
    }
    void drawShaderQuads(const displaykit::ShaderQuads& quads,
                         std::optional<displaykit::BlendMode> blend) override {
        Drawn d;
        d.kind = Drawn::QUADS;
        d.transforms = quads.transforms;
        d.blend = blend;
        drawn.push_back(d);
    }
};

// Replays a Graphics list into a recording target.
inline std::vector<Drawn> drawnBy(const displaykit::Graphics& g) {
    RecordingTarget target;
    g.replay(target);
    return target.drawn;
}

// The test program's one window (made on first use unless another test made it).
inline windowkit::Window& glWindow() {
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

class CameraTest : public GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        savedBlit = PixG::renderBlit;
        savedTile = PixG::renderTile;
        savedWidth = PixG::width;
        savedHeight = PixG::height;
        savedInitialZoom = PixG::initialZoom;
        savedDefaultZoom = PixCamera::defaultZoom;
        savedUpdateFramerate = PixG::updateFramerate;
        savedCamera = PixG::camera;
        savedDefaults = PixCamera::defaultCameras;
        PixG::width = 1280;
        PixG::height = 720;
        PixG::initialZoom = 1;
        PixCamera::defaultZoom = 1;
        PixG::updateFramerate = 120;
        PixG::scaleMode->scale->set(1, 1);
        setTile(true);
    }
    void TearDown() override {
        while (!PixG::cameras->list->empty()) PixG::cameras->remove(PixG::cameras->list->front());
        PixG::renderBlit = savedBlit;
        PixG::renderTile = savedTile;
        PixG::width = savedWidth;
        PixG::height = savedHeight;
        PixG::initialZoom = savedInitialZoom;
        PixCamera::defaultZoom = savedDefaultZoom;
        PixG::updateFramerate = savedUpdateFramerate;
        PixG::camera = savedCamera;
        PixCamera::defaultCameras = savedDefaults;
        PixG::scaleMode->scale->set(1, 1);
        GraphicsTest::TearDown();
    }
    static void setTile(bool tile) {
        PixG::renderTile = tile;
        PixG::renderBlit = !tile;
    }

    // The batches of a camera's draw stack in draw order.
    static std::vector<std::shared_ptr<PixDrawBaseItem>> stack(const std::shared_ptr<PixCamera>& camera) {
        std::vector<std::shared_ptr<PixDrawBaseItem>> items;
        for (auto item = camera->_headOfDrawStack; item; item = item->next) items.push_back(item);
        return items;
    }
    // How many batches of a kind wait on the shared free list.
    template <class Item>
    static int freeCount(std::shared_ptr<Item> head) {
        int n = 0;
        for (std::shared_ptr<PixDrawBaseItem> item = head; item; item = item->nextTyped) n++;
        return n;
    }

private:
    bool savedBlit = false, savedTile = false;
    int savedWidth = 0, savedHeight = 0, savedUpdateFramerate = 0;
    double savedInitialZoom = 0, savedDefaultZoom = 1;
    std::shared_ptr<PixCamera> savedCamera;
    std::shared_ptr<PixCamera::CameraList> savedDefaults;
};

}  // namespace cameratest
