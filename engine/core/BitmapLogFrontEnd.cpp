/*
 * Describes the bitmap log to the reflection layer and gives its operations empty bodies, so
 * callers may use them without checking for a window. The description is built on the first call
 * and shared afterwards.
 */
#include "BitmapLogFrontEnd.h"

#include "PixClass.h"
#include "displaykit/bitmap/BitmapData.h"

const PixClass& BitmapLogFrontEnd::staticClass() {
    static const PixClass& cls =
        PixClass::define<BitmapLogFrontEnd>("pix.system.frontEnds.BitmapLogFrontEnd")
            .method("add", &BitmapLogFrontEnd::add)
            .method("clear", &BitmapLogFrontEnd::clear)
            .customMethod("clearAt",
                          [](BitmapLogFrontEnd& b, const PixFunction::Args& a) {
                              // A missing or null index becomes -1, the same default as the C++
                              // declaration.
                              b.clearAt(a.empty() || a[0].isNull() ? -1 : a[0].asInt());
                              return Dynamic();
                          })
            .method("viewCache", &BitmapLogFrontEnd::viewCache)
            .build();
    return cls;
}
PIX_REGISTER_CLASS(BitmapLogFrontEnd)

void BitmapLogFrontEnd::add(std::shared_ptr<displaykit::BitmapData>, const std::string&) {}
void BitmapLogFrontEnd::clear() {}
void BitmapLogFrontEnd::clearAt(int) {}
void BitmapLogFrontEnd::viewCache() {}
