#include "BitmapLogFrontEnd.h"

#include "PixClass.h"

const PixClass& BitmapLogFrontEnd::staticClass() {
    static const PixClass& cls =
        PixClass::define<BitmapLogFrontEnd>("pix.system.frontEnds.BitmapLogFrontEnd").build();
    return cls;
}
PIX_REGISTER_CLASS(BitmapLogFrontEnd)

void BitmapLogFrontEnd::add(std::shared_ptr<displaykit::BitmapData>, const std::string&) {}
void BitmapLogFrontEnd::clear() {}
void BitmapLogFrontEnd::clearAt(int) {}
void BitmapLogFrontEnd::viewCache() {}
