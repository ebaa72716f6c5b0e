// The OpenGL 3.3 renderer of the display list. It walks the stage and batches
// everything it draws into as few GL draws as the textures, blend modes,
// shaders, uniform values and clips allow: bitmaps, solid and bitmap fills and
// triangles share the kit's own program; shader-filled quads use their
// shader's program, one draw per run of equal uniforms and inputs. Textures
// are premultiplied and uploaded only when their BitmapData changed; the
// framebuffer blends with (ONE, ONE_MINUS_SRC_ALPHA). Scroll rectangles clip
// with the scissor box when they stay axis-aligned, else with the stencil.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>

#include "displaykit/display/BlendMode.h"
#include "displaykit/geom/ColorTransform.h"
#include "displaykit/geom/Matrix.h"
#include "displaykit/geom/Rectangle.h"

namespace displaykit {

class BitmapData;
class DisplayObject;
class Stage;

class GLRenderer {
public:
    // Needs the window's GL context to be current.
    GLRenderer();
    ~GLRenderer();
    GLRenderer(const GLRenderer&) = delete;
    GLRenderer& operator=(const GLRenderer&) = delete;

    // The renderer of the current context, null when there is none.
    static GLRenderer* current();

    // Clears to the stage colour and draws the stage into the default framebuffer.
    void renderStage(Stage& stage, int drawableWidth, int drawableHeight);
    // Everything renderStage does for a frame but the drawing, for a frame
    // whose pixels nothing reads: the stage is walked as for a drawn frame,
    // the textures it draws are uploaded and its shaders' programs made (a
    // shader that does not compile fails here as it would there), but the
    // framebuffer is neither cleared nor drawn into. A frame drawn later
    // starts from its own clear, so it is the same as when every frame before
    // it was drawn. Bitmaps drawn through renderToBitmap are always drawn.
    void prepareStage(Stage& stage, int drawableWidth, int drawableHeight);
    // Draws an object and its children into a bitmap (its pixels are composited
    // over the bitmap's own), through the matrix and the other options.
    void renderToBitmap(DisplayObject& source, BitmapData& target, const Matrix& matrix,
                        const ColorTransform* colorTransform, std::optional<BlendMode> blendMode,
                        const Rectangle* clipRect, bool smoothing);

    // Uploads the bitmap's texture now, between frames, so that the frame that
    // first draws it does not; a file still decoding on a worker is not waited
    // for. True when its texture holds its pixels after the call.
    bool prepare(const BitmapData& bitmap);

    // After a frame went to the window: waits until the GL work of the frame
    // before it is done, so at most one frame is queued behind the one drawn,
    // however fast the program starts its frames.
    void fenceFrame();
    // Whether the GL work of the last frame fenced is the next to be waited for.
    bool frameFenced() const;

    // GL draw calls of the last renderStage (stencil clip updates included).
    int drawCalls() const { return lastDrawCalls_; }
    uint64_t totalDrawCalls() const { return totalDrawCalls_; }
    // Texture uploads of the last renderStage.
    int textureUploads() const { return lastUploads_; }
    int maxTextureSize() const { return maxTextureSize_; }
    // Makes no texture larger than `size` on a side, below the GPU's own limit
    // (as a smaller GPU would); 0 goes back to the GPU's.
    void limitTextureSize(int size) {
        maxTextureSize_ = size > 0 && size < gpuMaxTextureSize_ ? size : gpuMaxTextureSize_;
    }

    // Pixels of the default framebuffer's back buffer, top row first, as
    // non-premultiplied ARGB (alpha as stored).
    std::shared_ptr<BitmapData> readPixels(int x, int y, int width, int height, int framebufferHeight) const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
    int lastDrawCalls_ = 0;
    uint64_t totalDrawCalls_ = 0;
    int lastUploads_ = 0;
    int maxTextureSize_ = 0;
    int gpuMaxTextureSize_ = 0;
};

}  // namespace displaykit
