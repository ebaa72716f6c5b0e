// The one application window: an SDL window with an OpenGL 3.3 core context
// (depth and stencil buffers, 32-bit colour), the stage it shows and the
// renderer that draws the stage into it. With SDL's "offscreen" video driver
// the same window renders headless through EGL.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "displaykit/display/StageDisplayState.h"
#include "windowkit/WindowAttributes.h"

namespace displaykit {
class BitmapData;
class GLRenderer;
class Stage;
}  // namespace displaykit

namespace windowkit {

// What the window's GL context is: its type ("opengl"), version text and limits.
struct RenderContext {
    std::string type = "opengl";
    std::string version;
    std::string renderer;
    int maxTextureSize = 0;
};

class Window {
public:
    // Opens the window and its context; throws displaykit::KitError when SDL or GL fail.
    explicit Window(const WindowAttributes& attributes);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    displaykit::Stage& stage() const { return *stage_; }
    const std::shared_ptr<displaykit::Stage>& stagePtr() const { return stage_; }
    const WindowAttributes& attributes() const { return attributes_; }
    const RenderContext& context() const { return context_; }
    displaykit::GLRenderer& renderer() const { return *renderer_; }
    uint32_t id() const { return id_; }

    int get_width() const;
    int get_height() const;
    // Resizes the window; the stage follows when the system reports the new size.
    void resize(int width, int height);
    void move(int x, int y);
    void setTitle(const std::string& title);
    // Without a display (a headless run) there is no screen to fill: full
    // screen is then a state of the stage alone and the window keeps its size.
    bool get_fullscreen() const;
    void setFullscreen(bool on);
    void setDisplayState(displaykit::StageDisplayState state);

    // Draws the stage into the back buffer; with `draw` false the frame is
    // only prepared (GLRenderer::prepareStage) and the back buffer left as it was.
    void render(bool draw = true);
    // Shows the back buffer.
    void swap();
    // The back buffer's pixels (after render, before swap) as an opaque bitmap, top row first.
    std::shared_ptr<displaykit::BitmapData> readPixels() const;

    // Used by the event pump: the system changed the window's size.
    void onSystemResize(int width, int height);

private:
    WindowAttributes attributes_;
    RenderContext context_;
    std::shared_ptr<displaykit::Stage> stage_;
    std::unique_ptr<displaykit::GLRenderer> renderer_;
    void* sdlWindow_ = nullptr;
    void* glContext_ = nullptr;
    uint32_t id_ = 0;
    bool headless_ = false;
    bool headlessFullscreen_ = false;
};

}  // namespace windowkit
