// The debugger's watch window entry points (PixG::watch). The window is not
// part of this build: every operation is accepted and does nothing.
#pragma once
#include <string>

#include "Dynamic.h"
#include "PixReflectable.h"

class WatchFrontEnd : public PixReflectable {
    PIX_CLASS(WatchFrontEnd)
public:
    WatchFrontEnd() = default;

    void add(const Dynamic& object, const std::string& field, const std::string& displayName = "");
    void remove(const Dynamic& object, const std::string& field);
    void addQuick(const std::string& name, const Dynamic& value);
    void removeQuick(const std::string& name);
    void addExpression(const std::string& expression, const std::string& displayName = "");
    void removeExpression(const std::string& displayName);
    void addMouse();
    void removeMouse();
};
