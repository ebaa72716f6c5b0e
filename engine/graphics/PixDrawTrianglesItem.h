// The triangle batch of a camera's draw stack in tile rendering: the meshes
// handed to the camera's drawTriangles that share a graphic and drawing
// settings, gathered into one vertex, index and texture-coordinate list and
// drawn as one bitmap-filled triangle call. A request is taken or dropped
// whole: one whose bounding box misses the camera's bounds adds nothing, and so
// does a malformed one (an odd number of vertex floats, texture coordinates
// that are not two per vertex, an index count that is not a multiple of three
// or an index outside the request's vertices, or, in a coloured batch, fewer
// colours than vertices).
#pragma once
#include <memory>
#include <vector>

#include "PixDrawBaseItem.h"

class PixPoint;
class PixRect;

class PixDrawTrianglesItem : public PixDrawBaseItem {
public:
    // Scratch defaults of addTriangles: no offset, and the game area as camera bounds.
    static std::shared_ptr<PixPoint> point;
    static std::shared_ptr<PixRect> rect;

    // x, y pairs in the camera canvas's coordinates.
    std::vector<double> vertices;
    // Three vertex numbers per triangle, counting the batch's vertices from 0.
    std::vector<int> indices;
    // u, v pairs, one per vertex, as fractions of the bitmap's size.
    std::vector<double> uvtData;
    // One ARGB colour per vertex, gathered only while the batch is coloured (never drawn).
    std::vector<int> colors;
    int verticesPosition = 0;
    int indicesPosition = 0;
    int colorsPosition = 0;
    // Bounding box of the request being added.
    std::shared_ptr<PixRect> bounds;

    PixDrawTrianglesItem();
    ~PixDrawTrianglesItem() override;

    void reset() override;
    void dispose() override;
    void render(const std::shared_ptr<PixCamera>& camera) override;
    void addQuad(const std::shared_ptr<PixFrame>& frame, const PixMatrix& matrix,
                 const displaykit::ColorTransform* transform = nullptr) override;
    int get_numVertices() const override;
    int get_numTriangles() const override;

    // Appends one mesh shifted by position (none: no shift), unless its bounding
    // box misses cameraBounds (none: the game area) or the request is malformed.
    // Weak position and bounds objects go back to their pools.
    void addTriangles(const std::vector<double>& vertices, const std::vector<int>& indices,
                      const std::vector<double>& uvtData, const std::vector<int>* colors = nullptr,
                      std::shared_ptr<PixPoint> position = nullptr,
                      std::shared_ptr<PixRect> cameraBounds = nullptr);

    // Grows bounds to contain (x, y); returns bounds.
    static std::shared_ptr<PixRect> inflateBounds(const std::shared_ptr<PixRect>& bounds, double x, double y);
};
