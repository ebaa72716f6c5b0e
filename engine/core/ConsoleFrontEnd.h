// The engine's console entry points (PixG::console). Registrations go to the
// console's command layer (ConsoleUtil) once it has been initialised; before
// that there is no console to take them and they are dropped.
#pragma once
#include <string>

#include "Dynamic.h"
#include "PixReflectable.h"

class PixClass;

class ConsoleFrontEnd : public PixReflectable {
    PIX_CLASS(ConsoleFrontEnd)
public:
    bool autoPause = true;
    bool stepAfterCommand = true;

    ConsoleFrontEnd() = default;

    void registerFunction(const std::string& alias, const Dynamic& function);
    void registerObject(const std::string& alias, const Dynamic& object);
    void registerClass(const PixClass& cls);
    void registerEnum(const std::string& enumName);
};
