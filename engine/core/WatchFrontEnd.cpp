/*
 * Gives each watch operation an empty body and lists them in the reflected class record, so that
 * they can be called directly or looked up by name. No argument is read or kept, so the calls need
 * no order, and removing something that was not added has no effect.
 */
#include "WatchFrontEnd.h"

#include "PixClass.h"

const PixClass& WatchFrontEnd::staticClass() {
    // The record holds plain method pointers, which carry no default arguments: the empty
    // displayName in the header applies to direct C++ calls.
    static const PixClass& cls = PixClass::define<WatchFrontEnd>("pix.system.frontEnds.WatchFrontEnd")
                                     .method("add", &WatchFrontEnd::add)
                                     .method("remove", &WatchFrontEnd::remove)
                                     .method("addQuick", &WatchFrontEnd::addQuick)
                                     .method("removeQuick", &WatchFrontEnd::removeQuick)
                                     .method("addExpression", &WatchFrontEnd::addExpression)
                                     .method("removeExpression", &WatchFrontEnd::removeExpression)
                                     .method("addMouse", &WatchFrontEnd::addMouse)
                                     .method("removeMouse", &WatchFrontEnd::removeMouse)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(WatchFrontEnd)

void WatchFrontEnd::add(const Dynamic&, const std::string&, const std::string&) {}
void WatchFrontEnd::remove(const Dynamic&, const std::string&) {}
void WatchFrontEnd::addQuick(const std::string&, const Dynamic&) {}
void WatchFrontEnd::removeQuick(const std::string&) {}
void WatchFrontEnd::addExpression(const std::string&, const std::string&) {}
void WatchFrontEnd::removeExpression(const std::string&) {}
void WatchFrontEnd::addMouse() {}
void WatchFrontEnd::removeMouse() {}
