// Collects named frames and writes them as one texture atlas: a PNG and
// either an XML list of "SubTexture" elements or a packer text description.
#pragma once
#include <cairo.h>

#include <string>
#include <vector>

namespace gen {

class Atlas {
public:
    // key is the image key under "images/", e.g. "retro/heroPixel".
    Atlas(std::string library, std::string key);
    ~Atlas();
    Atlas(const Atlas&) = delete;
    Atlas& operator=(const Atlas&) = delete;

    // Adds a frame (takes ownership of the surface). Frames keep the order of adding.
    void add(const std::string& name, cairo_surface_t* surface);
    // Adds frames "<prefix>0000", "<prefix>0001", ... for indices first..last.
    void addNumbered(const std::string& prefix, int index, cairo_surface_t* surface);

    // Writes images/<key>.png and images/<key>.xml (sparrow) or .txt (packer).
    void writeSparrow();
    void writePacker();

    // The packed sheet, valid after a write (for contact sheets); not owned.
    cairo_surface_t* sheet() const { return sheet_; }
    const std::string& key() const { return key_; }

private:
    struct Frame {
        std::string name;
        cairo_surface_t* s;
        int fw, fh;          // untrimmed size
        int tx, ty, tw, th;  // trimmed box within the frame
        int region = -1;     // index into the unique regions
    };
    struct Region {
        cairo_surface_t* s;
        int sx, sy, w, h;  // box in its surface
        int x = 0, y = 0;  // place in the sheet
        uint64_t hash;
    };
    void prepare(bool trim);
    std::string library_, key_;
    std::vector<Frame> frames_;
    std::vector<Region> regions_;
    cairo_surface_t* sheet_ = nullptr;
};

std::string frameName(const std::string& prefix, int index);

}  // namespace gen
