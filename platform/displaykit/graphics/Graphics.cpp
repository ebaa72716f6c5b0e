/*
 * Records drawing calls as command objects and plays them back in order onto a target. Calls that
 * add geometry widen the local bounds while recording, so asking for the bounds needs no replay.
 * The shader fill recorded last is remembered, because drawQuads copies its state at that moment
 * and not at replay. Each replay starts a fresh GraphicsReplay, which gathers paths until a later
 * command or the end flushes them. Clearing salvages the quads' lists and shader snapshots before
 * the commands holding them are destroyed.
 */
#include "displaykit/graphics/Graphics.h"

#include <algorithm>

#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/graphics/GraphicsReplay.h"
#include "displaykit/graphics/GraphicsTarget.h"
#include "displaykit/render/Shader.h"

namespace displaykit {

namespace {

class BeginFillCommand : public GraphicsCommand {
public:
    explicit BeginFillCommand(FillStyle s) : style_(std::move(s)) {}
    void replay(GraphicsReplay& r) const override { r.beginFill(style_); }

private:
    FillStyle style_;
};

class EndFillCommand : public GraphicsCommand {
public:
    void replay(GraphicsReplay& r) const override { r.endFill(); }
};

class MoveToCommand : public GraphicsCommand {
public:
    MoveToCommand(double x, double y) : x_(x), y_(y) {}
    void replay(GraphicsReplay& r) const override { r.moveTo(x_, y_); }

private:
    double x_, y_;
};

class LineToCommand : public GraphicsCommand {
public:
    LineToCommand(double x, double y) : x_(x), y_(y) {}
    void replay(GraphicsReplay& r) const override { r.lineTo(x_, y_); }

private:
    double x_, y_;
};

class DrawRectCommand : public GraphicsCommand {
public:
    DrawRectCommand(double x, double y, double w, double h) : x_(x), y_(y), w_(w), h_(h) {}
    void replay(GraphicsReplay& r) const override {
        // Four corners in order with no repeat: addContour closes the outline itself and leaves
        // the pen at (x, y), the same point drawRect keeps while recording.
        r.addContour({Point(x_, y_), Point(x_ + w_, y_), Point(x_ + w_, y_ + h_), Point(x_, y_ + h_)});
    }

private:
    double x_, y_, w_, h_;
};

class DrawTrianglesCommand : public GraphicsCommand {
public:
    explicit DrawTrianglesCommand(TriangleMesh mesh) : mesh_(std::move(mesh)) {}
    void replay(GraphicsReplay& r) const override {
        // Triangles end the path gathered so far, as a fill change would.
        r.flush();
        // The flush leaves the fill in place, so the triangles use it and a later path can too.
        // Without an active fill nothing is sent.
        if (r.fill.active()) r.target.fillTriangles(mesh_, r.fill, r.blendOverride);
    }

private:
    TriangleMesh mesh_;
};

class DrawQuadsCommand : public GraphicsCommand {
public:
    explicit DrawQuadsCommand(ShaderQuads quads) : quads_(std::move(quads)) {}
    void replay(GraphicsReplay& r) const override {
        // Sends the earlier path first, so that the quads lie over it. The fill is not checked
        // here, because drawQuads records nothing without a shader.
        r.flush();
        r.target.drawShaderQuads(quads_, r.blendOverride);
    }
    ShaderQuads& quads() { return quads_; }

private:
    ShaderQuads quads_;
};

// Spare lists kept for the next recording, at most this many.
constexpr size_t kSpareLists = 64;

class OverrideBlendModeCommand : public GraphicsCommand {
public:
    explicit OverrideBlendModeCommand(std::optional<BlendMode> m) : mode_(m) {}
    void replay(GraphicsReplay& r) const override {
        // Must come before the assignment: flush draws with the override then in force, so the
        // path gathered so far keeps the old mode.
        r.flush();
        r.blendOverride = mode_;
    }

private:
    std::optional<BlendMode> mode_;
};

}  // namespace

Graphics::Graphics() = default;
Graphics::~Graphics() = default;

// Not inline: the shapes in GraphicsShapes.cpp widen the bounds through it too.
void Graphics::includePoint(double x, double y) {
    // The first point sets both ends; taking the minimum against the initial zeros would pull the
    // origin into the bounds.
    if (!hasBounds_) {
        minX_ = maxX_ = x;
        minY_ = maxY_ = y;
        hasBounds_ = true;
        return;
    }
    minX_ = std::min(minX_, x);
    minY_ = std::min(minY_, y);
    maxX_ = std::max(maxX_, x);
    maxY_ = std::max(maxY_, y);
}

void Graphics::clear() {
    // The quads' lists and shader values go back for the next recording, so
    // that drawing the same quads every frame allocates nothing.
    for (auto& c : commands_) {
        auto* draw = dynamic_cast<DrawQuadsCommand*>(c.get());
        if (!draw) continue;
        ShaderQuads& quads = draw->quads();
        for (std::vector<double>* list : {&quads.rects, &quads.transforms}) {
            // Lists without storage would save no allocation, and once the pool is full the rest
            // are freed with their commands.
            if (list->capacity() == 0 || spareLists_.size() >= kSpareLists) continue;
            list->clear();
            spareLists_.push_back(std::move(*list));
        }
        if (quads.snapshot && quads.snapshot->shader) {
            // This reference keeps the shader alive through the call, since the snapshot being
            // moved away may hold the last one.
            std::shared_ptr<Shader> shader = quads.snapshot->shader;
            shader->recycle(std::move(quads.snapshot));
        }
    }
    commands_.clear();
    hasBounds_ = false;
    minX_ = minY_ = maxX_ = maxY_ = 0;
    currentShader_.reset();
    penX_ = penY_ = 0;
    ++version_;
}

void Graphics::addCommand(std::unique_ptr<GraphicsCommand> command) {
    commands_.push_back(std::move(command));
    ++version_;
}

void Graphics::beginFill(uint32_t color, double alpha) {
    FillStyle s;
    s.kind = FillStyle::Kind::SOLID;
    s.color = color & 0xFFFFFF;
    s.alpha = std::clamp(alpha, 0.0, 1.0);
    // A solid fill replaces the shader fill, so a following drawQuads records nothing.
    currentShader_.reset();
    addCommand(std::make_unique<BeginFillCommand>(std::move(s)));
}

void Graphics::beginBitmapFill(std::shared_ptr<BitmapData> bitmap, const Matrix* matrix, bool repeat,
                               bool smooth) {
    FillStyle s;
    // A null bitmap is still recorded, as a NONE fill, so that replay ends the fill before it.
    s.kind = bitmap ? FillStyle::Kind::BITMAP : FillStyle::Kind::NONE;
    s.bitmap = std::move(bitmap);
    if (matrix) s.matrix = *matrix;
    s.repeat = repeat;
    s.smooth = smooth;
    currentShader_.reset();
    addCommand(std::make_unique<BeginFillCommand>(std::move(s)));
}

void Graphics::beginShaderFill(std::shared_ptr<Shader> shader, const Matrix* matrix) {
    FillStyle s;
    s.kind = shader ? FillStyle::Kind::SHADER : FillStyle::Kind::NONE;
    s.shader = shader;
    if (matrix) s.matrix = *matrix;
    // Kept for drawQuads, which takes its snapshot and fill matrix from here; a null shader turns
    // drawQuads off.
    currentShader_ = std::move(shader);
    currentShaderMatrix_ = s.matrix;
    addCommand(std::make_unique<BeginFillCommand>(std::move(s)));
}

void Graphics::endFill() {
    currentShader_.reset();
    addCommand(std::make_unique<EndFillCommand>());
}

void Graphics::moveTo(double x, double y) {
    penX_ = x;
    penY_ = y;
    addCommand(std::make_unique<MoveToCommand>(x, y));
}

void Graphics::lineTo(double x, double y) {
    // moveTo leaves the bounds alone, so a start point counts only once a line leaves it.
    includePoint(penX_, penY_);
    includePoint(x, y);
    penX_ = x;
    penY_ = y;
    addCommand(std::make_unique<LineToCommand>(x, y));
}

void Graphics::drawRect(double x, double y, double width, double height) {
    includeBounds(Rectangle(x, y, width, height));
    penX_ = x;
    penY_ = y;
    addCommand(std::make_unique<DrawRectCommand>(x, y, width, height));
}

void Graphics::drawTriangles(const std::vector<double>& vertices, const std::vector<int>& indices,
                             const std::vector<double>& uvtData, TriangleCulling culling) {
    if (vertices.size() < 6) return;
    for (size_t i = 0; i + 1 < vertices.size(); i += 2) includePoint(vertices[i], vertices[i + 1]);
    TriangleMesh mesh{vertices, indices, uvtData, culling};
    addCommand(std::make_unique<DrawTrianglesCommand>(std::move(mesh)));
}

void Graphics::drawQuads(const std::vector<double>& rects, const std::vector<int>& indices,
                         const std::vector<double>& transforms) {
    if (!currentShader_ || rects.size() < 4) return;
    size_t rectCount = rects.size() / 4;
    size_t quadCount = indices.empty() ? rectCount : indices.size();
    size_t stride = 0;
    // Six numbers per quad if there are enough for all of them, otherwise two. With 3 quads, 18
    // numbers give a stride of 6, while 12 give 2 and are read as tx, ty pairs. A quad past the
    // end of the list keeps the identity here.
    if (!transforms.empty()) stride = transforms.size() >= quadCount * 6 ? 6 : 2;
    for (size_t q = 0; q < quadCount; ++q) {
        // A negative index turns into a huge unsigned value, so the range check below leaves it
        // out of the bounds too.
        size_t ri = indices.empty() ? q : static_cast<size_t>(indices[q]);
        if (ri >= rectCount) continue;
        // Only the size matters here, as the rect's x and y locate it in the bitmap. A 16 by 16
        // rect moved by (10, 5) covers (10, 5) to (26, 21). Four corners are added because a
        // rotation can make any of them the extreme.
        const double w = rects[ri * 4 + 2], h = rects[ri * 4 + 3];
        double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
        if (stride == 6 && q * 6 + 5 < transforms.size()) {
            const double* t = &transforms[q * 6];
            a = t[0], b = t[1], c = t[2], d = t[3], tx = t[4], ty = t[5];
        } else if (stride == 2 && q * 2 + 1 < transforms.size()) {
            tx = transforms[q * 2], ty = transforms[q * 2 + 1];
        }
        // Matrix::transformPoint's arithmetic: x' = a x + c y + tx, y' = b x + d y + ty.
        includePoint(a * 0 + c * 0 + tx, b * 0 + d * 0 + ty);
        includePoint(a * w + c * 0 + tx, b * w + d * 0 + ty);
        includePoint(a * w + c * h + tx, b * w + d * h + ty);
        includePoint(a * 0 + c * h + tx, b * 0 + d * h + ty);
    }
    ShaderQuads quads;
    quads.snapshot = currentShader_->snapshot();
    auto copied = [this](const std::vector<double>& from) {
        std::vector<double> list;
        // An empty source does not use up a spare list. The assign below writes into the kept
        // storage and allocates only when the list outgrows it.
        if (!from.empty() && !spareLists_.empty()) {
            list = std::move(spareLists_.back());
            spareLists_.pop_back();
        }
        list.assign(from.begin(), from.end());
        return list;
    };
    quads.rects = copied(rects);
    quads.indices = indices;
    quads.transforms = copied(transforms);
    quads.fillMatrix = currentShaderMatrix_;
    addCommand(std::make_unique<DrawQuadsCommand>(std::move(quads)));
}

void Graphics::overrideBlendMode(std::optional<BlendMode> blendMode) {
    addCommand(std::make_unique<OverrideBlendModeCommand>(blendMode));
}

void Graphics::replay(GraphicsTarget& target) const {
    GraphicsReplay state(target);
    for (auto& c : commands_) c->replay(state);
    state.finish();
}

Rectangle Graphics::bounds() const {
    if (!hasBounds_) return Rectangle();
    return Rectangle(minX_, minY_, maxX_ - minX_, maxY_ - minY_);
}

void Graphics::includeBounds(const Rectangle& r) {
    // Two opposite corners are enough, and a negative width or height still gives ordered bounds,
    // as includePoint takes minima and maxima.
    includePoint(r.x, r.y);
    includePoint(r.x + r.width, r.y + r.height);
}

}  // namespace displaykit
