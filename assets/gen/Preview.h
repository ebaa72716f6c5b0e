// Collects small pictures of characters, stages and screens while the jobs
// run, for the contact sheets written at the end.
#pragma once
#include <cairo.h>

#include <string>

namespace gen {

class Preview {
public:
    // Keeps a copy of the surface under a group ("characters", "stages", "ui").
    static void add(const std::string& group, const std::string& label, cairo_surface_t* surface);
    static void writeSheets();
};

}  // namespace gen
