/*
 * Draws one pop-up row by swapping its background between two bitmaps and setting its label's
 * text. The bitmaps are static and made by the first row that needs them, so later rows share them
 * until dropRowBitmaps lets them go.
 */
#include "CompletionListEntry.h"

#include "DebuggerUtil.h"
#include "PixStartup.h"
#include "displaykit/bitmap/Bitmap.h"
#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/text/TextField.h"

using displaykit::Bitmap;
using displaykit::BitmapData;

std::shared_ptr<BitmapData> CompletionListEntry::normalBitmapData;
std::shared_ptr<BitmapData> CompletionListEntry::highlightBitmapData;

CompletionListEntry::~CompletionListEntry() = default;

void CompletionListEntry::init() {
    // The flag has to match the normal bitmap set below, as set_selected skips the swap when the
    // value is unchanged. The label is added after the background so that it draws on top.
    selected = false;
    initBitmapDatas();
    background = std::make_shared<Bitmap>();
    addChild(background);
    background->set_bitmapData(normalBitmapData);
    label = DebuggerUtil::createTextField();
    label->set_x(GUTTER);
    addChild(label);
}

void CompletionListEntry::initBitmapDatas() {
    if (!normalBitmapData) normalBitmapData = std::make_shared<BitmapData>(WIDTH, HEIGHT, true, COLOR_NORMAL);
    if (!highlightBitmapData)
        highlightBitmapData = std::make_shared<BitmapData>(WIDTH, HEIGHT, true, COLOR_HIGHLIGHT);
}

void CompletionListEntry::setItem(const std::string& item) {
    // The text is set first because the width check has to measure the new text.
    label->set_text(item);
    if (label->get_width() > WIDTH) {
        label->set_width(WIDTH);
        label->set_autoSize("none");
    }
}

bool CompletionListEntry::set_selected(bool value) {
    if (value == selected) return value;
    background->set_bitmapData(value ? highlightBitmapData : normalBitmapData);
    selected = value;
    return value;
}

namespace {
// Releases the static references; with both null, the next row's init creates fresh bitmaps.
void dropRowBitmaps() {
    CompletionListEntry::normalBitmapData = nullptr;
    CompletionListEntry::highlightBitmapData = nullptr;
}
}  // namespace
PIX_STARTUP(PixStartup::DEBUG, 40, "CompletionListEntry", dropRowBitmaps, dropRowBitmaps)
