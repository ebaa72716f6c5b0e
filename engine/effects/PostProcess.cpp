/*
 * Registers the pass type for reflection with its single property, to, and gives the operations
 * empty bodies, so they may be called in any order, with null or empty arguments, and no state
 * changes.
 */
#include "PostProcess.h"

#include "PixClass.h"

const PixClass& PostProcess::staticClass() {
    static const PixClass& cls = PixClass::define<PostProcess>("pix.PostProcess")
                                     .property("to", &PostProcess::get_to, &PostProcess::set_to)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(PostProcess)

void PostProcess::init(const std::string&) {}

void PostProcess::enable(const Ptr&) {}

void PostProcess::capture() {}

void PostProcess::rebuild() {}

void PostProcess::update(double) {}

void PostProcess::render(const displaykit::Rectangle&) {}

void PostProcess::setUniform(const std::string&, double) {}

void PostProcess::set_to(const Ptr&) {}
