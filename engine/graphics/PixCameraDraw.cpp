// The camera's rendering: the draw stack with its batching rule, the drawing
// entry points sprites and other drawables use, fills, the blit-mode buffer
// and the placement of the display tree.
#include <cmath>

#include "BitmapFrontEnd.h"
#include "PixCamera.h"
#include "PixDrawQuadsItem.h"
#include "PixDrawTrianglesItem.h"
#include "PixFrame.h"
#include "PixG.h"
#include "PixGraphic.h"
#include "PixMatrix.h"
#include "PixNumber.h"
#include "PixPoint.h"
#include "PixRect.h"
#include "PixSprite.h"
#include "displaykit/bitmap/Bitmap.h"
#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/geom/ColorTransform.h"
#include "displaykit/graphics/Graphics.h"
#include "displaykit/geom/Point.h"
#include "displaykit/geom/Rectangle.h"
#include "displaykit/display/Sprite.h"

namespace {

// The tests of PixColorTransformUtil, here where every sprite's quad asks them.
bool hasRGBMultipliers(const displaykit::ColorTransform& t) {
    // alphaMultiplier is left out on purpose of the test: a sprite that only fades, with alpha
    // multiplier 0.5 and red, green and blue at 1, does not count as coloured and can share a
    // batch with untinted quads.
    return t.redMultiplier != 1 || t.greenMultiplier != 1 || t.blueMultiplier != 1;
}
bool hasRGBAOffsets(const displaykit::ColorTransform& t) {
    // Unlike the multipliers, alpha counts here, so an alpha offset alone sets the batch's
    // hasColorOffsets flag.
    return t.redOffset != 0 || t.greenOffset != 0 || t.blueOffset != 0 || t.alphaOffset != 0;
}

}  // namespace

// --- Draw stack

std::shared_ptr<PixDrawQuadsItem> PixCamera::startQuadBatch(
    const std::shared_ptr<PixGraphic>& graphic, bool colored, bool hasColorOffsets, Blend blend, bool smooth,
    const std::shared_ptr<PixGraphicsShader>& shader) {
    const int blending = PixDrawBaseItem::blendToInt(blend);
    // Only the newest batch may be joined. Adding to an older one with equal state would draw the
    // new quad beneath whatever was started in between. When the current item is a quad batch it
    // is also _headTiles, because both are set together below.
    if (_currentDrawItem && _currentDrawItem->type == PixDrawItemType::TILES && _headTiles &&
        _headTiles->graphics == graphic && _headTiles->colored == colored &&
        _headTiles->hasColorOffsets == hasColorOffsets && _headTiles->blending == blending &&
        _headTiles->blend == blend && _headTiles->antialiasing == smooth && _headTiles->shader == shader)
        return _headTiles;

    std::shared_ptr<PixDrawQuadsItem> item;
    if (_storageTilesHead) {
        item = _storageTilesHead;
        // Take the link before reset(), so that the rest of the free list is not lost if reset()
        // clears it.
        std::shared_ptr<PixDrawBaseItem> nextFree = item->nextTyped;
        item->reset();
        _storageTilesHead = std::static_pointer_cast<PixDrawQuadsItem>(nextFree);
    } else {
        item = std::make_shared<PixDrawQuadsItem>();
    }
    item->graphics = graphic;
    item->colored = colored;
    item->antialiasing = smooth;
    item->hasColorOffsets = hasColorOffsets;
    item->blending = blending;
    item->blend = blend;
    item->shader = shader;

    // Each batch sits in two lists. nextTyped runs from newest to oldest within one type and
    // serves recycling; next runs from oldest to newest across both types and gives the drawing
    // order. After quads A, triangles B and quads C, next reads A, B, C while _headTiles reads C,
    // A.
    item->nextTyped = _headTiles;
    _headTiles = item;
    if (!_headOfDrawStack) _headOfDrawStack = item;
    if (_currentDrawItem) _currentDrawItem->next = item;
    _currentDrawItem = item;
    return item;
}

// A quick form of the test in startQuadBatch, run for every quad in tile mode. A miss here costs
// only the full test, but a condition dropped here would put quads into a batch with the wrong
// state, so a new state field has to be added in both places.
PixDrawQuadsItem& PixCamera::quadBatchFor(const PixFrame& frame, bool colored, bool hasColorOffsets, Blend blend,
                                          bool smooth, const std::shared_ptr<PixGraphicsShader>& shader) {
    // owner_before in both directions compares control blocks without locking the frame's parent.
    // The null check on head->graphics matters because an empty parent and an empty graphic also
    // count as the same owner.
    PixDrawQuadsItem* head = _headTiles.get();
    // The same owner as the batch's graphic, which the batch holds: the frame's graphic itself.
    if (_currentDrawItem && _currentDrawItem->type == PixDrawItemType::TILES && head && head->graphics &&
        !head->graphics.owner_before(frame.parent) && !frame.parent.owner_before(head->graphics) &&
        head->colored == colored && head->hasColorOffsets == hasColorOffsets &&
        head->blending == PixDrawBaseItem::blendToInt(blend) && head->blend == blend &&
        head->antialiasing == smooth && head->shader == shader)
        return *head;
    // The returned pointer is a temporary, yet the reference stays valid because _headTiles still
    // owns the batch.
    return *startQuadBatch(frame.get_parent(), colored, hasColorOffsets, blend, smooth, shader);
}

std::shared_ptr<PixDrawTrianglesItem> PixCamera::startTrianglesBatch(
    const std::shared_ptr<PixGraphic>& graphic, bool smoothing, bool isColored, Blend blend) {
    const int blending = PixDrawBaseItem::blendToInt(blend);
    // The same rule as for quads: only the newest item can be joined, so a quad batch started in
    // between forces a new triangle batch and keeps the drawing order.
    if (_currentDrawItem && _currentDrawItem->type == PixDrawItemType::TRIANGLES && _headTriangles &&
        _headTriangles->graphics == graphic && _headTriangles->antialiasing == smoothing &&
        _headTriangles->colored == isColored && _headTriangles->blending == blending)
        return _headTriangles;
    return getNewDrawTrianglesItem(graphic, smoothing, isColored, blend);
}

// Starts a batch even when the current one would match, which lets a caller force a separate one.
// It links the batch exactly as startQuadBatch does.
std::shared_ptr<PixDrawTrianglesItem> PixCamera::getNewDrawTrianglesItem(
    const std::shared_ptr<PixGraphic>& graphic, bool smoothing, bool isColored, Blend blend) {
    std::shared_ptr<PixDrawTrianglesItem> item;
    if (_storageTrianglesHead) {
        item = _storageTrianglesHead;
        std::shared_ptr<PixDrawBaseItem> nextFree = item->nextTyped;
        item->reset();
        _storageTrianglesHead = std::static_pointer_cast<PixDrawTrianglesItem>(nextFree);
    } else {
        item = std::make_shared<PixDrawTrianglesItem>();
    }
    item->graphics = graphic;
    item->antialiasing = smoothing;
    item->colored = isColored;
    item->blending = PixDrawBaseItem::blendToInt(blend);

    item->nextTyped = _headTriangles;
    _headTriangles = item;
    if (!_headOfDrawStack) _headOfDrawStack = item;
    if (_currentDrawItem) _currentDrawItem->next = item;
    _currentDrawItem = item;
    return item;
}

// Walks the typed lists, not the drawing order, since each batch must return to the free list of
// its own type. Nothing is freed here: the free lists keep the batches for later frames and for
// other cameras.
void PixCamera::clearDrawStack() {
    std::shared_ptr<PixDrawQuadsItem> tiles = _headTiles;
    while (tiles) {
        // The successor is read first because nextTyped is about to be reused as the free list's
        // link.
        std::shared_ptr<PixDrawQuadsItem> nextTiles =
            std::static_pointer_cast<PixDrawQuadsItem>(tiles->nextTyped);
        tiles->reset();
        tiles->nextTyped = _storageTilesHead;
        _storageTilesHead = tiles;
        tiles = nextTiles;
    }
    std::shared_ptr<PixDrawTrianglesItem> triangles = _headTriangles;
    while (triangles) {
        std::shared_ptr<PixDrawTrianglesItem> nextTriangles =
            std::static_pointer_cast<PixDrawTrianglesItem>(triangles->nextTyped);
        triangles->reset();
        triangles->nextTyped = _storageTrianglesHead;
        _storageTrianglesHead = triangles;
        triangles = nextTriangles;
    }
    // All four heads must go. A _currentDrawItem or _headTiles left behind would let the next quad
    // join a batch that already lies in the free list, where another camera could take it.
    _currentDrawItem = nullptr;
    _headOfDrawStack = nullptr;
    _headTiles = nullptr;
    _headTriangles = nullptr;
}

// Leaves the stack in place, so without a clearDrawStack before the next frame the same batches
// would be drawn again, with new ones appended behind them.
void PixCamera::render() {
    std::shared_ptr<PixCamera> me = self();
    std::shared_ptr<PixDrawBaseItem> item = _headOfDrawStack;
    while (item) {
        item->render(me);
        item = item->next;
    }
}

// --- Drawing entry points

void PixCamera::drawPixels(const std::shared_ptr<PixFrame>& frame,
                           const std::shared_ptr<displaykit::BitmapData>& pixels, const PixMatrix& matrix,
                           const displaykit::ColorTransform* transform, Blend blend, bool smoothing,
                           const std::shared_ptr<PixGraphicsShader>& shader) {
    if (PixG::renderBlit) {
        if (!pixels || !buffer) return;
        // The caller's matrix is const, so the view's part is added to a scratch copy. It is
        // concatenated after the frame's own transform, which places the frame in camera space
        // first and then maps it into the buffer.
        _helperMatrix->copyFrom(matrix);
        if (_useBlitMatrix) {
            _helperMatrix->concat(*_blitMatrix);
            buffer->draw(*pixels, _helperMatrix.get(), nullptr, std::nullopt, nullptr,
                         smoothing || antialiasing);
        } else {
            // Without the blit matrix one camera unit is one buffer pixel, so moving the visible
            // corner to the buffer's (0, 0) is enough.
            _helperMatrix->translate(-viewOffsetX, -viewOffsetY);
            buffer->draw(*pixels, _helperMatrix.get(), nullptr, blend, nullptr, smoothing || antialiasing);
        }
        return;
    }
    // The flags only choose the batch; the transform itself travels with the quad. From here on
    // frame must not be null, whereas the blit branch never touches it.
    const bool isColored = transform && hasRGBMultipliers(*transform);
    const bool hasColorOffsets = transform && hasRGBAOffsets(*transform);
    quadBatchFor(*frame, isColored, hasColorOffsets, blend, smoothing, shader).addQuad(frame, matrix, transform);
}

void PixCamera::copyPixels(const std::shared_ptr<PixFrame>& frame,
                           const std::shared_ptr<displaykit::BitmapData>& pixels,
                           const displaykit::Rectangle* sourceRect, const displaykit::Point& destPoint,
                           const displaykit::ColorTransform* transform, Blend blend, bool smoothing,
                           const std::shared_ptr<PixGraphicsShader>& shader) {
    if (PixG::renderBlit) {
        if (!buffer) return;
        if (!pixels) {
            if (frame) frame->paint(buffer, &destPoint, true);
        } else if (_useBlitMatrix) {
            _helperMatrix->identity();
            _helperMatrix->translate(destPoint.x, destPoint.y);
            _helperMatrix->concat(*_blitMatrix);
            buffer->draw(*pixels, _helperMatrix.get(), nullptr, std::nullopt, nullptr,
                         smoothing || antialiasing);
        } else {
            // A plain pixel copy cannot place a frame between pixels, so the shifted position is
            // turned into whole numbers.
            _helperPoint->x = PixNumber::toInt(destPoint.x - viewOffsetX);
            _helperPoint->y = PixNumber::toInt(destPoint.y - viewOffsetY);
            buffer->copyPixels(*pixels, sourceRect ? *sourceRect : pixels->get_rect(), *_helperPoint, nullptr,
                               nullptr, true);
        }
        return;
    }
    // The quad is placed by the matrix alone, so the frame's offset is added by hand: a
    // destination x of 100 with an offset of 3 puts it at 103. pixels and sourceRect play no part
    // in tile mode.
    _helperMatrix->identity();
    _helperMatrix->translate(destPoint.x + frame->offset->x, destPoint.y + frame->offset->y);
    const bool isColored = transform && hasRGBMultipliers(*transform);
    const bool hasColorOffsets = transform && hasRGBAOffsets(*transform);
    quadBatchFor(*frame, isColored, hasColorOffsets, blend, smoothing, shader)
        .addQuad(frame, *_helperMatrix, transform);
}

void PixCamera::drawTriangles(const std::shared_ptr<PixGraphic>& graphic, const std::vector<double>& vertices,
                              const std::vector<int>& indices, const std::vector<double>& uvtData,
                              const std::vector<int>* colors, PointPtr position, Blend blend, bool repeat,
                              bool smoothing) {
    if (!PixG::renderBlit) {
        _bounds->set(0, 0, width, height);
        const bool isColored = colors && !colors->empty();
        auto item = startTrianglesBatch(graphic, smoothing, isColored, blend);
        item->addTriangles(vertices, indices, uvtData, colors, std::move(position), _bounds);
        return;
    }

    PointPtr at = position;
    if (!at) {
        // The shared scratch point may hold values from an earlier call, so it is zeroed before
        // standing in for a missing position.
        renderPoint->set(0, 0);
        at = renderPoint;
    }
    _bounds->set(0, 0, width, height);
    renderRect->set(0, 0, 0, 0);
    drawVertices.clear();

    const size_t count = vertices.size();
    // Shifts the vertices and grows their bounding box in one pass. Requiring i + 1 < count
    // ignores an unpaired last coordinate.
    for (size_t i = 0; i + 1 < count; i += 2) {
        const double tx = at->x + vertices[i];
        const double ty = at->y + vertices[i + 1];
        drawVertices.push_back(tx);
        drawVertices.push_back(ty);
        if (i == 0) {
            // The first vertex seeds the box; starting from (0, 0) would stretch it to the origin.
            renderRect->set(tx, ty, 0, 0);
        } else {
            PixRect& r = *renderRect;
            // Moving the left or top edge also widens the box, so the opposite edge stays put.
            // From (10, 10), the vertex (4, 12) gives x 4 and width 6, then height 2 with y still
            // 10.
            if (tx < r.x) {
                r.width += r.x - tx;
                r.x = tx;
            }
            if (ty < r.y) {
                r.height += r.y - ty;
                r.y = ty;
            }
            if (tx > r.x + r.width) r.width = tx - r.x;
            if (ty > r.y + r.height) r.height = ty - r.y;
        }
    }
    // Only a point the caller passed is given back, and only after its last use; renderPoint is
    // kept.
    if (position) position->putWeak();

    const PixRect& r = *renderRect;
    const PixRect& b = *_bounds;
    // The comparisons are strict, so a box that merely touches an edge is skipped. An empty vertex
    // list leaves a zero box at the origin, which fails too.
    const bool overlaps =
        r.x < b.x + b.width && b.x < r.x + r.width && r.y < b.y + b.height && b.y < r.y + r.height;
    if (overlaps && buffer && graphic && graphic->bitmap) {
        // The sprite is scratch shared by all cameras, so the previous call's shapes are cleared
        // first.
        displaykit::Graphics& g = trianglesSprite->get_graphics();
        g.clear();
        g.beginBitmapFill(graphic->bitmap, nullptr, repeat, smoothing);
        g.drawTriangles(drawVertices, indices, uvtData);
        g.endFill();
        if (_useBlitMatrix) {
            _helperMatrix->copyFrom(*_blitMatrix);
        } else {
            _helperMatrix->identity();
            _helperMatrix->translate(-viewOffsetX, -viewOffsetY);
        }
        buffer->draw(*trianglesSprite, _helperMatrix.get());
    } else {
        drawVertices.clear();
    }
}

void PixCamera::fill(PixColor Color, bool blendAlpha, double fxAlpha, displaykit::Graphics* graphics) {
    if (PixG::renderBlit) {
        if (!buffer) return;
        // fillRect replaces pixels, alpha included. To mix a translucent colour with the picture,
        // it is first written to _fill and then copied over the buffer with blending.
        if (blendAlpha) {
            _fill->fillRect(*_flashRect, Color);
            buffer->copyPixels(*_fill, *_flashRect, *_flashPoint, nullptr, nullptr, true);
        } else {
            buffer->fillRect(*_flashRect, Color);
        }
        return;
    }
    if (fxAlpha == 0) return;
    displaykit::Graphics* target = graphics ? graphics : (canvas ? &canvas->get_graphics() : nullptr);
    if (!target) return;
    // The colour's alpha byte is masked off, 0xFF112233 becoming 0x112233, so opacity comes from
    // fxAlpha alone.
    target->beginFill(static_cast<uint32_t>(Color) & 0xFFFFFF, fxAlpha);
    // These are camera-space coordinates, which the canvas's own scale enlarges along with the
    // batches.
    target->drawRect(viewOffsetX - 1, viewOffsetY - 1, viewWidth + 2, viewHeight + 2);
    target->endFill();
}

void PixCamera::setFilters(std::optional<FilterList> filters) { _filters = std::move(filters); }

// --- Blit mode

void PixCamera::checkResize() {
    if (!PixG::renderBlit) return;
    if (buffer && (width != buffer->get_width() || height != buffer->get_height())) {
        // Held until the end because set_pixels gives the screen another graphic; only once the
        // screen has let go of the old one can removeIfNoUse find it unused.
        std::shared_ptr<PixGraphic> old = screen ? screen->graphic : nullptr;
        buffer = std::make_shared<displaykit::BitmapData>(width, height, true, 0);
        if (screen) {
            screen->set_pixels(buffer);
            screen->origin->set(0, 0);
        }
        if (_flashBitmap) _flashBitmap->set_bitmapData(buffer);
        // fill() uses this rectangle for both buffer and _fill, so all three must change size
        // together.
        _flashRect->width = width;
        _flashRect->height = height;
        if (_fill) _fill->dispose();
        _fill = std::make_shared<displaykit::BitmapData>(width, height, true, 0);
        PixG::bitmap->removeIfNoUse(old);
    }
    // Runs even when the size is unchanged, since zoom and view offsets may have moved.
    updateBlitMatrix();
}

void PixCamera::updateBlitMatrix() {
    if (!_blitMatrix) return;
    // The shift must come before the scale, as the offsets are in unscaled camera units. With
    // width 640, initial zoom 1 and scale 0.5, the view offset is -320: camera x -320 lands on 0
    // and 960 on 640.
    _blitMatrix->identity();
    _blitMatrix->translate(-viewOffsetX, -viewOffsetY);
    _blitMatrix->scale(scaleX, scaleY);
    // Scaling is needed only when zoomed out past the initial zoom, where the view spans more
    // units than the buffer has pixels, 1280 against 640 in that case.
    _useBlitMatrix = initialZoom > scaleX || initialZoom > scaleY;
}

// Changes the caller's point and returns the same object, so passing a point through twice shifts
// it twice. In tile mode it stays as it is.
PixCamera::PointPtr PixCamera::transformPoint(const PointPtr& point) {
    if (PixG::renderBlit) {
        point->set(point->x - viewOffsetX, point->y - viewOffsetY);
        if (_useBlitMatrix) point->set(point->x * zoom, point->y * zoom);
    }
    return point;
}

PixCamera::PointPtr PixCamera::transformVector(const PointPtr& vector) {
    // A vector is a difference between points, so the view offset does not apply, only the zoom.
    if (PixG::renderBlit && _useBlitMatrix) vector->set(vector->x * zoom, vector->y * zoom);
    return vector;
}

PixCamera::RectPtr PixCamera::transformRect(const RectPtr& rect) {
    if (PixG::renderBlit) {
        rect->x -= viewOffsetX;
        rect->y -= viewOffsetY;
        if (_useBlitMatrix) {
            rect->x *= zoom;
            rect->y *= zoom;
            rect->width *= zoom;
            rect->height *= zoom;
        }
    }
    return rect;
}

displaykit::DisplayObject& PixCamera::transformObject(displaykit::DisplayObject& object) {
    // Multiplies and shifts what the object already has, so this must run once per placement; a
    // second call would compound the scale.
    object.set_scaleX(object.get_scaleX() * totalScaleX);
    object.set_scaleY(object.get_scaleY() * totalScaleY);
    object.set_x(object.get_x() - scroll->x * totalScaleX);
    object.set_y(object.get_y() - scroll->y * totalScaleY);
    // The same centring shift that updateInternalSpritePositions gives the canvas, which keeps the
    // object aligned with the picture at any zoom.
    object.set_x(object.get_x() - (scaleX - initialZoom) * (width * 0.5) * stageScaleX());
    object.set_y(object.get_y() - (scaleY - initialZoom) * (height * 0.5) * stageScaleY());
    return object;
}

// --- Placement of the display tree

void PixCamera::updateFlashSpritePosition() {
    if (!flashSprite || !_flashOffset) return;
    // Uses the stored _flashOffset, so after a change of size or stage scale updateFlashOffset has
    // to run first. At scale 1, x 10 and width 640 put the root at 330, the middle of the view.
    flashSprite->set_x(x * stageScaleX() + _flashOffset->x);
    flashSprite->set_y(y * stageScaleY() + _flashOffset->y);
}

void PixCamera::updateFlashOffset() {
    if (!_flashOffset) return;
    _flashOffset->set(width * 0.5 * stageScaleX() * initialZoom, height * 0.5 * stageScaleY() * initialZoom);
}

void PixCamera::updateScrollRect() {
    if (!_scrollRect) return;
    std::optional<displaykit::Rectangle> rect = _scrollRect->get_scrollRect();
    if (!rect) return;
    // Sized by initialZoom, not zoom: zooming changes what is seen inside the rectangle, not its
    // size on the screen.
    rect->setTo(0, 0, width * initialZoom * stageScaleX(), height * initialZoom * stageScaleY());
    // The rectangle was fetched by value, so it takes effect only when set again.
    _scrollRect->set_scrollRect(rect);
    // Centres the clip on the root's origin. A width of 640 gives -320, which brings a root at 330
    // back to the camera's x of 10.
    _scrollRect->set_x(-0.5 * rect->width);
    _scrollRect->set_y(-0.5 * rect->height);
}

void PixCamera::updateInternalSpritePositions() {
    if (PixG::renderBlit) {
        if (_flashBitmap) {
            _flashBitmap->set_x(0);
            _flashBitmap->set_y(0);
        }
        return;
    }
    if (!canvas) return;
    // Scaling grows the canvas from its corner, so it is pulled back by half the growth. At scale
    // 2, initial zoom 1 and width 640 the shift is -320, and the middle stays put: 320 * 2 - 320 =
    // 320.
    canvas->set_x((scaleX - initialZoom) * (width * -0.5) * stageScaleX());
    canvas->set_y((scaleY - initialZoom) * (height * -0.5) * stageScaleY());
    canvas->set_scaleX(totalScaleX);
    canvas->set_scaleY(totalScaleY);
}

// --- Appearance

double PixCamera::set_alpha(double value) {
    // The clamped value is stored and shown, while the argument is returned unchanged: 1.5 stores
    // 1 and returns 1.5.
    alpha = std::clamp(value, 0.0, 1.0);
    if (PixG::renderBlit) {
        if (_flashBitmap) _flashBitmap->set_alpha(alpha);
    } else if (canvas) {
        canvas->set_alpha(alpha);
    }
    return value;
}

PixColor PixCamera::set_color(PixColor value) {
    color = value;
    displaykit::DisplayObject* target =
        PixG::renderBlit ? static_cast<displaykit::DisplayObject*>(_flashBitmap.get()) : canvas.get();
    if (!target) return value;
    // Starts from the current transform so that its alpha multiplier and offsets survive; only the
    // three colour factors are replaced. A byte of 51 becomes 0.2, and the colour's own alpha is
    // not used.
    displaykit::ColorTransform ct = target->colorTransform();
    ct.redMultiplier = value.get_red() / 255.0;
    ct.greenMultiplier = value.get_green() / 255.0;
    ct.blueMultiplier = value.get_blue() / 255.0;
    target->setColorTransform(ct);
    return value;
}

double PixCamera::set_angle(double value) {
    angle = value;
    // The root's origin is the centre of the view, so the picture and its clipping rectangle turn
    // together about that point.
    if (flashSprite) flashSprite->set_rotation(value);
    return value;
}

bool PixCamera::set_antialiasing(bool value) {
    antialiasing = value;
    // In blit mode the flag acts twice: here on the bitmap that shows the buffer, and in
    // drawPixels and copyPixels, where it turns on smoothing for matrix draws.
    if (PixG::renderBlit && _flashBitmap) _flashBitmap->smoothing = value;
    return value;
}

bool PixCamera::set_visible(bool value) {
    // Hiding the root hides the whole display tree below it; the base call then records the flag.
    if (flashSprite) flashSprite->set_visible(value);
    return PixBasic::set_visible(value);
}
