/*
 * Collects meshes and quads into shared vertex, index and texture lists and draws them as one
 * triangle call. addTriangles appends a checked mesh, while addQuad writes at the position
 * counters. The counters must therefore match the list sizes after each addition, and reset clears
 * both together. Indices arrive relative to their own mesh and are shifted by the number of
 * vertices already in the batch. Colours are packed and kept in step with the vertices only while
 * the batch is coloured.
 */
#include "PixDrawTrianglesItem.h"

#include <algorithm>
#include <cmath>

#include "PixCamera.h"
#include "PixFrame.h"
#include "PixG.h"
#include "PixGraphic.h"
#include "PixMatrix.h"
#include "PixPoint.h"
#include "PixRect.h"
#include "PixStartup.h"
#include "displaykit/geom/ColorTransform.h"
#include "displaykit/graphics/Graphics.h"
#include "displaykit/display/Sprite.h"

std::shared_ptr<PixPoint> PixDrawTrianglesItem::point;
std::shared_ptr<PixRect> PixDrawTrianglesItem::rect;

namespace {

// addTriangles dereferences these two objects when its optional arguments are missing, so this has
// to run before such a call.
void initTriangleStatics() {
    PixDrawTrianglesItem::point = PixPoint::get();
    PixDrawTrianglesItem::rect = PixRect::get();
}
void dropTriangleStatics() {
    PixDrawTrianglesItem::point = nullptr;
    PixDrawTrianglesItem::rect = nullptr;
}

// Writes count values of source at position pos of target, growing it as needed.
template <class T>
void writeAt(std::vector<T>& target, int pos, const T* source, size_t count) {
    // Existing values in the range are overwritten. A position past the end would leave a gap of
    // zeros, so callers pass the current end of the list.
    if (target.size() < pos + count) target.resize(pos + count);
    std::copy(source, source + count, target.begin() + pos);
}

int colorChannel(double multiplier) {
    // Adding 0.5 before the floor rounds to the nearest step: 0.5 gives 128. Multipliers above 1
    // are held at 255 and negative ones at 0, so a channel cannot spill into its neighbour when
    // packed.
    return std::clamp(static_cast<int>(std::floor(multiplier * 255 + 0.5)), 0, 255);
}

}  // namespace

PIX_STARTUP(PixStartup::GRAPHICS, 20, "PixDrawTrianglesItem", initTriangleStatics, dropTriangleStatics)

PixDrawTrianglesItem::PixDrawTrianglesItem() : bounds(PixRect::get()) { type = PixDrawItemType::TRIANGLES; }

PixDrawTrianglesItem::~PixDrawTrianglesItem() = default;

int PixDrawTrianglesItem::get_numVertices() const { return static_cast<int>(vertices.size() / 2); }

int PixDrawTrianglesItem::get_numTriangles() const { return static_cast<int>(indices.size() / 3); }

std::shared_ptr<PixRect> PixDrawTrianglesItem::inflateBounds(const std::shared_ptr<PixRect>& bounds, double x,
                                                             double y) {
    // The width grows before x moves, which keeps the right edge in place: x 10 with width 5 and a
    // new point at 4 gives x 4 and width 11, still ending at 15. The given rectangle itself is
    // changed.
    if (x < bounds->x) {
        bounds->width += bounds->x - x;
        bounds->x = x;
    }
    if (y < bounds->y) {
        bounds->height += bounds->y - y;
        bounds->y = y;
    }
    if (x > bounds->x + bounds->width) bounds->width = x - bounds->x;
    if (y > bounds->y + bounds->height) bounds->height = y - bounds->y;
    return bounds;
}

void PixDrawTrianglesItem::addTriangles(const std::vector<double>& givenVertices,
                                        const std::vector<int>& givenIndices,
                                        const std::vector<double>& givenUvtData,
                                        const std::vector<int>* givenColors,
                                        std::shared_ptr<PixPoint> position,
                                        std::shared_ptr<PixRect> cameraBounds) {
    // The scratch objects are shared by all batches, so their values are set again each time they
    // stand in for an argument.
    if (!position) {
        point->set(0, 0);
        position = point;
    }
    if (!cameraBounds) {
        rect->set(0, 0, PixG::width, PixG::height);
        cameraBounds = rect;
    }

    const size_t n = givenVertices.size();
    const size_t vertexCount = n / 2;
    // Everything is checked before the first append, so a refused mesh leaves the lists as they
    // were. Colours matter only in a coloured batch; elsewhere they are ignored.
    bool wellFormed = n % 2 == 0 && givenUvtData.size() == n && givenIndices.size() % 3 == 0 &&
                      (!colored || (givenColors && givenColors->size() >= vertexCount));
    for (size_t i = 0; wellFormed && i < givenIndices.size(); ++i)
        wellFormed = givenIndices[i] >= 0 && static_cast<size_t>(givenIndices[i]) < vertexCount;

    if (wellFormed && n > 0) {
        const size_t prevVertices = vertices.size();
        // Taken before the new vertices go in. With 4 vertices already present, the mesh's index 2
        // becomes 6.
        const int baseVertex = get_numVertices();
        for (size_t i = 0; i < n; i += 2) {
            const double vx = givenVertices[i] + position->x;
            const double vy = givenVertices[i + 1] + position->y;
            vertices.push_back(vx);
            vertices.push_back(vy);
            // The first vertex starts the box afresh. Growing the previous request's box instead
            // would make a distant mesh count as visible.
            if (i == 0)
                bounds->set(vx, vy, 0, 0);
            else
                inflateBounds(bounds, vx, vy);
        }
        const auto& b = *bounds;
        const auto& c = *cameraBounds;
        // The comparisons are strict, so a box that merely touches the camera's edge is dropped.
        const bool visible =
            c.x < b.x + b.width && b.x < c.x + c.width && c.y < b.y + b.height && b.y < c.y + c.height;
        if (!visible) {
            // The vertices were appended while the box was measured, so cutting the list back to
            // its old length undoes the request; the other lists have not been touched yet.
            vertices.resize(prevVertices);
        } else {
            uvtData.insert(uvtData.end(), givenUvtData.begin(), givenUvtData.end());
            for (int index : givenIndices) indices.push_back(index + baseVertex);
            if (colored) {
                // Only one colour per vertex is copied; surplus entries are left out.
                writeAt(colors, colorsPosition, givenColors->data(), vertexCount);
                colorsPosition += static_cast<int>(vertexCount);
            }
            // This counts floats, not vertices, and moves on so that a later addQuad writes after
            // this mesh rather than over it.
            verticesPosition += static_cast<int>(n);
            indicesPosition += static_cast<int>(givenIndices.size());
        }
    }
    // Reached for accepted, hidden, empty and malformed requests alike, so weak arguments go back
    // to their pools in each case.
    position->putWeak();
    cameraBounds->putWeak();
}

// Unlike addTriangles, this makes no bounds test, so the quad is added wherever it lies.
void PixDrawTrianglesItem::addQuad(const std::shared_ptr<PixFrame>& frame, const PixMatrix& matrix,
                                   const displaykit::ColorTransform* transform) {
    const int baseVertex = get_numVertices();
    const auto& r = *frame->frame;
    // The corners run clockwise from the top left, and the texture coordinates below must keep the
    // same order to match them.
    const double corners[4][2] = {{0, 0}, {r.width, 0}, {r.width, r.height}, {0, r.height}};
    double quad[8];
    auto p = PixPoint::get();
    for (int i = 0; i < 4; ++i) {
        p->set(corners[i][0], corners[i][1]);
        // Transforming each corner separately lets the quad be rotated or skewed, and the single
        // pooled point is refilled for each one.
        p->transform(matrix);
        quad[2 * i] = p->x;
        quad[2 * i + 1] = p->y;
    }
    p->put();
    writeAt(vertices, verticesPosition, quad, 8);

    const auto& uv = *frame->uv;
    // The uv rectangle's width and height are used as the right and bottom coordinates, not as
    // sizes, so x and y are not added to them.
    const double uvs[8] = {uv.x, uv.y, uv.width, uv.y, uv.width, uv.height, uv.x, uv.height};
    writeAt(uvtData, verticesPosition, uvs, 8);

    // Two triangles share the diagonal from the third corner to the first: with 4 vertices already
    // in the batch they are 4, 5, 6 and 6, 7, 4.
    const int quadIndices[6] = {baseVertex,     baseVertex + 1, baseVertex + 2,
                                baseVertex + 2, baseVertex + 3, baseVertex};
    writeAt(indices, indicesPosition, quadIndices, 6);

    if (colored) {
        const double red = transform ? transform->redMultiplier : 1;
        const double green = transform ? transform->greenMultiplier : 1;
        const double blue = transform ? transform->blueMultiplier : 1;
        const double alpha = transform ? transform->alphaMultiplier : 1;
        // Alpha and red of 1 with green and blue of 0.5 pack to 0xFFFF8080. Only multipliers are
        // kept; offsets have no place in this form.
        const uint32_t argb = static_cast<uint32_t>(colorChannel(alpha)) << 24 | colorChannel(red) << 16 |
                              colorChannel(green) << 8 | colorChannel(blue);
        const int color = static_cast<int>(argb);
        const int quadColors[4] = {color, color, color, color};
        writeAt(colors, colorsPosition, quadColors, 4);
        colorsPosition += 4;
    }
    verticesPosition += 8;
    indicesPosition += 6;
}

void PixDrawTrianglesItem::render(const std::shared_ptr<PixCamera>& camera) {
    // Outside tile rendering, or without a whole triangle, nothing is drawn and the draw count
    // stays the same.
    if (!PixG::renderTile || get_numTriangles() <= 0) return;
    auto& g = camera->canvas->get_graphics();
    g.beginBitmapFill(graphics ? graphics->bitmap : nullptr, nullptr, true,
                      camera->antialiasing || antialiasing);
    g.drawTriangles(vertices, indices, uvtData, displaykit::TriangleCulling::NONE);
    g.endFill();
    PixDrawBaseItem::render(camera);
}

void PixDrawTrianglesItem::reset() {
    PixDrawBaseItem::reset();
    vertices.clear();
    indices.clear();
    uvtData.clear();
    colors.clear();
    // The counters go back to zero with the lists; otherwise the next addQuad would write past the
    // start and leave zero-filled vertices before it.
    verticesPosition = indicesPosition = colorsPosition = 0;
}

void PixDrawTrianglesItem::dispose() {
    PixDrawBaseItem::dispose();
    vertices = {};
    indices = {};
    uvtData = {};
    colors = {};
    // The box is made only in the constructor and addTriangles dereferences it, so a disposed
    // batch must not be given meshes again.
    bounds = nullptr;
}
