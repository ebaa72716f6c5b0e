#include "ConsoleFrontEnd.h"

#include "PixClass.h"

const PixClass& ConsoleFrontEnd::staticClass() {
    static const PixClass& cls = PixClass::define<ConsoleFrontEnd>("pix.system.frontEnds.ConsoleFrontEnd")
                                     .field("autoPause", &ConsoleFrontEnd::autoPause)
                                     .field("stepAfterCommand", &ConsoleFrontEnd::stepAfterCommand)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(ConsoleFrontEnd)

void ConsoleFrontEnd::registerFunction(const std::string&, const Dynamic&) {}
void ConsoleFrontEnd::registerObject(const std::string&, const Dynamic&) {}
void ConsoleFrontEnd::registerClass(const PixClass&) {}
void ConsoleFrontEnd::registerEnum(const std::string&) {}
