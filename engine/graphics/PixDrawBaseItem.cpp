/*
 * Supplies the neutral defaults that batches inherit: adding a quad does nothing and the counts
 * are zero, while render only raises the shared draw count, which subclasses do after drawing.
 */
#include "PixDrawBaseItem.h"

int PixDrawBaseItem::drawCalls = 0;

int PixDrawBaseItem::blendToInt(std::optional<displaykit::BlendMode>) { return 0; }

PixDrawBaseItem::~PixDrawBaseItem() = default;

// The type survives a reset because the item is reused as the same kind; dispose clears it too.
void PixDrawBaseItem::reset() {
    graphics = nullptr;
    antialiasing = false;
    nextTyped = nullptr;
    next = nullptr;
}

void PixDrawBaseItem::dispose() {
    graphics = nullptr;
    next = nullptr;
    type = std::nullopt;
    nextTyped = nullptr;
}

void PixDrawBaseItem::render(const std::shared_ptr<PixCamera>&) { ++drawCalls; }

void PixDrawBaseItem::addQuad(const std::shared_ptr<PixFrame>&, const PixMatrix&,
                              const displaykit::ColorTransform*) {}

int PixDrawBaseItem::get_numVertices() const { return 0; }

int PixDrawBaseItem::get_numTriangles() const { return 0; }
