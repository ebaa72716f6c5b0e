// Draws a display list through OpenGL in batches, either to the window or into a bitmap.
// renderStage and renderToBitmap prepare the target with beginTarget, walk the objects through the
// inherited renderObject, and close with finish. The draw methods move positions into stage
// coordinates on the CPU and queue vertices and indices; flush sends the queue as one draw call
// when the texture, program, blend mode or clip has to change. Textures and programs sit in slots
// of the bitmaps and shaders, marked with the generation of the renderer that made them, so a
// later renderer makes its own. The GL context has to be current whenever this code runs,
// construction and destruction included.
#define GL_GLEXT_PROTOTYPES 1
#include "displaykit/GLRenderer.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "displaykit/BitmapData.h"
#include "displaykit/DisplayObject.h"
#include "displaykit/GradientStyle.h"
#include "displaykit/KitError.h"
#include "displaykit/RenderSession.h"
#include "displaykit/Shader.h"
#include "displaykit/Stage.h"

namespace displaykit {

namespace {

// Set by the constructor and cleared by the destructor of the same renderer. Together with
// gGeneration it decides whether a GL name held outside the renderer may still be deleted.
GLRenderer* gCurrent = nullptr;
// Changes with every renderer; GL objects made for an older one are not deleted through it.
uint64_t gGeneration = 0;

// Textures and programs live in slots of bitmaps and shaders and can outlast their renderer. GL
// names are small integers that a new context hands out again, so deleting name 5 of an old
// renderer could destroy texture 5 of the present one. Both tests are needed: a renderer must
// exist, and it must be the one that made the object.
bool contextAlive(uint64_t generation) { return gCurrent && generation == gGeneration; }

}  // namespace

// The texture of one BitmapData, premultiplied RGBA8.
class GLTexture {
public:
    GLuint id = 0;
    int width = 0, height = 0;
    // The bitmap's version at the last upload; textureFor uploads again as soon as the two differ.
    uint64_t version = 0;
    uint64_t generation = 0;
    // The sampling state last sent to GL for this texture. bindTexture compares with it to skip
    // repeated glTexParameteri calls, and -1 means not known, which forces the call.
    GLint filter = -1;
    GLint wrapS = -1, wrapT = -1;
    ~GLTexture() {
        if (id && contextAlive(generation)) glDeleteTextures(1, &id);
    }
};

// A compiled Shader: the program and the locations of the inputs the renderer fills.
class GLProgram {
public:
    GLuint id = 0;
    uint64_t generation = 0;
    uint64_t shaderVersion = 0;
    // A location of -1 means the linked program does not use that input; flush then leaves it out.
    GLint aPosition = -1, aTexCoord = -1, aAlpha = -1, aColorMultiplier = -1, aColorOffset = -1;
    GLint uMatrix = -1, uHasColorTransform = -1, uTextureSize = -1;
    // One custom parameter of the shader, filled in by programFor. Uniforms use the location
    // alone; attributes also have a place in the queued vertex, after the standard floats.
    struct Param {
        int index;  // in Shader::parameters()
        GLint location;
        int components;
        int offset;  // floats into the vertex, for attributes
        bool attribute;
        ShaderParameterType type;
    };
    std::vector<Param> params;
    // The position in this list is also the texture unit: flush binds input i to unit i and sets
    // sampler i to that number.
    std::vector<GLint> samplers;  // by input index
    // The floats that attribute parameters add to a vertex. The stride of a shader batch is
    // kStandardFloats plus this.
    int customFloats = 0;
    ~GLProgram() {
        if (id && contextAlive(generation)) glDeleteProgram(id);
    }
};

namespace {

// Floats of the standard part of every vertex: position 2, uv 2, alpha 1,
// colour multiplier 4, colour offset 4.
constexpr int kStandardFloats = 13;
// The kit's own program adds one: whether the vertex samples its texture.
constexpr int kKitFloats = 14;

// Positions arrive in stage coordinates, already moved by the object's matrix, so uMatrix is just
// the projection and objects with different matrices can share a batch. Colour offsets arrive on
// the 0 to 255 scale and are divided here to match GL's 0 to 1 colours.
const char* const kKitVertex = R"(#version 330 core
in vec2 aPosition;
in vec2 aTexCoord;
in float aAlpha;
in vec4 aColorMultiplier;
in vec4 aColorOffset;
in float aTextured;
uniform mat4 uMatrix;
out vec2 vTexCoord;
out float vAlpha;
out vec4 vColorMultiplier;
out vec4 vColorOffset;
out float vTextured;
void main() {
    vTexCoord = aTexCoord;
    vAlpha = aAlpha;
    vColorMultiplier = aColorMultiplier;
    vColorOffset = aColorOffset / 255.0;
    vTextured = aTextured;
    gl_Position = uMatrix * vec4(aPosition, 0.0, 1.0);
}
)";

// Texels are premultiplied, but a colour transform acts on straight colour, so the colour is
// divided by alpha, transformed, clamped and multiplied back. For half-transparent red (0.5, 0, 0,
// 0.5) and a red multiplier of 0.5, the straight red 1 becomes 0.5 and the result is (0.25, 0, 0,
// 0.5). The early exit for zero alpha avoids dividing by zero. It writes a clear colour and does
// not discard, so the stencil operation still runs for such a pixel, which evenOddFill relies on.
const char* const kKitFragment = R"(#version 330 core
in vec2 vTexCoord;
in float vAlpha;
in vec4 vColorMultiplier;
in vec4 vColorOffset;
in float vTextured;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 color = vTextured > 0.5 ? texture(uTexture, vTexCoord) : vec4(1.0);
    if (color.a <= 0.0) {
        fragColor = vec4(0.0);
        return;
    }
    if (vColorMultiplier != vec4(1.0) || vColorOffset != vec4(0.0)) {
        color = vec4(color.rgb / color.a, color.a);
        color = clamp(color * vColorMultiplier + vColorOffset, 0.0, 1.0);
        color = vec4(color.rgb * color.a, color.a);
    }
    fragColor = color * vAlpha;
}
)";

// Returns a compiled shader that the caller must delete, or throws KitError with GL's log after
// deleting the failed one. `what` goes into the message to tell the kit's own program from a
// custom one.
GLuint compileShader(GLenum kind, const std::string& source, const std::string& what) {
    GLuint s = glCreateShader(kind);
    const char* src = source.c_str();
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // At least one character, so that the buffer is valid even when the driver reports an
        // empty log. The message uses c_str(), which stops at the terminating zero GL writes.
        std::string log(std::max(len, 1), '\0');
        glGetShaderInfoLog(s, len, nullptr, log.data());
        glDeleteShader(s);
        throw KitError("Could not compile the " + what +
                       (kind == GL_VERTEX_SHADER ? " vertex" : " fragment") + " shader: " + log.c_str());
    }
    return s;
}

// Builds a program from two sources and hands its ownership to the caller. On failure it throws
// KitError and leaves no GL object behind, at whichever of the three steps it stopped.
GLuint linkProgram(const std::string& vertex, const std::string& fragment, const std::string& what) {
    GLuint vs = compileShader(GL_VERTEX_SHADER, vertex, what);
    GLuint fs = 0;
    try {
        fs = compileShader(GL_FRAGMENT_SHADER, fragment, what);
    } catch (...) {
        // The vertex shader is already made when the fragment shader fails, and nothing else holds
        // its name.
        glDeleteShader(vs);
        throw;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // GL keeps an attached shader until its program is deleted, so the names can be given up here,
    // before the link result is known, for both outcomes.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::string log(std::max(len, 1), '\0');
        glGetProgramInfoLog(p, len, nullptr, log.data());
        glDeleteProgram(p);
        throw KitError("Could not link the " + what + " shader: " + log.c_str());
    }
    return p;
}

struct BlendFactors {
    GLenum equation, src, dst;
};

// Maps a blend mode to fixed-function blending of premultiplied colours, where the source colour
// already contains its alpha. That is why the normal case uses GL_ONE for the source: the result
// is src + dst * (1 - srcAlpha). The factors are meant for the colour channels; applyBlend picks
// those of alpha.
BlendFactors blendFactors(BlendMode mode) {
    switch (mode) {
        case BlendMode::ADD:
            return {GL_FUNC_ADD, GL_ONE, GL_ONE};
        // Gives src * dst + dst * (1 - srcAlpha). A transparent source therefore leaves the target
        // as it was, and an opaque grey of 0.5 halves it.
        case BlendMode::MULTIPLY:
            return {GL_FUNC_ADD, GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA};
        // src + dst * (1 - src) is the screen formula 1 - (1 - src) * (1 - dst) multiplied out:
        // 0.5 on 0.5 gives 0.75.
        case BlendMode::SCREEN:
            return {GL_FUNC_ADD, GL_ONE, GL_ONE_MINUS_SRC_COLOR};
        // The reversed equation computes dst - src; the plain GL_FUNC_SUBTRACT would take the
        // target away from the source.
        case BlendMode::SUBTRACT:
            return {GL_FUNC_REVERSE_SUBTRACT, GL_ONE, GL_ONE};
        // GL ignores the factors for GL_MAX and GL_MIN, so the two GL_ONE values here and in the
        // next case just fill the struct.
        case BlendMode::LIGHTEN:
            return {GL_MAX, GL_ONE, GL_ONE};
        case BlendMode::DARKEN:
            return {GL_MIN, GL_ONE, GL_ONE};
        // Nothing of the source colour is written; the target keeps 1 - srcAlpha of itself, so an
        // opaque source clears it.
        case BlendMode::ERASE:
            return {GL_FUNC_ADD, GL_ZERO, GL_ONE_MINUS_SRC_ALPHA};
        case BlendMode::ALPHA:
            return {GL_FUNC_ADD, GL_ZERO, GL_SRC_ALPHA};
        default:
            return {GL_FUNC_ADD, GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    }
}

// Blend modes that draw like NORMAL share batches with it.
BlendMode effectiveBlend(BlendMode m) {
    // Both places that start a batch pass their mode through here. Besides saving flushes, this
    // means BlendMode::LAYER does not reach applyBlend, which lets appliedBlend use it to mark
    // that nothing is set.
    switch (m) {
        case BlendMode::ADD:
        case BlendMode::MULTIPLY:
        case BlendMode::SCREEN:
        case BlendMode::SUBTRACT:
        case BlendMode::LIGHTEN:
        case BlendMode::DARKEN:
        case BlendMode::ERASE:
        case BlendMode::ALPHA:
            return m;
        default:
            return BlendMode::NORMAL;
    }
}

struct Vec2 {
    double x, y;
};

// Pixel index range covered by an edge pair, by pixel centres.
int edgeToPixel(double v) { return static_cast<int>(std::ceil(v - 0.5)); }

// Tells whether a contour can be filled as a simple triangle fan. The corners must all turn the
// same way, and the turns must add up to no more than one revolution. The second test is needed
// for stars: a five-pointed star drawn in one stroke turns 144 degrees the same way at each tip,
// 720 in total, and overlaps itself. A contour without a turn, such as points on one line, is not
// convex here.
bool convexContour(const std::vector<Point>& c) {
    size_t n = c.size();
    if (n < 3) return false;
    int sign = 0;
    double turning = 0;
    for (size_t i = 0; i < n; ++i) {
        const Point& a = c[i];
        const Point& b = c[(i + 1) % n];
        const Point& d = c[(i + 2) % n];
        double e1x = b.x - a.x, e1y = b.y - a.y, e2x = d.x - b.x, e2y = d.y - b.y;
        double cross = e1x * e2y - e1y * e2x;
        if (e1x == 0 && e1y == 0) continue;
        if (e2x == 0 && e2y == 0) continue;
        if (cross != 0) {
            int s = cross > 0 ? 1 : -1;
            if (sign == 0)
                sign = s;
            else if (s != sign)
                return false;
        }
        // atan2 of cross and dot product gives the signed angle between the two edges, whatever
        // their lengths.
        turning += std::atan2(cross, e1x * e2x + e1y * e2y);
    }
    // Consistent turning that adds up to more than one revolution is a star, not convex.
    return sign != 0 && std::fabs(turning) < 2 * M_PI + 1e-6;
}

// Reads the first point without a check, so the contour must not be empty; fillPath passes
// contours of three points or more.
Rectangle contourBounds(const std::vector<Point>& c) {
    double x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return Rectangle(x0, y0, x1 - x0, y1 - y0);
}

// True when no two bounding boxes overlap (touching edges are fine), so an
// even-odd fill of the contours is each contour filled on its own.
bool disjointBounds(std::vector<Rectangle> boxes) {
    // With the boxes sorted by left edge, the inner loop can stop at the first box that starts at
    // or past the right edge of box i, since the later ones start no further left. The list is
    // taken by value because sorting changes its order, while evenOddFill still needs the caller's
    // list.
    std::sort(boxes.begin(), boxes.end(), [](const Rectangle& a, const Rectangle& b) { return a.x < b.x; });
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size() && boxes[j].x < boxes[i].get_right(); ++j)
            if (boxes[j].y < boxes[i].get_bottom() && boxes[i].y < boxes[j].get_bottom()) return false;
    return true;
}

}  // namespace

// Batches written one after another into one large buffer, each through a
// mapping of just its own range that does not wait for GL; when the buffer is
// full it is orphaned (GL keeps the old storage while draws still read it) and
// writing starts again at its head. Nothing is allocated per batch.
class StreamBuffer {
public:
    GLuint id = 0;

    // Makes no GL call, so the object can be built before the context is ready; create() makes the
    // buffer name and the first write gives it storage. The capacity is in bytes.
    StreamBuffer(GLenum target, size_t capacity) : target_(target), capacity_(capacity) {}
    void create() { glGenBuffers(1, &id); }
    void destroy() {
        if (id) glDeleteBuffers(1, &id);
        id = 0;
    }
    // Copies the bytes in (the buffer stays bound) and returns their offset in it.
    size_t write(const void* data, size_t bytes) {
        // The void* form forwards to the template below, which does the placing and mapping.
        return write(bytes, [&](void* to) { std::memcpy(to, data, bytes); });
    }
    // Lets `fill` write `bytes` bytes straight into the buffer (the buffer
    // stays bound) and returns their offset in it.
    template <class Fill>
    size_t write(size_t bytes, Fill&& fill) {
        // The buffer is left bound for the caller: glVertexAttribPointer and glDrawElements take
        // the returned offset relative to the bound buffer.
        glBindBuffer(target_, id);
        if (!allocated_ || used_ + bytes > capacity_) {
            while (capacity_ < bytes) capacity_ *= 2;
            // Runs for the first write and whenever the batch does not fit behind the last one.
            // Passing null gives the buffer new storage, so the draws still pending keep reading
            // the old one. The capacity doubles until one batch fits: 20 MiB into an 8 MiB buffer
            // makes it 32 MiB.
            glBufferData(target_, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
            allocated_ = true;
            used_ = 0;
        }
        const size_t at = used_;
        // Unsynchronized mapping lets GL skip waiting for earlier draws. That holds up because
        // used_ moves forward until the storage is replaced, so a range that a queued draw may
        // read is not written again.
        void* p = glMapBufferRange(target_, static_cast<GLintptr>(at), static_cast<GLsizeiptr>(bytes),
                                   GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT | GL_MAP_INVALIDATE_RANGE_BIT);
        if (p) {
            fill(p);
            glUnmapBuffer(target_);
        } else {
            // When mapping fails, the batch is built in ordinary memory and copied in. The
            // caller's fill function cannot tell the difference, and the returned offset is the
            // same.
            fallback_.resize(bytes);
            fill(fallback_.data());
            glBufferSubData(target_, static_cast<GLintptr>(at), static_cast<GLsizeiptr>(bytes), fallback_.data());
        }
        // The next batch starts on a 64-byte boundary.
        used_ = (at + bytes + 63) & ~size_t(63);
        return at;
    }

private:
    GLenum target_;
    size_t capacity_;
    size_t used_ = 0;
    bool allocated_ = false;
    std::vector<unsigned char> fallback_;  // where a buffer that does not map is filled
};

// The floats of the pending batch. Unlike a vector it does not zero what it
// grows by: every float handed out is written before the batch is drawn.
class VertexArray {
public:
    // The pointer is good until the next grow, which may move the floats to a larger block.
    float* data() { return data_.get(); }
    const float* data() const { return data_.get(); }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    void clear() { size_ = 0; }
    float& operator[](size_t i) { return data_[i]; }
    // Room for n more floats at the end, to be filled by the caller.
    float* grow(size_t n) {
        // Capacity at least doubles, starting at 4096 floats, so many small grows cost few copies.
        // The old floats are copied because earlier vertices of the batch are still waiting to be
        // drawn.
        if (size_ + n > capacity_) {
            size_t capacity = std::max<size_t>(capacity_ * 2, std::max<size_t>(size_ + n, 4096));
            std::unique_ptr<float[]> bigger(new float[capacity]);
            if (size_) std::memcpy(bigger.get(), data_.get(), size_ * sizeof(float));
            data_ = std::move(bigger);
            capacity_ = capacity;
        }
        float* at = data_.get() + size_;
        size_ += n;
        return at;
    }
    // Keeps the first n floats.
    void truncate(size_t n) { size_ = std::min(size_, n); }

private:
    std::unique_ptr<float[]> data_;
    size_t size_ = 0;
    size_t capacity_ = 0;
};

// The session that receives the draw calls of the object tree and holds the pending batch and
// target state. The batch fields below describe the vertices queued so far. kitBatch and
// drawShaderQuads set them, and flush uses them to draw and then empties the queue. Code that
// changes GL state which affects drawing must flush first, or the queued vertices would be drawn
// under the new state.
struct GLRenderer::Impl : public RenderSession {
    GLRenderer* owner = nullptr;
    uint64_t generation = 0;
    GLuint vao = 0;
    // The starting sizes are 8 MiB for vertices and 2 MiB for indices; a larger batch makes its
    // buffer grow.
    StreamBuffer vertexStream{GL_ARRAY_BUFFER, size_t(8) << 20};
    StreamBuffer indexStream{GL_ELEMENT_ARRAY_BUFFER, size_t(2) << 20};
    GLuint kitProgram = 0;
    GLint kitMatrix = -1, kitTexture = -1;
    // In the order of the names in init: position, uv, alpha, multiplier, offset, textured flag.
    // flush pairs them with their offsets 0, 2, 4, 5, 9 and 13 in the vertex.
    GLint kitAttr[6] = {-1, -1, -1, -1, -1, -1};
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
    // Shared ownership keeps the inputs and parameter values of a queued shader batch until flush
    // has read them.
    std::shared_ptr<const ShaderSnapshot> snapshot;
    GLProgram* program = nullptr;
    bool hasColorTransform = false;
    int stride = kKitFloats;
    VertexArray vertices;
    std::vector<uint32_t> indices;
    // The number of vertices queued, used as the base of new indices. It is separate from
    // vertices.size(), which counts floats.
    uint32_t vertexCount = 0;

    // Target state.
    float projection[16] = {};
    double pixelScaleX = 1, pixelScaleY = 1;  // target pixels per stage unit
    int targetWidth = 0, targetHeight = 0;
    bool flipY = true;  // default framebuffer: stage y grows downwards, GL rows upwards
    // What popClip needs to undo one clip. A stencil clip is undone by drawing its quad again, so
    // the corners are kept in stage coordinates; a scissor clip is undone by restoring the box
    // that was in force before it.
    struct Clip {
        bool stencil;
        Vec2 quad[4];
        bool hadScissor;
        GLint scissor[4];
    };
    std::vector<Clip> clips;
    // The number of stencil clips in force. A pixel lies inside them all when the low seven bits
    // of its stencil equal this number; the top bit belongs to evenOddFill.
    int stencilDepth = 0;
    bool scissorOn = false;
    GLint scissor[4] = {0, 0, 0, 0};
    BlendMode appliedBlend = BlendMode::LAYER;  // nothing applied yet

    // The attribute parameters of the shader quads being written.
    struct VertexValues {
        const double* values;
        size_t size;
        size_t components;
        int offset;
    };
    std::vector<VertexValues> attributeValues;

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
    std::vector<uint32_t> uploadScratch;

    // Gradient fills drawn as textures in the gradient's own square, made once per style.
    struct GradientTexture {
        // Weak, so the cache does not keep a style alive, and so gradientBitmap can tell a living
        // style from a new one that received the same address.
        std::weak_ptr<const GradientStyle> style;
        std::shared_ptr<BitmapData> bitmap;
    };
    std::unordered_map<const GradientStyle*, GradientTexture> gradients;

    // ---- set-up ----

    void init() {
        kitProgram = linkProgram(kKitVertex, kKitFragment, "display list");
        const char* names[6] = {"aPosition",        "aTexCoord",    "aAlpha",
                                "aColorMultiplier", "aColorOffset", "aTextured"};
        for (int i = 0; i < 6; ++i) kitAttr[i] = glGetAttribLocation(kitProgram, names[i]);
        kitMatrix = glGetUniformLocation(kitProgram, "uMatrix");
        kitTexture = glGetUniformLocation(kitProgram, "uTexture");
        glGenVertexArrays(1, &vao);
        vertexStream.create();
        indexStream.create();
        // One white texel, bound when a batch has no texture, so that the sampler still has
        // something complete to refer to. The filters are set because GL's default minifying
        // filter expects mipmaps, and without them the texture would count as incomplete.
        glGenTextures(1, &whiteTexture);
        glBindTexture(GL_TEXTURE_2D, whiteTexture);
        uint32_t white = 0xFFFFFFFF;
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }

    // Frees the GL objects the renderer itself owns. Textures and programs in bitmap and shader
    // slots are not touched here; their destructors consult contextAlive.
    void shutdown() {
        if (kitProgram) glDeleteProgram(kitProgram);
        vertexStream.destroy();
        indexStream.destroy();
        if (vao) glDeleteVertexArrays(1, &vao);
        if (whiteTexture) glDeleteTextures(1, &whiteTexture);
        if (fbo) glDeleteFramebuffers(1, &fbo);
        if (frameFence) glDeleteSync(frameFence);
    }

    // Resets the state a pass depends on, whatever the last pass or other GL code left behind. The
    // stage size sets the coordinate system and the pixel size the viewport, so a stage of 400
    // units on 800 pixels gives a pixelScaleX of 2. Sizes of zero fall back to 1 to avoid dividing
    // by zero. It runs before the clears, since glClear obeys the scissor box and the stencil
    // mask.
    void beginTarget(int stageW, int stageH, int pixelW, int pixelH, bool flip) {
        targetWidth = pixelW;
        targetHeight = pixelH;
        flipY = flip;
        pixelScaleX = stageW > 0 ? double(pixelW) / stageW : 1;
        pixelScaleY = stageH > 0 ? double(pixelH) / stageH : 1;
        std::fill(std::begin(projection), std::end(projection), 0.0f);
        double w = stageW > 0 ? stageW : 1, h = stageH > 0 ? stageH : 1;
        // A column-major orthographic matrix. For a stage 800 wide, x = 0 goes to -1 and x = 800
        // to 2 - 1 = 1. With flip, y = 0 goes to +1, the top of the window; without it, y = 0 goes
        // to -1, which is row 0 of the target texture and so the bitmap's top row.
        projection[0] = static_cast<float>(2.0 / w);
        projection[5] = static_cast<float>(flip ? -2.0 / h : 2.0 / h);
        projection[10] = 1;
        projection[12] = -1;
        projection[13] = flip ? 1 : -1;
        projection[15] = 1;
        glViewport(0, 0, pixelW, pixelH);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_STENCIL_TEST);
        glStencilMask(0xFF);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glEnable(GL_BLEND);
        // LAYER cannot equal a batch's blend mode, because effectiveBlend turns it into NORMAL.
        // The first applyBlend of the pass is thus sure to send its factors.
        appliedBlend = BlendMode::LAYER;
        clips.clear();
        stencilDepth = 0;
        scissorOn = false;
        kind = Kind::NONE;
        draws = 0;
        uploads = 0;
        // The element buffer binding and the attribute arrays belong to the vertex array object,
        // so it has to be bound before flush sets them.
        glBindVertexArray(vao);
    }

    // ---- textures ----

    GLTexture* textureFor(const BitmapData& bitmap) {
        // Null means the bitmap cannot be drawn: it is empty, or larger than GL allows. Otherwise
        // the texture returned is current and stays owned by the bitmap's slot. This call may
        // flush, so draw methods make it before they choose a batch and read vertexCount.
        if (bitmap.get_width() <= 0 || bitmap.get_height() <= 0) return nullptr;
        if (bitmap.get_width() > owner->maxTextureSize() || bitmap.get_height() > owner->maxTextureSize())
            return nullptr;
        std::shared_ptr<GLTexture>& slot = bitmap.textureSlot();
        // A texture of an older renderer is replaced, not reused, as its name means nothing in
        // this context; its destructor sees the older generation and deletes nothing.
        if (!slot || slot->generation != generation) {
            slot = std::make_shared<GLTexture>();
            slot->generation = generation;
            glGenTextures(1, &slot->id);
        }
        GLTexture* t = slot.get();
        if (t->version != bitmap.version()) {
            // Vertices already queued must see the old pixels.
            if (usesTexture(t)) flush();
            upload(*t, bitmap);
        }
        return t;
    }

    // The texture made for the bitmap by this renderer, without uploading.
    GLTexture* existingTexture(const BitmapData& bitmap) const {
        // For use in flush, where an upload would come too late: drawShaderQuads has already
        // brought the inputs up to date. Null makes bindTexture use the white texel.
        const std::shared_ptr<GLTexture>& slot = bitmap.textureSlot();
        return slot && slot->generation == generation ? slot.get() : nullptr;
    }

    // Tells whether the pending batch would sample the texture. Changing its pixels before that
    // batch is drawn would alter things that were drawn earlier in the frame.
    bool usesTexture(const GLTexture* t) const {
        if (kind == Kind::KIT) return texture == t;
        if (kind == Kind::SHADER && snapshot)
            for (auto& in : snapshot->inputs)
                if (in.bitmap && in.bitmap->textureSlot().get() == t) return true;
        return false;
    }

    void upload(GLTexture& t, const BitmapData& bitmap) {
        int w = bitmap.get_width(), h = bitmap.get_height();
        // A decoded image is already in the texture's form; other pixels are converted.
        const uint32_t* rgba = bitmap.premultipliedPixels(uploadScratch);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, t.id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // A new size needs new storage; a fresh texture has size 0 x 0 and takes this way too.
        // With the size unchanged, the existing storage is overwritten. Setting the cached filter
        // and wraps to -1 makes bindTexture send them again.
        if (t.width != w || t.height != h) {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
            t.width = w;
            t.height = h;
            t.filter = t.wrapS = t.wrapT = -1;
        } else {
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        }
        t.version = bitmap.version();
        bitmap.uploaded();
        // Small conversions reuse the buffer; a large one gives its memory back.
        if (uploadScratch.capacity() > (1u << 20)) std::vector<uint32_t>().swap(uploadScratch);
        ++uploads;
    }

    // Binds a texture to a unit and brings its sampling state up to date. That state belongs to
    // the texture object, not to the unit, which is why the cache lives in GLTexture. The white
    // texel has one colour and keeps its own settings.
    void bindTexture(int unit, GLTexture* t, GLint f, GLint ws, GLint wt) {
        glActiveTexture(GL_TEXTURE0 + unit);
        if (!t) {
            glBindTexture(GL_TEXTURE_2D, whiteTexture);
            return;
        }
        glBindTexture(GL_TEXTURE_2D, t->id);
        if (t->filter != f) {
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
            t->filter = f;
        }
        if (t->wrapS != ws) {
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, ws);
            t->wrapS = ws;
        }
        if (t->wrapT != wt) {
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wt);
            t->wrapT = wt;
        }
    }

    // ---- programs ----

    GLProgram* programFor(Shader& shader) {
        std::shared_ptr<GLProgram>& slot = shader.programSlot();
        if (slot && slot->generation == generation && slot->shaderVersion == shader.version())
            return slot.get();
        auto p = std::make_shared<GLProgram>();
        p->id = linkProgram(shader.compiledVertexSource(), shader.compiledFragmentSource(), "custom");
        p->generation = generation;
        p->shaderVersion = shader.version();
        p->aPosition = glGetAttribLocation(p->id, "displaykit_Position");
        p->aTexCoord = glGetAttribLocation(p->id, "displaykit_TextureCoord");
        p->aAlpha = glGetAttribLocation(p->id, "displaykit_Alpha");
        p->aColorMultiplier = glGetAttribLocation(p->id, "displaykit_ColorMultiplier");
        p->aColorOffset = glGetAttribLocation(p->id, "displaykit_ColorOffset");
        p->uMatrix = glGetUniformLocation(p->id, "displaykit_Matrix");
        p->uHasColorTransform = glGetUniformLocation(p->id, "displaykit_HasColorTransform");
        p->uTextureSize = glGetUniformLocation(p->id, "displaykit_TextureSize");
        // Attribute parameters follow the 13 standard floats in the order of the parameter list. A
        // two-component one gets offset 13 and a single float after it offset 15, which makes
        // customFloats 3 and the stride 16.
        int offset = kStandardFloats;
        for (auto& param : shader.parameters()) {
            GLProgram::Param pp{param->index, -1, param->components(), 0, param->isAttribute, param->type};
            if (param->isAttribute) {
                pp.location = glGetAttribLocation(p->id, param->name.c_str());
                if (pp.components > 4) pp.location = -1;  // matrix attributes are not supported
                pp.offset = offset;
                // The room is taken even when the location is -1. drawShaderQuads writes the
                // values of such an attribute too, so offsets and stride have to count it.
                offset += pp.components;
            } else {
                pp.location = glGetUniformLocation(p->id, param->name.c_str());
            }
            p->params.push_back(pp);
        }
        p->customFloats = offset - kStandardFloats;
        for (auto& in : shader.inputs()) p->samplers.push_back(glGetUniformLocation(p->id, in->name.c_str()));
        // The slot is assigned last, so an exception on the way here leaves it as it was.
        slot = p;
        return slot.get();
    }

    // ---- batching ----

    void applyBlend(BlendMode m) {
        // Consecutive batches often have the same mode; GL is called just when it changes.
        if (appliedBlend == m) return;
        BlendFactors f = blendFactors(m);
        // Alpha gets its own equation, plain addition, so that the subtracting, minimum and
        // maximum modes act on colour and do not disturb the target's coverage. With the usual
        // alpha factors, 0.5 over 0.5 gives 0.5 + 0.5 * (1 - 0.5) = 0.75. ERASE adds nothing and
        // scales the target's alpha by 1 - srcAlpha.
        glBlendEquationSeparate(f.equation, GL_FUNC_ADD);
        glBlendFuncSeparate(f.src, f.dst, m == BlendMode::ERASE ? GL_ZERO : GL_ONE,
                            m == BlendMode::ALPHA ? GL_SRC_ALPHA : GL_ONE_MINUS_SRC_ALPHA);
        appliedBlend = m;
    }

    // Draws the pending batch and leaves an empty queue with kind NONE, so that the next draw
    // starts a batch of its own. It may be called at any time; with nothing queued it draws
    // nothing. Uniforms, textures and blending are set from the batch fields, then writeVertices
    // sends the vertices, and the indices follow.
    void flush() {
        // A batch can be open without indices, for example when all its triangles were culled. Its
        // vertices are dropped, since nothing refers to them.
        if (kind == Kind::NONE || indices.empty()) {
            vertices.clear();
            indices.clear();
            vertexCount = 0;
            kind = Kind::NONE;
            return;
        }
        applyBlend(blend);
        batchAttributes.clear();
        auto attrib = [&](GLint loc, int comps, int offset) {
            // Inputs the program does not use are left out here, so writeVertices neither compares
            // nor sends them.
            if (loc >= 0) batchAttributes.push_back({loc, comps, offset});
        };
        if (kind == Kind::KIT) {
            glUseProgram(kitProgram);
            glUniformMatrix4fv(kitMatrix, 1, GL_FALSE, projection);
            glUniform1i(kitTexture, 0);
            bindTexture(0, texture, filter, wrapS, wrapT);
            attrib(kitAttr[0], 2, 0);
            attrib(kitAttr[1], 2, 2);
            attrib(kitAttr[2], 1, 4);
            attrib(kitAttr[3], 4, 5);
            attrib(kitAttr[4], 4, 9);
            attrib(kitAttr[5], 1, 13);
        } else {
            GLProgram& p = *program;
            glUseProgram(p.id);
            if (p.uMatrix >= 0) glUniformMatrix4fv(p.uMatrix, 1, GL_FALSE, projection);
            if (p.uHasColorTransform >= 0) glUniform1i(p.uHasColorTransform, hasColorTransform ? 1 : 0);
            const Shader& shader = *snapshot->shader;
            GLTexture* first = nullptr;
            for (size_t i = 0; i < snapshot->inputs.size(); ++i) {
                const auto& in = snapshot->inputs[i];
                GLTexture* t = in.bitmap ? existingTexture(*in.bitmap) : nullptr;
                // The size of the first input's texture feeds uTextureSize below; it stays 0 x 0
                // when there is no such texture.
                if (i == 0) first = t;
                GLint f = in.filter == TextureFilter::NEAREST ? GL_NEAREST : GL_LINEAR;
                GLint ws = (in.wrap == TextureWrap::REPEAT || in.wrap == TextureWrap::REPEAT_U_CLAMP_V)
                               ? GL_REPEAT
                               : GL_CLAMP_TO_EDGE;
                GLint wt = (in.wrap == TextureWrap::REPEAT || in.wrap == TextureWrap::CLAMP_U_REPEAT_V)
                               ? GL_REPEAT
                               : GL_CLAMP_TO_EDGE;
                bindTexture(static_cast<int>(i), t, f, ws, wt);
                if (i < p.samplers.size() && p.samplers[i] >= 0)
                    glUniform1i(p.samplers[i], static_cast<GLint>(i));
            }
            if (p.uTextureSize >= 0)
                glUniform2f(p.uTextureSize, first ? float(first->width) : 0.0f,
                            first ? float(first->height) : 0.0f);
            for (auto& pp : p.params) {
                if (pp.attribute) {
                    attrib(pp.location, pp.components, pp.offset);
                    continue;
                }
                if (pp.location < 0) continue;
                const std::vector<double>& v = snapshot->values[pp.index];
                // Sixteen floats hold the largest type, a 4 x 4 matrix. Both arrays start at zero,
                // and values the snapshot lacks count as zero, so a parameter that was not filled
                // in full is still set completely.
                float f[16] = {};
                GLint iv[4] = {};
                for (int k = 0; k < pp.components && k < 16; ++k) {
                    double d = k < static_cast<int>(v.size()) ? v[k] : 0.0;
                    f[k] = static_cast<float>(d);
                    // The cast cuts towards zero, so 2.9 becomes 2. Integer and boolean types have
                    // four components at most.
                    if (k < 4) iv[k] = static_cast<GLint>(d);
                }
                switch (pp.type) {
                    case ShaderParameterType::BOOL:
                    case ShaderParameterType::INT:
                        glUniform1iv(pp.location, 1, iv);
                        break;
                    case ShaderParameterType::BOOL2:
                    case ShaderParameterType::INT2:
                        glUniform2iv(pp.location, 1, iv);
                        break;
                    case ShaderParameterType::BOOL3:
                    case ShaderParameterType::INT3:
                        glUniform3iv(pp.location, 1, iv);
                        break;
                    case ShaderParameterType::BOOL4:
                    case ShaderParameterType::INT4:
                        glUniform4iv(pp.location, 1, iv);
                        break;
                    case ShaderParameterType::FLOAT:
                        glUniform1fv(pp.location, 1, f);
                        break;
                    case ShaderParameterType::FLOAT2:
                        glUniform2fv(pp.location, 1, f);
                        break;
                    case ShaderParameterType::FLOAT3:
                        glUniform3fv(pp.location, 1, f);
                        break;
                    case ShaderParameterType::FLOAT4:
                        glUniform4fv(pp.location, 1, f);
                        break;
                    case ShaderParameterType::MATRIX2X2:
                        glUniformMatrix2fv(pp.location, 1, GL_FALSE, f);
                        break;
                    case ShaderParameterType::MATRIX3X3:
                        glUniformMatrix3fv(pp.location, 1, GL_FALSE, f);
                        break;
                    case ShaderParameterType::MATRIX4X4:
                        glUniformMatrix4fv(pp.location, 1, GL_FALSE, f);
                        break;
                }
            }
            (void)shader;
            attrib(p.aPosition, 2, 0);
            attrib(p.aTexCoord, 2, 2);
            attrib(p.aAlpha, 1, 4);
            attrib(p.aColorMultiplier, 4, 5);
            attrib(p.aColorOffset, 4, 9);
        }
        writeVertices();
        // Written after the vertices and left bound, as glDrawElements reads from the bound
        // element buffer at the byte offset given in place of a pointer. Indices count from the
        // batch's first vertex, which matches the attribute pointers set at the start of its
        // vertices.
        const size_t indexAt = indexStream.write(indices.data(), indices.size() * sizeof(uint32_t));
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<uintptr_t>(indexAt)));
        ++draws;
        vertices.clear();
        indices.clear();
        vertexCount = 0;
        kind = Kind::NONE;
        // Releases the hold on the snapshot as soon as the batch no longer needs it.
        snapshot.reset();
        program = nullptr;
    }

    // Sends the batch's vertices for the attributes in batchAttributes. An
    // attribute with the same value in every vertex (a batch's colour, most
    // often) is set once as a constant instead of being copied per vertex; the
    // others are packed together, straight into the stream buffer.
    void writeVertices() {
        // A disabled array makes GL use the constant value set by glVertexAttrib. The attributes
        // of the last batch are therefore switched off first, and those that vary are switched on
        // again below. Sixteen is the number of attributes GL guarantees.
        for (GLuint i = 0; i < 16; ++i) glDisableVertexAttribArray(i);
        const size_t count = vertices.size() / static_cast<size_t>(stride);
        const float* v = vertices.data();
        int packedFloats = 0;
        for (BatchAttribute& a : batchAttributes) {
            a.constant = true;
            const size_t bytes = static_cast<size_t>(a.comps) * sizeof(float);
            // Compares each vertex with the first one and stops at the first difference. The
            // comparison is by bytes, so 0.0 and -0.0 count as different; that costs a little
            // copying but does not change the picture.
            for (size_t i = 1; i < count && a.constant; ++i)
                a.constant = std::memcmp(v + a.offset, v + i * stride + a.offset, bytes) == 0;
            if (a.constant) {
                const float* c = v + a.offset;
                switch (a.comps) {
                    case 1:
                        glVertexAttrib1fv(a.location, c);
                        break;
                    case 2:
                        glVertexAttrib2fv(a.location, c);
                        break;
                    case 3:
                        glVertexAttrib3fv(a.location, c);
                        break;
                    default:
                        glVertexAttrib4fv(a.location, c);
                        break;
                }
            } else {
                // Varying attributes get consecutive places in the packed vertex. For a single
                // untinted bitmap quad just position and uv vary, so a vertex shrinks from 14
                // floats to 4, and the quad from 224 bytes to 64.
                a.packedOffset = packedFloats;
                packedFloats += a.comps;
            }
        }
        // With all attributes constant there is nothing to upload, and the draw runs on the
        // constants alone.
        if (packedFloats == 0) return;
        const size_t packedBytes = count * static_cast<size_t>(packedFloats) * sizeof(float);
        const size_t at = vertexStream.write(packedBytes, [&](void* to) {
            float* o = static_cast<float*>(to);
            for (size_t i = 0; i < count; ++i) {
                const float* from = v + i * stride;
                // Must go through the attributes in the same order as the loop that gave out
                // packedOffset, or the pointers set below would read the wrong floats.
                for (const BatchAttribute& a : batchAttributes)
                    if (!a.constant)
                        for (int c = 0; c < a.comps; ++c) *o++ = from[a.offset + c];
            }
        });
        const GLsizei packedStride = static_cast<GLsizei>(packedFloats * sizeof(float));
        for (const BatchAttribute& a : batchAttributes) {
            if (a.constant) continue;
            glEnableVertexAttribArray(a.location);
            glVertexAttribPointer(
                a.location, a.comps, GL_FLOAT, GL_FALSE, packedStride,
                reinterpret_cast<const void*>(static_cast<uintptr_t>(at + a.packedOffset * sizeof(float))));
        }
    }

    // Starts or continues a kit batch; `tex` null means the vertices ignore the texture.
    void kitBatch(GLTexture* tex, GLint f, GLint ws, GLint wt, BlendMode b) {
        b = effectiveBlend(b);
        if (kind == Kind::KIT && blend == b) {
            if (!tex) return;
            if (!texture) {
                texture = tex;
                filter = f;
                wrapS = ws;
                wrapT = wt;
                return;
            }
            if (texture == tex && filter == f && wrapS == ws && wrapT == wt) return;
        }
        flush();
        kind = Kind::KIT;
        texture = tex;
        filter = f;
        wrapS = ws;
        wrapT = wt;
        blend = b;
        stride = kKitFloats;
    }

    // The colour part of a vertex from the current colour transform and an extra tint.
    struct Tint {
        float alpha;
        float cm[4];
        float co[4];
    };

    // The arguments are a fill or line colour from 0 to 1, multiplied into the transform; left at
    // 1 they give the plain transform, as bitmaps use it.
    Tint tint(double r = 1, double g = 1, double b = 1, double a = 1) const {
        const ColorTransform& ct = colorTransform;
        Tint t;
        // Take an opaque pixel, an alpha multiplier of 0.5 and an alpha offset of 64. In the
        // multiplier, alpha becomes 0.5 + 64 / 255, about 0.75, as wanted. Applied last, the
        // shader would clamp 1 + 0.25 to 1 and then halve it to 0.5.
        double am = ct.alphaMultiplier * a;
        // With an alpha offset the multiplier must act before the offset, so it goes
        // into the colour multipliers; otherwise it scales the premultiplied result.
        bool alphaInMultiplier = ct.alphaOffset != 0;
        t.alpha = static_cast<float>(alphaInMultiplier ? 1.0 : am);
        t.cm[0] = static_cast<float>(ct.redMultiplier * r);
        t.cm[1] = static_cast<float>(ct.greenMultiplier * g);
        t.cm[2] = static_cast<float>(ct.blueMultiplier * b);
        t.cm[3] = static_cast<float>(alphaInMultiplier ? am : 1.0);
        t.co[0] = static_cast<float>(ct.redOffset);
        t.co[1] = static_cast<float>(ct.greenOffset);
        t.co[2] = static_cast<float>(ct.blueOffset);
        t.co[3] = static_cast<float>(ct.alphaOffset);
        return t;
    }

    // Takes a local position and applies the current matrix here, on the CPU. Code with points
    // already in stage coordinates sets matrix to the identity first and restores it afterwards,
    // as strokePath and stencilQuad do. The order of the floats is the one flush describes to GL.
    void pushKitVertex(double lx, double ly, double u, double v, const Tint& t, bool textured) {
        const Matrix& m = matrix;
        float* o = vertices.grow(kKitFloats);
        o[0] = static_cast<float>(m.a * lx + m.c * ly + m.tx);
        o[1] = static_cast<float>(m.b * lx + m.d * ly + m.ty);
        o[2] = static_cast<float>(u);
        o[3] = static_cast<float>(v);
        o[4] = t.alpha;
        std::copy(t.cm, t.cm + 4, o + 5);
        std::copy(t.co, t.co + 4, o + 9);
        o[13] = textured ? 1.0f : 0.0f;
        ++vertexCount;
    }

    void pushQuadIndices(uint32_t base) {
        // Two triangles over corners given in order around the quad; the diagonal runs from the
        // first corner to the third.
        uint32_t q[6] = {base, base + 1, base + 2, base + 2, base + 3, base};
        indices.insert(indices.end(), q, q + 6);
    }

    static GLint wrapOf(bool repeat) { return repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE; }

    // ---- RenderSession ----

    void drawBitmap(const BitmapData& bitmap, const Rectangle* sourceRect, bool smoothing) override {
        // The texture comes first because an upload may flush; the batch is chosen after that.
        GLTexture* t = textureFor(bitmap);
        if (!t) return;
        Rectangle r = sourceRect ? *sourceRect : bitmap.get_rect();
        if (r.width <= 0 || r.height <= 0) return;
        kitBatch(t, smoothing ? GL_LINEAR : GL_NEAREST, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE, blendMode);
        Tint tn = tint();
        double W = bitmap.get_width(), H = bitmap.get_height();
        // The source rectangle picks the texels, while the drawn quad starts at the local origin.
        // In a 64 x 64 bitmap, the rectangle (16, 0, 16, 16) gives u from 0.25 to 0.5 and v from 0
        // to 0.25, drawn from (0, 0) to (16, 16).
        double u0 = r.x / W, v0 = r.y / H, u1 = r.get_right() / W, v1 = r.get_bottom() / H;
        uint32_t base = vertexCount;
        pushKitVertex(0, 0, u0, v0, tn, true);
        pushKitVertex(r.width, 0, u1, v0, tn, true);
        pushKitVertex(r.width, r.height, u1, v1, tn, true);
        pushKitVertex(0, r.height, u0, v1, tn, true);
        pushQuadIndices(base);
    }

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

    FillSource fillSource(const FillStyle& fill) {
        FillSource s;
        const BitmapData* bitmap = nullptr;
        if (fill.kind == FillStyle::Kind::SOLID) {
            // The colour is 0xRRGGBB. It reaches the shader as multipliers of the white that an
            // untextured vertex starts from.
            s.tint = tint(((fill.color >> 16) & 0xFF) / 255.0, ((fill.color >> 8) & 0xFF) / 255.0,
                          (fill.color & 0xFF) / 255.0, fill.alpha);
            return s;
        }
        if (fill.kind == FillStyle::Kind::GRADIENT) return gradientSource(fill);
        if (fill.kind == FillStyle::Kind::BITMAP) bitmap = fill.bitmap.get();
        if (fill.kind == FillStyle::Kind::SHADER && fill.shader) {
            // Paths with a shader fill sample the shader's first texture input.
            auto& inputs = fill.shader->inputs();
            if (!inputs.empty()) bitmap = inputs[0]->input.get();
        }
        s.tint = tint();
        if (!bitmap) {
            s.ok = false;
            return s;
        }
        s.texture = textureFor(*bitmap);
        if (!s.texture) {
            s.ok = false;
            return s;
        }
        s.textured = true;
        s.filter = fill.smooth ? GL_LINEAR : GL_NEAREST;
        s.wrap = wrapOf(fill.repeat);
        // fill.matrix places the bitmap in the shape's space, so its inverse takes a shape
        // position to bitmap pixels, and the scaling then takes pixels to uv. With a bitmap 20
        // pixels wide moved right by 10, x = 20 is pixel 10 and u = 0.5.
        Matrix inv = fill.matrix;
        inv.invert();
        inv.concat(Matrix(1.0 / bitmap->get_width(), 0, 0, 1.0 / bitmap->get_height(), 0, 0));
        s.toUV = inv;
        return s;
    }

    // A linear gradient is a 256 × 1 ramp along u, a radial one a 256 × 256 picture
    // of the gradient's square; both are sampled through the inverse gradient box.
    const BitmapData* gradientBitmap(const std::shared_ptr<const GradientStyle>& style) {
        // The address alone is not proof: a style may be gone and a new one may have been
        // allocated in its place. Locking the weak pointer and comparing shows that the entry was
        // made for this very style.
        auto it = gradients.find(style.get());
        if (it != gradients.end() && it->second.style.lock() == style) return it->second.bitmap.get();
        if (gradients.size() > 64)
            for (auto g = gradients.begin(); g != gradients.end();)
                g = g->second.style.expired() ? gradients.erase(g) : std::next(g);
        const GradientStyle& gs = *style;
        int w = 256, h = gs.radial ? 256 : 1;
        auto bmp = std::make_shared<BitmapData>(w, h, true, 0);
        uint32_t* px = bmp->mutablePixels();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Samples at texel centres across the gradient square, which runs from -819.2 to
                // 819.2 and so is 1638.4 wide. Column 0 stands for x = -816 and column 255 for x =
                // 816. The style's matrix then moves the point into the shape's space, where
                // sample expects it.
                double gx = -819.2 + (x + 0.5) / w * 1638.4;
                double gy = gs.radial ? -819.2 + (y + 0.5) / h * 1638.4 : 0;
                Point local = gs.matrix.transformPoint(Point(gx, gy));
                float r, g, b, a;
                gs.sample(local.x, local.y, r, g, b, a);
                auto byte = [](float v) {
                    return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
                };
                // Written as 0xAARRGGBB, the same packing renderToBitmap and readPixels use for
                // bitmap pixels.
                px[y * w + x] = (byte(a) << 24) | (byte(r) << 16) | (byte(g) << 8) | byte(b);
            }
        // Marks the pixels as changed through the bitmap's version, which textureFor compares
        // before it uploads.
        bmp->markChanged();
        gradients[style.get()] = GradientTexture{style, bmp};
        return bmp.get();
    }

    FillSource gradientSource(const FillStyle& fill) {
        FillSource s;
        s.tint = tint();
        if (!fill.gradient || fill.gradient->colors.empty()) {
            s.ok = false;
            return s;
        }
        const GradientStyle& gs = *fill.gradient;
        s.texture = textureFor(*gradientBitmap(fill.gradient));
        if (!s.texture) {
            s.ok = false;
            return s;
        }
        s.textured = true;
        s.filter = GL_LINEAR;
        // The wrap mode does the spreading of a linear gradient beyond its square: 0 holds the end
        // colours, 1 mirrors the ramp, and other values repeat it. Radial pictures are clamped at
        // their edge.
        s.wrap = gs.radial || gs.spread == 0 ? GL_CLAMP_TO_EDGE
                 : gs.spread == 1            ? GL_MIRRORED_REPEAT
                                             : GL_REPEAT;
        Matrix inv = gs.matrix;
        inv.invert();
        // Takes gradient coordinates to uv: -819.2 becomes 0, the centre 0 becomes 0.5 and 819.2
        // becomes 1. For a linear gradient v has no effect, because the ramp is one row high.
        inv.concat(Matrix(1 / 1638.4, 0, 0, 1 / 1638.4, 0.5, 0.5));
        s.toUV = inv;
        return s;
    }

    // Lines: a quad per segment and, for round joints and caps, a disc at every
    // point; a hairline (thickness 0) is one pixel wide on screen.
    void strokePath(const std::vector<std::vector<Point>>& lines, const LineStyle& line,
                    std::optional<BlendMode> blendOverride) override {
        if (!line.active) return;
        BlendMode b = blendOverride ? *blendOverride : blendMode;
        kitBatch(nullptr, GL_NEAREST, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE, b);
        Tint t = tint(((line.color >> 16) & 0xFF) / 255.0, ((line.color >> 8) & 0xFF) / 255.0,
                      (line.color & 0xFF) / 255.0, line.alpha);
        Matrix m = matrix;
        // The square root of the area scale is the mean of the stretch in both directions, so an
        // object scaled by 2 and 2 has an area scale of 4 and a line scale of 2. A line of
        // thickness 4 then has a half width of 4, or 2 with the scale mode "none".
        double scale = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
        // Half the width on screen: local thickness scaled by the object, or one pixel.
        double half =
            line.thickness > 0 ? line.thickness * (line.scaleMode == "none" ? 1.0 : scale) / 2 : 0.5;
        // Thinner lines could fall between pixel centres and vanish in places, so the width does
        // not go below one unit.
        if (half < 0.5) half = 0.5;
        // On thin lines a rounded end cannot be made out, so the discs and their 14 vertices
        // apiece are saved.
        bool round = half > 1.0;
        bool roundCaps = round && line.caps != "none" && line.caps != "square";
        bool squareCaps = line.caps == "square";
        bool roundJoints = round && line.joints != "miter" && line.joints != "bevel";
        // The points are transformed once below and the width is worked out on the stage, so
        // pushKitVertex must not apply the object's matrix again. It is put back at the end of the
        // method.
        matrix = Matrix();
        auto disc = [&](const Vec2& c) {
            const int n = 12;
            uint32_t base = vertexCount;
            pushKitVertex(c.x, c.y, 0, 0, t, false);
            // The rim has 13 points for 12 triangles; the last repeats the first, so the index
            // base + 2 + i needs no wrapping around.
            for (int i = 0; i <= n; ++i) {
                double a = i * 2 * M_PI / n;
                pushKitVertex(c.x + std::cos(a) * half, c.y + std::sin(a) * half, 0, 0, t, false);
            }
            for (int i = 0; i < n; ++i) {
                indices.push_back(base);
                indices.push_back(base + 1 + i);
                indices.push_back(base + 2 + i);
            }
        };
        for (const auto& poly : lines) {
            if (poly.size() < 2) continue;
            std::vector<Vec2> pts;
            for (const Point& p : poly) {
                Point q = m.transformPoint(p);
                // Equal neighbours are dropped because the segment between them would have length
                // zero, and its direction is found by dividing by the length.
                if (!pts.empty() && pts.back().x == q.x && pts.back().y == q.y) continue;
                pts.push_back({q.x, q.y});
            }
            if (pts.size() < 2) continue;
            // Tested on the points as given, which include the repeated first point of a closed
            // line. A closed line has no ends, so it gets joints where an open one would have
            // caps.
            bool closed =
                poly.size() > 2 && poly.front().x == poly.back().x && poly.front().y == poly.back().y;
            for (size_t i = 0; i + 1 < pts.size(); ++i) {
                Vec2 p0 = pts[i], p1 = pts[i + 1];
                double dx = p1.x - p0.x, dy = p1.y - p0.y, len = std::hypot(dx, dy);
                // (ux, uy) is the unit direction of the segment and (nx, ny) the sideways step of
                // half the width. For a segment to the right with half = 2, this is (0, 2), and
                // the quad reaches 2 units to either side.
                double ux = dx / len, uy = dy / len, nx = -uy * half, ny = ux * half;
                bool first = i == 0 && !closed, last = i + 2 == pts.size() && !closed;
                // A square cap lengthens the first and last segment of an open line by half its
                // width.
                if (squareCaps && first) p0 = {p0.x - ux * half, p0.y - uy * half};
                if (squareCaps && last) p1 = {p1.x + ux * half, p1.y + uy * half};
                uint32_t base = vertexCount;
                pushKitVertex(p0.x + nx, p0.y + ny, 0, 0, t, false);
                pushKitVertex(p1.x + nx, p1.y + ny, 0, 0, t, false);
                pushKitVertex(p1.x - nx, p1.y - ny, 0, 0, t, false);
                pushKitVertex(p0.x - nx, p0.y - ny, 0, 0, t, false);
                pushQuadIndices(base);
            }
            for (size_t i = 0; i < pts.size(); ++i) {
                bool end = (i == 0 || i + 1 == pts.size()) && !closed;
                if (end ? roundCaps : roundJoints) disc(pts[i]);
            }
        }
        matrix = m;
    }

    void fillPath(const std::vector<std::vector<Point>>& contours, const FillStyle& fill,
                  std::optional<BlendMode> blendOverride) override {
        FillSource src = fillSource(fill);
        if (!src.ok) return;
        BlendMode b = blendOverride ? *blendOverride : blendMode;
        // Contours with fewer than three points enclose nothing and are left out; used and boxes
        // stay in step, one box per contour kept.
        std::vector<const std::vector<Point>*> used;
        bool simple = true;
        std::vector<Rectangle> boxes;
        for (auto& c : contours) {
            if (c.size() < 3) continue;
            used.push_back(&c);
            if (simple && !convexContour(c)) simple = false;
            boxes.push_back(contourBounds(c));
        }
        if (used.empty()) return;
        // Convex contours may still overlap one another, and an even-odd fill leaves the overlap
        // empty. Separate bounding boxes rule that out cheaply; otherwise the stencil decides.
        if (simple && used.size() > 1) simple = disjointBounds(boxes);
        auto vertex = [&](const Point& p) {
            Point uv = src.toUV.transformPoint(p);
            pushKitVertex(p.x, p.y, uv.x, uv.y, src.tint, src.textured);
        };
        if (simple) {
            // The quick way: the fans join the pending batch and need no change of state. A
            // contour of five points becomes the triangles 0-1-2, 0-2-3 and 0-3-4.
            kitBatch(src.texture, src.filter, src.wrap, src.wrap, b);
            for (auto* c : used) {
                uint32_t base = vertexCount;
                for (auto& p : *c) vertex(p);
                for (uint32_t i = 1; i + 1 < c->size(); ++i) {
                    indices.push_back(base);
                    indices.push_back(base + i);
                    indices.push_back(base + i + 1);
                }
            }
            return;
        }
        evenOddFill(used, boxes, src, b);
    }

    // A path that overlaps itself: its fans toggle the stencil's top bit, then a
    // cover rectangle draws where the bit is set and clears it again.
    void evenOddFill(const std::vector<const std::vector<Point>*>& used, const std::vector<Rectangle>& boxes,
                     const FillSource& src, BlendMode b) {
        // The stencil and colour mask changes below take effect at once, while vertices wait in
        // the queue. Each pass is therefore enclosed by flushes: one for what came earlier, one
        // for the fans and one for the cover.
        flush();
        glEnable(GL_STENCIL_TEST);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glStencilMask(0x80);
        // The comparison uses the low seven bits, so the fans act just on pixels inside the
        // current clips. The write mask 0x80 confines the inversion to the top bit and leaves the
        // clip level alone.
        glStencilFunc(GL_EQUAL, stencilDepth, 0x7F);
        glStencilOp(GL_KEEP, GL_KEEP, GL_INVERT);
        kitBatch(nullptr, GL_NEAREST, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE, BlendMode::NORMAL);
        Tint none = tint();
        for (auto* c : used) {
            // The fans may run outside the path, but a pixel covered an even number of times gets
            // its bit toggled back. What stays set is what an odd number of triangles cover, which
            // is the even-odd interior for concave shapes and holes as well.
            uint32_t base = vertexCount;
            for (auto& p : *c) pushKitVertex(p.x, p.y, 0, 0, none, false);
            for (uint32_t i = 1; i + 1 < c->size(); ++i) {
                indices.push_back(base);
                indices.push_back(base + i);
                indices.push_back(base + i + 1);
            }
        }
        flush();
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // Now the top bit must be set and the clip level must match. GL_ZERO under the mask 0x80
        // clears that one bit as the cover is drawn, so the stencil is ready for the next path
        // without a clear.
        glStencilFunc(GL_EQUAL, 0x80 | stencilDepth, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_ZERO);
        // The union of the boxes holds all the fans, so no toggled bit is left behind outside the
        // cover.
        Rectangle r = boxes[0];
        for (auto& box : boxes) r = r.union_(box);
        kitBatch(src.texture, src.filter, src.wrap, src.wrap, b);
        Point corners[4] = {Point(r.x, r.y), Point(r.get_right(), r.y), Point(r.get_right(), r.get_bottom()),
                            Point(r.x, r.get_bottom())};
        uint32_t base = vertexCount;
        for (auto& p : corners) {
            Point uv = src.toUV.transformPoint(p);
            pushKitVertex(p.x, p.y, uv.x, uv.y, src.tint, src.textured);
        }
        pushQuadIndices(base);
        flush();
        // Back to the state pushClip and popClip leave: stencil read-only, drawing limited to the
        // current clip level, and the test off when there is no stencil clip.
        glStencilMask(0x00);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        glStencilFunc(GL_EQUAL, stencilDepth, 0x7F);
        if (stencilDepth == 0) glDisable(GL_STENCIL_TEST);
    }

    void fillTriangles(const TriangleMesh& mesh, const FillStyle& fill,
                       std::optional<BlendMode> blendOverride) override {
        FillSource src = fillSource(fill);
        if (!src.ok) return;
        size_t nv = mesh.vertices.size() / 2;
        if (nv < 3) return;
        BlendMode b = blendOverride ? *blendOverride : blendMode;
        kitBatch(src.texture, src.filter, src.wrap, src.wrap, b);
        // Texture data holds two or three numbers per vertex, and the third is not read. For 4
        // vertices, 12 values mean a step of 3 and 8 values a step of 2, while 6 values are too
        // few, so the uv comes from the fill's matrix instead.
        size_t uvStride = 0;
        if (!mesh.uvtData.empty()) uvStride = mesh.uvtData.size() >= nv * 3 ? 3 : 2;
        if (uvStride && mesh.uvtData.size() < nv * uvStride) uvStride = 0;
        uint32_t base = vertexCount;
        for (size_t i = 0; i < nv; ++i) {
            double x = mesh.vertices[i * 2], y = mesh.vertices[i * 2 + 1];
            double u, v;
            if (uvStride) {
                u = mesh.uvtData[i * uvStride];
                v = mesh.uvtData[i * uvStride + 1];
            } else {
                Point uv = src.toUV.transformPoint(Point(x, y));
                u = uv.x;
                v = uv.y;
            }
            pushKitVertex(x, y, u, v, src.tint, src.textured);
        }
        auto emit = [&](size_t i0, size_t i1, size_t i2) {
            // Indices beyond the vertices are skipped triangle by triangle, so a bad one does not
            // spoil the rest of the mesh.
            if (i0 >= nv || i1 >= nv || i2 >= nv) return;
            if (mesh.culling != TriangleCulling::NONE) {
                // Reads positions back from the queue, where they already have the object's matrix
                // applied, so a mirrored object swaps which triangles are culled. With y pointing
                // down, a positive area is clockwise on screen: (0, 0), (1, 0), (0, 1) gives 1.
                const float* p0 = &vertices[(base + i0) * kKitFloats];
                const float* p1 = &vertices[(base + i1) * kKitFloats];
                const float* p2 = &vertices[(base + i2) * kKitFloats];
                double area = (p1[0] - p0[0]) * (p2[1] - p0[1]) - (p2[0] - p0[0]) * (p1[1] - p0[1]);
                if (mesh.culling == TriangleCulling::POSITIVE && area > 0) return;
                if (mesh.culling == TriangleCulling::NEGATIVE && area < 0) return;
            }
            indices.push_back(base + static_cast<uint32_t>(i0));
            indices.push_back(base + static_cast<uint32_t>(i1));
            indices.push_back(base + static_cast<uint32_t>(i2));
        };
        if (mesh.indices.empty()) {
            for (size_t i = 0; i + 2 < nv; i += 3) emit(i, i + 1, i + 2);
        } else {
            for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
                int a = mesh.indices[i], bb = mesh.indices[i + 1], c = mesh.indices[i + 2];
                // Tested before the cast to size_t, while the sign can still be seen.
                if (a < 0 || bb < 0 || c < 0) continue;
                emit(static_cast<size_t>(a), static_cast<size_t>(bb), static_cast<size_t>(c));
            }
        }
    }

    // Queues rectangles drawn with a custom shader. Program, textures and colour state are settled
    // first, since they decide whether the quads can join the pending batch; the vertices are then
    // written straight into the queue. The layout is the 13 standard floats followed by the
    // attribute parameters, as programFor laid them out.
    void drawShaderQuads(const ShaderQuads& quads, std::optional<BlendMode> blendOverride) override {
        const ShaderSnapshot& snap = *quads.snapshot;
        if (!snap.shader) return;
        GLProgram* prog = programFor(*snap.shader);
        // The texture of the first input gives the uv scale of the rectangles.
        const BitmapData* bitmap = nullptr;
        // An input named "bitmap" has priority, wherever it stands in the list; without one the
        // first input is taken. With neither, width and height count as 1 and uv equals the
        // rectangle's own coordinates.
        for (size_t i = 0; i < snap.inputs.size(); ++i) {
            if (snap.shader->inputs().size() > i && snap.shader->inputs()[i]->name == "bitmap") {
                bitmap = snap.inputs[i].bitmap.get();
                break;
            }
        }
        if (!bitmap && !snap.inputs.empty()) bitmap = snap.inputs[0].bitmap.get();
        // Upload changed inputs now, so they are current when the batch is drawn.
        for (auto& in : snap.inputs)
            if (in.bitmap) textureFor(*in.bitmap);
        double W = bitmap && bitmap->get_width() > 0 ? bitmap->get_width() : 1;
        double H = bitmap && bitmap->get_height() > 0 ? bitmap->get_height() : 1;

        BlendMode b = effectiveBlend(blendOverride ? *blendOverride : blendMode);
        bool hasCT = colorTransform.hasColor();
        int floats = kStandardFloats + prog->customFloats;
        // The values of the uniforms and the inputs are set once per draw call, so quads can share
        // a batch just when batchesWith accepts the two snapshots and program, blend mode and
        // colour flag agree.
        if (!(kind == Kind::SHADER && program == prog && blend == b && hasColorTransform == hasCT &&
              snapshot->batchesWith(snap))) {
            flush();
            kind = Kind::SHADER;
            program = prog;
            snapshot = quads.snapshot;
            blend = b;
            hasColorTransform = hasCT;
            stride = floats;
        }

        const ColorTransform& ct = colorTransform;
        // Floats 4 to 12 of the vertex, in the order flush assigns: alpha, four multipliers, four
        // offsets. The alpha multiplier sits in the first place, so the fourth multiplier is 1.
        float standardColor[9] = {static_cast<float>(ct.alphaMultiplier),
                                  static_cast<float>(ct.redMultiplier),
                                  static_cast<float>(ct.greenMultiplier),
                                  static_cast<float>(ct.blueMultiplier),
                                  1.0f,
                                  static_cast<float>(ct.redOffset),
                                  static_cast<float>(ct.greenOffset),
                                  static_cast<float>(ct.blueOffset),
                                  static_cast<float>(ct.alphaOffset)};
        size_t rectCount = quads.rects.size() / 4;
        // Without indices each rectangle is drawn once, in order; with them the list may repeat,
        // reorder or leave out rectangles.
        size_t quadCount = quads.indices.empty() ? rectCount : quads.indices.size();
        size_t tstride = 0;
        // Six numbers per quad are a full matrix, two a plain shift. For 3 quads, 18 numbers mean
        // matrices, and 6 mean shifts. A quad past the end of the list gets the identity.
        if (!quads.transforms.empty()) tstride = quads.transforms.size() >= quadCount * 6 ? 6 : 2;
        const Matrix& world = matrix;
        attributeValues.clear();
        for (auto& pp : prog->params) {
            if (!pp.attribute) continue;
            const std::vector<double>& v = snap.values[pp.index];
            attributeValues.push_back({v.data(), v.size(), static_cast<size_t>(pp.components), pp.offset});
        }
        size_t drawn = 0;
        // Room for every quad at once; trimmed to what was written at the end.
        float* out = vertices.grow(quadCount * 4 * static_cast<size_t>(floats));
        indices.reserve(indices.size() + quadCount * 6);
        for (size_t q = 0; q < quadCount; ++q) {
            size_t ri = quads.indices.empty() ? q : static_cast<size_t>(quads.indices[q]);
            // A negative index becomes a huge number through the cast, so this one test catches
            // both ends of the range.
            if (ri >= rectCount) continue;
            double rx = quads.rects[ri * 4], ry = quads.rects[ri * 4 + 1];
            double rw = quads.rects[ri * 4 + 2], rh = quads.rects[ri * 4 + 3];
            Matrix m;
            if (tstride == 6 && q * 6 + 5 < quads.transforms.size()) {
                const double* t = &quads.transforms[q * 6];
                m = Matrix(t[0], t[1], t[2], t[3], t[4], t[5]);
            } else if (tstride == 2 && q * 2 + 1 < quads.transforms.size()) {
                m = Matrix(1, 0, 0, 1, quads.transforms[q * 2], quads.transforms[q * 2 + 1]);
            }
            // The quad's own transform acts first, then the object's matrix.
            m.concat(world);
            // The corners start at the local origin: the rectangle's x and y choose texels and do
            // not move the quad.
            const double cx[4] = {0, rw, rw, 0}, cy[4] = {0, 0, rh, rh};
            const double cu[4] = {rx / W, (rx + rw) / W, (rx + rw) / W, rx / W};
            const double cv[4] = {ry / H, ry / H, (ry + rh) / H, (ry + rh) / H};
            uint32_t base = vertexCount;
            for (int k = 0; k < 4; ++k) {
                // Counts quads actually drawn, not positions in the list, so a skipped quad uses
                // up no attribute values.
                size_t vertexNumber = drawn * 4 + k;
                float* o = out;
                out += floats;
                o[0] = static_cast<float>(m.a * cx[k] + m.c * cy[k] + m.tx);
                o[1] = static_cast<float>(m.b * cx[k] + m.d * cy[k] + m.ty);
                o[2] = static_cast<float>(cu[k]);
                o[3] = static_cast<float>(cv[k]);
                std::copy(standardColor, standardColor + 9, o + 4);
                for (const VertexValues& a : attributeValues) {
                    // A value per vertex, else the first one for every vertex (zeros past its end).
                    if (a.size >= (vertexNumber + 1) * a.components) {
                        const double* from = a.values + vertexNumber * a.components;
                        for (size_t c = 0; c < a.components; ++c) o[a.offset + c] = static_cast<float>(from[c]);
                    } else {
                        for (size_t c = 0; c < a.components; ++c)
                            o[a.offset + c] = c < a.size ? static_cast<float>(a.values[c]) : 0.0f;
                    }
                }
                ++vertexCount;
            }
            pushQuadIndices(base);
            ++drawn;
        }
        // Skipped quads leave unwritten room at the end, and the next draw must continue directly
        // behind the last written vertex for the indices to fit.
        vertices.truncate(static_cast<size_t>(out - vertices.data()));
    }

    void pushClip(const Rectangle& r) override {
        // Queued vertices belong to the old clip and must be drawn before the GL state changes.
        flush();
        const Matrix& m = matrix;
        Point c[4] = {m.transformPoint(Point(r.x, r.y)), m.transformPoint(Point(r.get_right(), r.y)),
                      m.transformPoint(Point(r.get_right(), r.get_bottom())),
                      m.transformPoint(Point(r.x, r.get_bottom()))};
        Clip clip;
        for (int i = 0; i < 4; ++i) clip.quad[i] = {c[i].x, c[i].y};
        clip.hadScissor = scissorOn;
        std::copy(scissor, scissor + 4, clip.scissor);
        // Without rotation or skew the clip is a pixel box, which the scissor test handles without
        // drawing. Anything else goes to the stencil, including a turn by 90 degrees, where b and
        // c are not zero. Mirrored objects are fine here, as the corners are sorted below.
        bool axisAligned = std::fabs(m.b) < 1e-9 && std::fabs(m.c) < 1e-9;
        clip.stencil = !axisAligned;
        if (axisAligned) {
            double x0 = std::min(c[0].x, c[2].x) * pixelScaleX, x1 = std::max(c[0].x, c[2].x) * pixelScaleX;
            double y0 = std::min(c[0].y, c[2].y) * pixelScaleY, y1 = std::max(c[0].y, c[2].y) * pixelScaleY;
            // Rounds by pixel centres, as GL does when it fills shapes, so a clip and a rectangle
            // with the same edges agree. With two pixels per unit, edges at 10.2 and 20.2 lie at
            // 20.4 and 40.4 and give the pixels 20 to 39.
            int px0 = edgeToPixel(x0), px1 = edgeToPixel(x1), py0 = edgeToPixel(y0), py1 = edgeToPixel(y1);
            // GL rows count from the bottom of the default framebuffer.
            int gy0 = flipY ? targetHeight - py1 : py0;
            GLint box[4] = {px0, gy0, std::max(0, px1 - px0), std::max(0, py1 - py0)};
            // The scissor test knows one box, so a nested clip is cut down to the part it shares
            // with the outer one. Without a shared part the size becomes 0 and nothing is drawn.
            if (scissorOn) {
                GLint ix0 = std::max(box[0], scissor[0]), iy0 = std::max(box[1], scissor[1]);
                GLint ix1 = std::min(box[0] + box[2], scissor[0] + scissor[2]);
                GLint iy1 = std::min(box[1] + box[3], scissor[1] + scissor[3]);
                box[0] = ix0;
                box[1] = iy0;
                box[2] = std::max(0, ix1 - ix0);
                box[3] = std::max(0, iy1 - iy0);
            }
            std::copy(box, box + 4, scissor);
            scissorOn = true;
            glEnable(GL_SCISSOR_TEST);
            glScissor(scissor[0], scissor[1], scissor[2], scissor[3]);
        } else {
            stencilQuad(clip.quad, GL_INCR);
            // Raised after the quad is drawn, because stencilQuad compares with the level in force
            // before this clip.
            ++stencilDepth;
        }
        clips.push_back(clip);
        // stencilQuad leaves the comparison at the old depth, so it is set again for the new one.
        // From here on the stencil is read and not written.
        if (stencilDepth > 0) {
            glEnable(GL_STENCIL_TEST);
            glStencilFunc(GL_EQUAL, stencilDepth, 0x7F);
            glStencilMask(0x00);
            glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        }
    }

    void popClip() override {
        // A pop without a push is ignored.
        if (clips.empty()) return;
        // What is still queued was drawn inside the clip and has to leave while the clip is in
        // force.
        flush();
        Clip clip = clips.back();
        clips.pop_back();
        if (clip.stencil) {
            // The order mirrors pushClip: the quad is lowered while stencilDepth still names the
            // level being removed, then the depth follows. Pixels that reached this level fall
            // back by one, and the others fail the test and stay.
            stencilQuad(clip.quad, GL_DECR);
            --stencilDepth;
        } else {
            // The scissor box is put back from the copy, since the intersection cannot be undone
            // by calculation.
            scissorOn = clip.hadScissor;
            std::copy(clip.scissor, clip.scissor + 4, scissor);
            if (scissorOn)
                glScissor(scissor[0], scissor[1], scissor[2], scissor[3]);
            else
                glDisable(GL_SCISSOR_TEST);
        }
        if (stencilDepth > 0) {
            glEnable(GL_STENCIL_TEST);
            glStencilFunc(GL_EQUAL, stencilDepth, 0x7F);
            glStencilMask(0x00);
        } else {
            glDisable(GL_STENCIL_TEST);
        }
    }

    // Adds or removes one clip level where the quad covers and the current level holds.
    void stencilQuad(const Vec2 (&quad)[4], GLenum op) {
        glEnable(GL_STENCIL_TEST);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        // Leaves out the top bit, so clip levels and the toggling of evenOddFill do not touch each
        // other.
        glStencilMask(0x7F);
        // Just pixels at the current level are changed, which makes nested clips intersect. Inside
        // a clip of level 1, an inner quad raises pixels from 1 to 2, while those still at 0
        // outside the outer clip stay there.
        glStencilFunc(GL_EQUAL, stencilDepth, 0x7F);
        glStencilOp(GL_KEEP, GL_KEEP, op);
        // The corners are already in stage coordinates, and at popClip the current matrix may be a
        // different one from the time of the push.
        Matrix saved = matrix;
        matrix = Matrix();
        kitBatch(nullptr, GL_NEAREST, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE, BlendMode::NORMAL);
        Tint t = tint();
        uint32_t base = vertexCount;
        for (auto& p : quad) pushKitVertex(p.x, p.y, 0, 0, t, false);
        pushQuadIndices(base);
        // Drawn right away, while the colour mask is off and the stencil is writable.
        flush();
        matrix = saved;
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glStencilMask(0x00);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    }

    // Ends a pass: draws what is left, undoes clips that were not popped, and opens the stencil
    // mask, without which a later stencil clear would have no effect.
    void finish() {
        flush();
        while (!clips.empty()) popClip();
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_STENCIL_TEST);
        glStencilMask(0xFF);
    }
};

GLRenderer::GLRenderer() : impl_(std::make_unique<Impl>()) {
    impl_->owner = this;
    GLint max = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max);
    maxTextureSize_ = max;
    // A new generation makes the textures and programs of earlier renderers count as foreign, so
    // they are made again on first use.
    impl_->generation = ++gGeneration;
    gCurrent = this;
    impl_->init();
}

GLRenderer::~GLRenderer() {
    impl_->shutdown();
    // Cleared after shutdown, and just when no newer renderer has taken over. From then on
    // textures and programs that outlive this renderer make no GL calls when they are destroyed.
    if (gCurrent == this) gCurrent = nullptr;
}

GLRenderer* GLRenderer::current() { return gCurrent; }

// Keeps the CPU from running more than about a frame ahead of the GPU: a fence is set behind the
// frame just sent, and the one behind the frame before it is waited for. The first call has
// nothing to wait for.
void GLRenderer::fenceFrame() {
    Impl& r = *impl_;
    GLsync previous = r.frameFence;
    r.frameFence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    if (!previous) return;
    // Flushed, so the wait ends; a GPU that never signals lets the program go on after 5 s.
    glClientWaitSync(previous, GL_SYNC_FLUSH_COMMANDS_BIT, GLuint64(5'000'000'000));
    glDeleteSync(previous);
}

void GLRenderer::renderStage(Stage& stage, int drawableWidth, int drawableHeight) {
    Impl& r = *impl_;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Flipped, because GL counts window rows from the bottom and the stage from the top. It must
    // come before glClear, which would otherwise obey a leftover scissor box or stencil mask.
    r.beginTarget(stage.get_stageWidth(), stage.get_stageHeight(), drawableWidth, drawableHeight, true);
    uint32_t c = stage.get_color();
    glClearColor(((c >> 16) & 0xFF) / 255.0f, ((c >> 8) & 0xFF) / 255.0f, (c & 0xFF) / 255.0f, 1.0f);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    r.renderObject(stage, Matrix(), ColorTransform(), BlendMode::NORMAL);
    r.finish();
    // The counters were set to zero by beginTarget, so they cover this frame alone; the total
    // keeps running across frames and bitmap renderings.
    lastDrawCalls_ = r.draws;
    lastUploads_ = r.uploads;
    totalDrawCalls_ += static_cast<uint64_t>(r.draws);
}

// Draws an object over the present pixels of a bitmap and reads the result back to the CPU. It
// shares the Impl with renderStage, and beginTarget starts the clip and batch state over, so it
// belongs between frames and not inside one. An empty or oversized target, or a framebuffer GL
// does not accept, leaves the bitmap's pixels unchanged.
void GLRenderer::renderToBitmap(DisplayObject& source, BitmapData& target, const Matrix& matrix,
                                const ColorTransform* colorTransform, std::optional<BlendMode> blendMode,
                                const Rectangle* clipRect, bool smoothing) {
    (void)smoothing;
    int w = target.get_width(), h = target.get_height();
    if (w <= 0 || h <= 0 || w > maxTextureSize_ || h > maxTextureSize_) return;
    Impl& r = *impl_;
    // The caller's framebuffer and viewport are noted here and put back at the end.
    GLint previousFbo = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFbo);
    GLint previousViewport[4];
    glGetIntegerv(GL_VIEWPORT, previousViewport);

    // The target's current pixels become the texture drawn into.
    GLTexture* colour = r.textureFor(target);
    if (!colour) return;
    GLuint stencil = 0;
    glGenRenderbuffers(1, &stencil);
    glBindRenderbuffer(GL_RENDERBUFFER, stencil);
    // Stencil clips and evenOddFill need a stencil buffer of the target's size. It lives for this
    // call, while the framebuffer object is kept for the next.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    if (!r.fbo) glGenFramebuffers(1, &r.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, r.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour->id, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, stencil);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        glBindFramebuffer(GL_FRAMEBUFFER, previousFbo);
        glDeleteRenderbuffers(1, &stencil);
        return;
    }
    // Not flipped: row 0 of a texture is the bitmap's top row, so the rows read back below are
    // already in order. One unit is one pixel here.
    r.beginTarget(w, h, w, h, false);
    glClearStencil(0);
    // Colour is not cleared, as the drawing goes on top of what the bitmap holds.
    glClear(GL_STENCIL_BUFFER_BIT);
    if (clipRect) {
        // The clip rectangle is in the target's pixels, so it must not pass through a matrix left
        // from earlier drawing. finish pops this clip.
        r.matrix = Matrix();
        r.pushClip(*clipRect);
    }
    r.renderObject(source, matrix, colorTransform ? *colorTransform : ColorTransform(),
                   blendMode ? *blendMode : BlendMode::NORMAL, true);
    r.finish();

    // Back to CPU pixels: straight alpha, rows from the top.
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    uint32_t* px = target.mutablePixels();
    bool opaque = !target.get_transparent();
    for (size_t i = 0, n = static_cast<size_t>(w) * h; i < n; ++i) {
        const uint8_t* p = &rgba[i * 4];
        uint32_t a = p[3];
        uint32_t cr = p[0], cg = p[1], cb = p[2];
        // Divides by alpha with rounding. Premultiplied 64 at alpha 128 becomes (64 * 255 + 64) /
        // 128 = 128. The limit of 255 matters when blending has left a colour larger than its
        // alpha, which no straight colour can express. Fully opaque pixels need no change, and
        // clear ones become zero.
        if (a > 0 && a < 255) {
            cr = std::min(255u, (cr * 255 + a / 2) / a);
            cg = std::min(255u, (cg * 255 + a / 2) / a);
            cb = std::min(255u, (cb * 255 + a / 2) / a);
        } else if (a == 0) {
            cr = cg = cb = 0;
        }
        if (opaque) a = 255;
        px[i] = (a << 24) | (cr << 16) | (cg << 8) | cb;
    }
    target.markChanged();
    // The texture holds what the pixels now say (premultiplied), so no upload is needed.
    colour->version = target.version();
    if (opaque) colour->version = 0;  // alpha was forced on the CPU side only

    glBindFramebuffer(GL_FRAMEBUFFER, previousFbo);
    glDeleteRenderbuffers(1, &stencil);
    glViewport(previousViewport[0], previousViewport[1], previousViewport[2], previousViewport[3]);
    totalDrawCalls_ += static_cast<uint64_t>(r.draws);
}

// Copies a part of the window's back buffer into a new bitmap, with x and y counted from the top
// left. It has to run before the buffers are swapped, as the back buffer's contents are not
// defined afterwards. The window's framebuffer stays bound.
std::shared_ptr<BitmapData> GLRenderer::readPixels(int x, int y, int w, int h, int fbHeight) const {
    auto out = std::make_shared<BitmapData>(w, h, true, 0);
    if (w <= 0 || h <= 0) return out;
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL wants the lower edge counted from the bottom: with 600 rows, the top 100 start at 600 - 0
    // - 100 = 500.
    glReadPixels(x, fbHeight - y - h, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    uint32_t* px = out->mutablePixels();
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) {
            // The first row read is the lowest one, so the rows are turned over while copying.
            const uint8_t* p = &rgba[(static_cast<size_t>(h - 1 - row) * w + col) * 4];
            px[row * w + col] =
                (uint32_t(p[3]) << 24) | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
        }
    out->markChanged();
    return out;
}

}  // namespace displaykit
