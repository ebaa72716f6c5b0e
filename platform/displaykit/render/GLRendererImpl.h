// The GL renderer's state and the drawing pass it runs, shared by the files
// of the renderer: programs, textures, batches, path fills and render targets
// (clips included). Only those files include it.
#pragma once
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "displaykit/render/GLProgram.h"
#include "displaykit/render/GLRenderer.h"
#include "displaykit/render/GLTexture.h"
#include "displaykit/graphics/GradientStyle.h"
#include "displaykit/render/QuadIndexBuffer.h"
#include "displaykit/render/RenderSession.h"
#include "displaykit/render/Shader.h"
#include "displaykit/render/StreamBuffer.h"
#include "displaykit/render/VertexArray.h"

namespace displaykit {

// Whether GL objects made for the renderer of `generation` can still be deleted through it.
bool glContextAlive(uint64_t generation);
// Compiles and links a program; throws KitError with the driver's log.
GLuint linkGLProgram(const std::string& vertex, const std::string& fragment, const std::string& what);

struct GLRenderer::Impl : public RenderSession {
    // Floats of the standard part of every vertex: position 2, uv 2, alpha 1,
    // colour multiplier 4, colour offset 4.
    static constexpr int kStandardFloats = 13;
    // The kit's own program adds one: whether the vertex samples its texture.
    static constexpr int kKitFloats = 14;

    struct Vec2 {
        double x, y;
    };

    GLRenderer* owner = nullptr;
    uint64_t generation = 0;
    GLuint vao = 0;
    StreamBuffer vertexStream{GL_ARRAY_BUFFER, size_t(1) << 20};
    StreamBuffer indexStream{GL_ELEMENT_ARRAY_BUFFER, size_t(256) << 10};
    // Shader batches are quads only and draw from this fixed pattern; the kit's
    // batches (triangles of any shape) send their own indices through indexStream.
    QuadIndexBuffer quadIndices;
    // The kit's program in its four forms, by kKitTextured | kKitColorTransform.
    static constexpr int kKitTextured = 1;
    static constexpr int kKitColorTransform = 2;
    struct KitProgram {
        GLuint id = 0;
        GLint matrix = -1, texture = -1;
        GLint attr[6] = {-1, -1, -1, -1, -1, -1};
    };
    KitProgram kitPrograms[4];
    GLuint whiteTexture = 0;
    GLuint fbo = 0;
    // The fence after the last frame handed to the window.
    GLsync frameFence = nullptr;

    // The pending batch.
    enum class Kind { NONE, KIT, SHADER };
    Kind kind = Kind::NONE;
    GLTexture* texture = nullptr;  // KIT: null while only solid vertices are queued
    GLint filter = GL_NEAREST;
    GLint wrapS = GL_CLAMP_TO_EDGE, wrapT = GL_CLAMP_TO_EDGE;
    BlendMode blend = BlendMode::NORMAL;
    std::shared_ptr<const ShaderSnapshot> snapshot;
    GLProgram* program = nullptr;
    bool hasColorTransform = false;
    // KIT: the parts of the kit's program the queued vertices need.
    int kitForm = 0;
    int stride = kKitFloats;
    VertexArray vertices;
    std::vector<uint32_t> indices;  // KIT only
    uint32_t vertexCount = 0;

    // Target state.
    float projection[16] = {};
    double pixelScaleX = 1, pixelScaleY = 1;  // target pixels per stage unit
    int targetWidth = 0, targetHeight = 0;
    bool flipY = true;  // default framebuffer: stage y grows downwards, GL rows upwards
    struct Clip {
        bool stencil;
        Vec2 quad[4];
        bool hadScissor;
        GLint scissor[4];
    };
    std::vector<Clip> clips;
    int stencilDepth = 0;
    bool scissorOn = false;
    GLint scissor[4] = {0, 0, 0, 0};
    BlendMode appliedBlend = BlendMode::LAYER;  // nothing applied yet

    // The parts of a shader batch's vertex (position, uv, the colour parts,
    // then the shader's own attributes), by their offset in the full vertex.
    // A part with one value in every vertex of the batch (a batch's colour,
    // most often) is constant and set once when the batch is drawn; the others
    // are varying and make up the queued vertices, packed in part order, so
    // that they go to the stream as they were written.
    struct ShaderPart {
        int offset;
        int comps;
        bool constant;
        int packedOffset;
        float value[16];
    };
    std::vector<ShaderPart> shaderParts;
    int packedFloats = 0;
    // Where the quads being written take each part's values from.
    struct PartSource {
        const double* values;  // per vertex when size covers it, else the first value
        size_t size;
        const float* fixed;  // a value for every vertex (the colour parts), else null
        bool constant;
        float first[16];
    };
    std::vector<PartSource> partSources;

    // The vertex attributes of the batch being drawn: location, floats and
    // where they sit in a vertex of the batch and in the packed vertex sent.
    struct BatchAttribute {
        GLint location;
        int comps;
        int offset;
        int packedOffset = 0;
        bool constant = false;
    };
    std::vector<BatchAttribute> batchAttributes;

    int draws = 0;
    int uploads = 0;
    // False while a frame is only prepared: batches are built and dropped
    // instead of drawn, and no clear reaches the target.
    bool rasterise = true;
    std::vector<uint32_t> uploadScratch;
    // An upload is under way: the ones it makes while it waits make no more.
    bool uploadingAhead = false;

    // The programs made for shaders, by their sources; shaders hold them.
    std::unordered_map<std::string, std::weak_ptr<GLProgram>> programs;

    // Gradient fills drawn as textures in the gradient's own square, made once per style.
    struct GradientTexture {
        std::weak_ptr<const GradientStyle> style;
        std::shared_ptr<BitmapData> bitmap;
    };
    std::unordered_map<const GradientStyle*, GradientTexture> gradients;

    // ---- set-up ----

    void init();
    void shutdown();
    void beginTarget(int stageW, int stageH, int pixelW, int pixelH, bool flip);

    // ---- textures ----

    GLTexture* textureFor(const BitmapData& bitmap);

    // The texture made for the bitmap by this renderer, without uploading.
    GLTexture* existingTexture(const BitmapData& bitmap) const;
    bool usesTexture(const GLTexture* t) const;
    void upload(GLTexture& t, const BitmapData& bitmap);
    // Uploads one image decoded ahead of its use; false when there is none.
    static bool uploadDecodedAhead(void* self);
    void bindTexture(int unit, GLTexture* t, GLint f, GLint ws, GLint wt);

    // ---- programs ----

    GLProgram* programFor(Shader& shader);
    // The form of the shader's program with its bool uniforms fixed to the
    // batch's values, made the first time it is drawn; the program itself
    // when it has none.
    GLProgram& formFor(GLProgram& base, const Shader& shader, const ShaderSnapshot& snap, bool colorTransform);

    // ---- batching ----

    // Blend modes that draw like NORMAL share batches with it.
    static BlendMode effectiveBlend(BlendMode m);
    void applyBlend(BlendMode m);
    void flush();
    // No vertices and no kind; endBatch also lets go of the batch's shader.
    void emptyBatch();
    void endBatch();

    // Makes the shader batch's parts that are marked varying, rewriting the
    // vertices queued so far with the parts' constant values in them.
    void unfoldShaderParts(const std::vector<char>& unfold);
    // Sends a shader batch's packed vertices and sets its constant parts.
    void writeShaderVertices(const GLProgram& p);

    // Sends the batch's vertices for the attributes in batchAttributes. An
    // attribute with the same value in every vertex (a batch's colour, most
    // often) is set once as a constant instead of being copied per vertex; the
    // others are packed together, straight into the stream buffer.
    void writeVertices();

    // Starts or continues a kit batch; `tex` null means the vertices ignore the texture.
    void kitBatch(GLTexture* tex, GLint f, GLint ws, GLint wt, BlendMode b);

    // The colour part of a vertex from the current colour transform and an extra tint.
    struct Tint {
        float alpha;
        float cm[4];
        float co[4];
    };

    Tint tint(double r = 1, double g = 1, double b = 1, double a = 1) const;
    void pushKitVertex(double lx, double ly, double u, double v, const Tint& t, bool textured);
    void pushQuadIndices(uint32_t base);

    static GLint wrapOf(bool repeat) { return repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE; }

    // ---- RenderSession ----

    void drawBitmap(const BitmapData& bitmap, const Rectangle* sourceRect, bool smoothing) override;

    // Texture and uv mapping of a path or mesh fill.
    struct FillSource {
        GLTexture* texture = nullptr;
        bool textured = false;
        Matrix toUV;  // local position → uv
        Tint tint;
        GLint filter = GL_NEAREST;
        GLint wrap = GL_CLAMP_TO_EDGE;
        bool ok = true;
    };

    FillSource fillSource(const FillStyle& fill);

    // A linear gradient is a 256 × 1 ramp along u, a radial one a 256 × 256 picture
    // of the gradient's square; both are sampled through the inverse gradient box.
    const BitmapData* gradientBitmap(const std::shared_ptr<const GradientStyle>& style);
    FillSource gradientSource(const FillStyle& fill);

    // Lines: a quad per segment and, for round joints and caps, a disc at every
    // point; a hairline (thickness 0) is one pixel wide on screen.
    void strokePath(const std::vector<std::vector<Point>>& lines, const LineStyle& line,
                    std::optional<BlendMode> blendOverride) override;
    void fillPath(const std::vector<std::vector<Point>>& contours, const FillStyle& fill,
                  std::optional<BlendMode> blendOverride) override;

    // Clears the clip's area instead of filling the contour when the contour is
    // an opaque rectangle in normal blending over all of it; false otherwise.
    bool clearInstead(const std::vector<Point>& contour, const FillStyle& fill, BlendMode b);
    // A path that overlaps itself: its fans toggle the stencil's top bit, then a
    // cover rectangle draws where the bit is set and clears it again.
    void evenOddFill(const std::vector<const std::vector<Point>*>& used, const std::vector<Rectangle>& boxes,
                     const FillSource& src, BlendMode b);
    void fillTriangles(const TriangleMesh& mesh, const FillStyle& fill,
                       std::optional<BlendMode> blendOverride) override;
    void drawShaderQuads(const ShaderQuads& quads, std::optional<BlendMode> blendOverride) override;
    void pushClip(const Rectangle& r) override;
    void popClip() override;

    // Adds or removes one clip level where the quad covers and the current level holds.
    void stencilQuad(const Vec2 (&quad)[4], GLenum op);
    void finish();
};

}  // namespace displaykit
