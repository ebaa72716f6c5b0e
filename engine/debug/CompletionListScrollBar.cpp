/*
 * Draws a bar and a handle whose height and position show which part of the items is visible.
 */
#include "CompletionListScrollBar.h"

#include <algorithm>
#include <cmath>

#include "displaykit/bitmap/Bitmap.h"
#include "displaykit/bitmap/BitmapData.h"

using displaykit::Bitmap;
using displaykit::BitmapData;

CompletionListScrollBar::~CompletionListScrollBar() = default;

void CompletionListScrollBar::init(int x, int y, int width, int height) {
    set_x(x);
    set_y(y);
    _background = std::make_shared<Bitmap>(std::make_shared<BitmapData>(width, height, true, BG_COLOR));
    addChild(_background);
    // The handle is one pixel high, so its vertical scale equals its height in pixels.
    handle = std::make_shared<Bitmap>(std::make_shared<BitmapData>(width, 1, true, HANDLE_COLOR));
    addChild(handle);
}

void CompletionListScrollBar::updateHandle(int lower, int items, int entries) {
    const double h = _background->get_height();
    const double share = h / double(items) * double(entries);
    // With no candidates the quotient is infinite (or NaN): the handle then fills the bar.
    handle->set_scaleY(std::isnan(share) || share > h ? h : share);
    // For a height of 160, 20 items and 8 rows, the handle is 64 high; lower = 5 puts it at 40,
    // and lower = 12 at 96, the lowest place it fits.
    double y = h / double(items) * double(lower);
    // Zero items with lower = 0 give infinity times zero, a NaN that max and min would pass on.
    if (std::isnan(y)) y = 0;
    y = std::max(y, 0.0);
    y = std::min(y, h - handle->get_height());
    handle->set_y(y);
}
