#include "ConsoleFrontEnd.h"

#include "ConsoleUtil.h"
#include "PixClass.h"

const PixClass& ConsoleFrontEnd::staticClass() {
    static const PixClass& cls =
        PixClass::define<ConsoleFrontEnd>("pix.system.frontEnds.ConsoleFrontEnd")
            .field("autoPause", &ConsoleFrontEnd::autoPause)
            .field("stepAfterCommand", &ConsoleFrontEnd::stepAfterCommand)
            .method("registerFunction", &ConsoleFrontEnd::registerFunction)
            .method("registerObject", &ConsoleFrontEnd::registerObject)
            .customMethod("registerClass",
                          [](ConsoleFrontEnd& c, const PixFunction::Args& a) {
                              if (auto* cls = a.empty() ? nullptr : PixClass::fromValue(a[0]))
                                  c.registerClass(*cls);
                              return Dynamic();
                          })
            .method("registerEnum", &ConsoleFrontEnd::registerEnum)
            .build();
    return cls;
}
PIX_REGISTER_CLASS(ConsoleFrontEnd)

void ConsoleFrontEnd::registerFunction(const std::string& alias, const Dynamic& function) {
    if (ConsoleUtil::interp) ConsoleUtil::registerFunction(alias, function);
}

void ConsoleFrontEnd::registerObject(const std::string& alias, const Dynamic& object) {
    if (ConsoleUtil::interp) ConsoleUtil::registerObject(alias, object);
}

// A class is registered under its short name, as commands write it.
void ConsoleFrontEnd::registerClass(const PixClass& cls) {
    if (ConsoleUtil::interp) ConsoleUtil::registerObject(cls.simpleName(), PixClass::value(&cls));
}

// Enumerations have no run-time value of their own here (their cases are
// Ints), so there is nothing to hand to the console.
void ConsoleFrontEnd::registerEnum(const std::string&) {}
