#include "TrackerProfile.h"

#include "PixClass.h"

const PixClass& TrackerProfile::staticClass() {
    static const PixClass& cls = PixClass::define<TrackerProfile>("pix.system.debug.watch.TrackerProfile")
                                     .field("variables", &TrackerProfile::variables)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(TrackerProfile)
