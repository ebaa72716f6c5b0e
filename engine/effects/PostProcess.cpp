#include "PostProcess.h"

#include "PixClass.h"

const PixClass& PostProcess::staticClass() {
    static const PixClass& cls = PixClass::define<PostProcess>("pix.PostProcess").build();
    return cls;
}
PIX_REGISTER_CLASS(PostProcess)
