/*
 * Registers PixKeyList for reflection with one property per key in PixKey's name map, each
 * answering through check.
 */
#include "PixKeyList.h"

#include <functional>

#include "PixClass.h"

const PixClass& PixKeyList::staticClass() {
    static const PixClass& cls = [] {
        auto builder =
            PixClass::define<PixKeyList>("pix.input.keyboard.PixKeyList").extends<PixBaseKeyList>();
        // One read-only property per key name.
        for (const auto& [name, code] : PixKey::fromStringMap()) {
            // The base class already registers ANY.
            if (code == PixKey::ANY) continue;
            // Before C++20 a lambda may not capture a structured binding, hence the copy.
            const int key = code;
            builder.custom(
                name, [key](const PixKeyList& list) { return Dynamic(list.check(key)); }, nullptr);
        }
        // std::ref makes the lambda return a reference, not a copy of the class.
        return std::ref(builder.build());
    }();
    return cls;
}
PIX_REGISTER_CLASS(PixKeyList)
