/*
 * Collects labelled copies of surfaces by group and lays each group out as one grid image. add may
 * run on several threads under the mutex. writeSheets comes after the last add, writes a PNG per
 * group if a sheets folder is set, and frees the copies either way.
 */
#include "Preview.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <vector>

#include "Generators.h"
#include "Gfx.h"
#include "Out.h"

namespace gen {
namespace {
// The surface belongs to the item from add until writeSheets destroys it.
struct Item {
    std::string label;
    cairo_surface_t* s;
};
std::mutex gMutex;
std::map<std::string, std::vector<Item>> gItems;
}  // namespace

void Preview::add(const std::string& group, const std::string& label, cairo_surface_t* surface) {
    cairo_surface_flush(surface);
    int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    // The caller keeps its own surface and may change or destroy it after add returns. Copying
    // happens before the lock is taken.
    cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(copy);
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    std::lock_guard<std::mutex> lock(gMutex);
    gItems[group].push_back({label, copy});
}

void Preview::writeSheets() {
    for (auto& g : gItems) {
        auto& items = g.second;
        // Sorting by label makes the layout independent of the order in which jobs added their
        // pictures.
        std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.label < b.label; });
        const double cellW = g.first == "stages" ? 640 : 520, cellH = g.first == "stages" ? 400 : 330;
        int cols = g.first == "stages" ? 4 : 5;
        // Rounds up: 11 items in 5 columns give 15 / 5 = 3 rows.
        int rows = (static_cast<int>(items.size()) + cols - 1) / cols;
        Canvas c(static_cast<int>(cols * cellW), static_cast<int>(rows * cellH + 40));
        cairo_t* cr = c.cr();
        gfx::set(cr, Color::hex(0x22202a));
        cairo_paint(cr);
        gfx::text(cr, g.first, Font::SansBold, 26, 12, 30, Color::hex(0xffffff));
        for (size_t i = 0; i < items.size(); ++i) {
            double x = (i % cols) * cellW, y = 40 + (i / cols) * cellH;
            gfx::set(cr, (i % 2) ? Color::hex(0x3a3846) : Color::hex(0x34323f));
            cairo_rectangle(cr, x, y, cellW, cellH);
            cairo_fill(cr);
            int w = cairo_image_surface_get_width(items[i].s), h = cairo_image_surface_get_height(items[i].s);
            // Fits the picture inside the cell with its proportions kept: 1280 by 720 in a 520 by
            // 330 cell gives min(0.394, 0.403) = 0.394.
            double sc = std::min((cellW - 16) / w, (cellH - 40) / h);
            cairo_save(cr);
            cairo_translate(cr, x + (cellW - w * sc) / 2, y + 8 + (cellH - 40 - h * sc) / 2);
            cairo_scale(cr, sc, sc);
            cairo_set_source_surface(cr, items[i].s, 0, 0);
            // Smooth filtering for shrinking, hard pixel edges for enlarging.
            cairo_pattern_set_filter(cairo_get_source(cr), sc < 1 ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
            cairo_paint(cr);
            cairo_restore(cr);
            gfx::text(cr, items[i].label, Font::SansBold, 16, x + cellW / 2, y + cellH - 10,
                      Color::hex(0xffffff), 0.5);
        }
        if (!Out::sheetsDir().empty())
            Out::writeAbsolute(Out::sheetsDir() + "/" + g.first + ".png", Out::pngBytes(c.surface()));
        for (auto& it : items) cairo_surface_destroy(it.s);
        items.clear();
    }
}

void writeContactSheets() { Preview::writeSheets(); }

}  // namespace gen
