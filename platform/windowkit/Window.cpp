#include "windowkit/Window.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <cstring>

#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/events/FullScreenEvent.h"
#include "displaykit/render/GLRenderer.h"
#include "displaykit/KitError.h"
#include "displaykit/display/Lib.h"
#include "displaykit/display/Stage.h"
#include "windowkit/System.h"

namespace windowkit {

namespace {
SDL_Window* sdl(void* w) { return static_cast<SDL_Window*>(w); }

bool endsWith(const char* s, const char* tail) {
    std::size_t n = std::strlen(s), m = std::strlen(tail);
    return n >= m && std::strcmp(s + n - m, tail) == 0;
}

int pinGLDriverModule(dl_phdr_info* info, std::size_t, void*) {
    const char* path = info->dlpi_name;
    if (!path || !*path || !endsWith(path, "_dri.so")) return 0;
    // A no-load open only takes another reference to the loaded module; with
    // no-delete it is never unmapped, whoever closes it later.
    if (void* h = dlopen(path, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE)) dlclose(h);
    return 0;
}

// The GL driver is loaded when the first context is made and unloaded again
// when SDL lets go of GL. Its bookkeeping must then not outlive its code:
// memory it still holds at exit would point into an unmapped module. Keeping
// every loaded driver module for the life of the process costs nothing (a
// program with a window holds it anyway) and leaves that memory reachable.
void pinGLDrivers() { dl_iterate_phdr(pinGLDriverModule, nullptr); }
}  // namespace

Window::Window(const WindowAttributes& attributes) : attributes_(attributes) {
    System::initVideo();
    const RenderContextAttributes& c = attributes.context;
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, c.colorDepth >= 32 ? 8 : 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, c.depth ? 24 : 0);
    // The renderer clips rotated scroll rectangles with the stencil, so it is always there.
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    if (c.antialiasing > 0) {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, c.antialiasing);
    }
    SDL_GL_SetAttribute(SDL_GL_ACCELERATED_VISUAL, c.hardware ? 1 : 0);

    Uint32 flags = SDL_WINDOW_OPENGL;
    if (attributes.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (attributes.borderless) flags |= SDL_WINDOW_BORDERLESS;
    flags |= attributes.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    // Headless, the offscreen driver's "desktop" is 1024 x 768, and its GL
    // surface keeps the size the window was made with: full screen would
    // letterbox the game into a frame the surface does not hold.
    headless_ = !System::hasDisplay();
    headlessFullscreen_ = headless_ && attributes.fullscreen;
    if (attributes.fullscreen && !headless_) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (attributes.maximized) flags |= SDL_WINDOW_MAXIMIZED;
    if (attributes.minimized) flags |= SDL_WINDOW_MINIMIZED;
    if (attributes.alwaysOnTop) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    if (attributes.allowHighDPI) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    int x = attributes.x ? *attributes.x : SDL_WINDOWPOS_CENTERED;
    int y = attributes.y ? *attributes.y : SDL_WINDOWPOS_CENTERED;
    int w = attributes.width > 0 ? attributes.width : 1280;
    int h = attributes.height > 0 ? attributes.height : 720;

    SDL_Window* window = SDL_CreateWindow(attributes.title.c_str(), x, y, w, h, flags);
    if (!window && c.hardware) {
        SDL_GL_SetAttribute(SDL_GL_ACCELERATED_VISUAL, 0);
        window = SDL_CreateWindow(attributes.title.c_str(), x, y, w, h, flags);
    }
    if (!window) throw displaykit::KitError(std::string("Could not create the window: ") + SDL_GetError());
    SDL_GLContext ctx = SDL_GL_CreateContext(window);
    if (!ctx && c.antialiasing > 0) {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
        ctx = SDL_GL_CreateContext(window);
    }
    if (!ctx) {
        std::string why = SDL_GetError();
        SDL_DestroyWindow(window);
        throw displaykit::KitError("Could not create an OpenGL 3.3 context: " + why);
    }
    pinGLDrivers();
    sdlWindow_ = window;
    glContext_ = ctx;
    id_ = SDL_GetWindowID(window);
    SDL_GL_MakeCurrent(window, ctx);
    SDL_GL_SetSwapInterval(c.vsync ? 1 : 0);

    renderer_ = std::make_unique<displaykit::GLRenderer>();
    context_.type = "opengl";
    context_.maxTextureSize = renderer_->maxTextureSize();
    attributes_.context.type = "opengl";

    stage_ = displaykit::Lib::stage();
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    stage_->setSize(ww, wh);
    stage_->set_color(c.background);
    if (attributes.frameRate) stage_->set_frameRate(*attributes.frameRate);
    stage_->setDisplayStateFromWindow(attributes.fullscreen
                                          ? displaykit::StageDisplayState::FULL_SCREEN_INTERACTIVE
                                          : displaykit::StageDisplayState::NORMAL);
    stage_->attachWindow(this);
    displaykit::Lib::current();
}

Window::~Window() {
    if (stage_ && stage_->get_window() == this) stage_->attachWindow(nullptr);
    if (sdlWindow_ && glContext_) SDL_GL_MakeCurrent(sdl(sdlWindow_), static_cast<SDL_GLContext>(glContext_));
    renderer_.reset();
    if (glContext_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(glContext_));
    if (sdlWindow_) SDL_DestroyWindow(sdl(sdlWindow_));
}

int Window::get_width() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(sdl(sdlWindow_), &w, &h);
    return w;
}

int Window::get_height() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(sdl(sdlWindow_), &w, &h);
    return h;
}

void Window::resize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    SDL_SetWindowSize(sdl(sdlWindow_), width, height);
}

void Window::move(int x, int y) { SDL_SetWindowPosition(sdl(sdlWindow_), x, y); }

void Window::setTitle(const std::string& title) {
    attributes_.title = title;
    SDL_SetWindowTitle(sdl(sdlWindow_), title.c_str());
}

bool Window::get_fullscreen() const {
    if (headless_) return headlessFullscreen_;
    return (SDL_GetWindowFlags(sdl(sdlWindow_)) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) !=
           0;
}

void Window::setFullscreen(bool on) {
    bool was = get_fullscreen();
    if (headless_)
        headlessFullscreen_ = on;
    else
        SDL_SetWindowFullscreen(sdl(sdlWindow_), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    stage_->setDisplayStateFromWindow(on ? displaykit::StageDisplayState::FULL_SCREEN_INTERACTIVE
                                         : displaykit::StageDisplayState::NORMAL);
    if (was != get_fullscreen()) {
        displaykit::FullScreenEvent e(displaykit::Event::FULLSCREEN, false, false, get_fullscreen(), true);
        stage_->dispatchEvent(e);
    }
}

void Window::setDisplayState(displaykit::StageDisplayState state) {
    setFullscreen(state != displaykit::StageDisplayState::NORMAL);
    stage_->setDisplayStateFromWindow(state);
}

void Window::render(bool draw) {
    SDL_GL_MakeCurrent(sdl(sdlWindow_), static_cast<SDL_GLContext>(glContext_));
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(sdl(sdlWindow_), &dw, &dh);
    // Files loaded again since the last frame took their textures over; of
    // the others, those of the images last let go stay a while.
    displaykit::BitmapData::dropDisposedTextures();
    if (draw)
        renderer_->renderStage(*stage_, dw, dh);
    else
        renderer_->prepareStage(*stage_, dw, dh);
}

void Window::swap() { SDL_GL_SwapWindow(sdl(sdlWindow_)); }

std::shared_ptr<displaykit::BitmapData> Window::readPixels() const {
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(sdl(sdlWindow_), &dw, &dh);
    return renderer_->readPixels(0, 0, dw, dh, dh);
}

void Window::onSystemResize(int width, int height) { stage_->setSize(width, height); }

}  // namespace windowkit
