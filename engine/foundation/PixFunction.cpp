/*
 * Wraps a callable in an opaque Dynamic and unwraps it to call it; an empty body becomes null, so
 * call reports it with a PixError.
 */
#include "PixFunction.h"

#include "PixError.h"

Dynamic PixFunction::value(Body body, std::string name) {
    if (!body) return Dynamic();
    return Dynamic::opaque(std::make_shared<PixFunction>(std::move(body), std::move(name)));
}

std::shared_ptr<PixFunction> PixFunction::from(const Dynamic& value) { return value.opaqueAs<PixFunction>(); }

Dynamic PixFunction::call(const Dynamic& function, const Args& args) {
    auto fn = from(function);
    if (!fn) throw PixError("Not a function: " + function.toString());
    return (*fn)(args);
}
