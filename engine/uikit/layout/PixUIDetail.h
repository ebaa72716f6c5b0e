// Helpers shared by the files of the layout's members.
#pragma once

#include "PixBasic.h"
#include "PixUI.h"

namespace {

// The address of the whole object, so that two interfaces of one object compare equal.
inline const void* identity(const void* p) { return p; }
template <class T>
const void* identity(const T* p) {
    return p ? dynamic_cast<const void*>(p) : nullptr;
}

inline PixBasic* basicOf(const PixUI::WidgetPtr& widget) { return dynamic_cast<PixBasic*>(widget.get()); }

// The first slot of the list holding the object, or -1; empty slots never match.
inline int slotOf(const PixGroup::Storage& list, const void* object) {
    for (size_t i = 0; i < list.size(); i++)
        if (list[i] && identity(list[i].get()) == object) return static_cast<int>(i);
    return -1;
}

}  // namespace
