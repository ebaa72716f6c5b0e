// The debugger console's command layer: one shared parser and one shared
// interpreter for every console command, the objects and functions the
// console exposes to commands under names of its choice, and the listing of a
// value's field names for display. A command is a script (see ScriptParser.h);
// it reaches only the names registered here, the interpreter's predefined
// ones and their fields.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Dynamic.h"
#include "ScriptExpr.h"
#include "ScriptInterp.h"
#include "ScriptParser.h"

class PixClass;

class ConsoleUtil {
    PIX_STATICS(ConsoleUtil)
public:
    ConsoleUtil() = delete;

    // The console's interpreter: every field read and write of a command goes
    // through get and set below, in property mode.
    class Interp : public ScriptInterp {
        PIX_CLASS(Interp)
    public:
        Interp() = default;

        // The names of locals, then those of variables, each in its map's order.
        std::vector<std::string> getGlobals() const;
        std::vector<std::string> toArray(const std::vector<std::string>& keys) const;
        // A field of null throws EInvalidAccess naming it; otherwise a property
        // runs its getter, a method reads as a bound function, a missing field
        // reads as null.
        Dynamic get(const Dynamic& object, const std::string& field) override;
        // A field of null, or one the object cannot take, throws EInvalidAccess;
        // otherwise a property runs its setter. Answers the value passed in.
        Dynamic set(const Dynamic& object, const std::string& field, const Dynamic& value) override;
    };

    // Null until init.
    static std::shared_ptr<ScriptParser> parser;
    static std::shared_ptr<Interp> interp;

    // A new parser (JSON objects and type annotations allowed) and a new
    // interpreter, dropping every registration and local variable.
    static void init();
    // The line without one trailing ";", parsed.
    static ScriptExpr::Ptr parseCommand(std::string command);
    static Dynamic runCommand(const std::string& command);
    static Dynamic runExpr(const ScriptExpr::Ptr& expr);
    // Stores null, a string, an array, a record, an object or a class under
    // the alias; ignores any other value.
    static void registerObject(const std::string& alias, const Dynamic& object);
    // Stores a function under the alias; ignores any other value.
    static void registerFunction(const std::string& alias, const Dynamic& function);
    // The field names of a value for display: a class's statics, an object's
    // fields and methods, a string's or an array's (length and their methods),
    // a record's keys; accessors listed once under their
    // property's name; sorted with sortFields.
    static std::vector<std::string> getFields(const Dynamic& value);
    // Names without a leading "_" first, then the others, each group sorted
    // ignoring case (stable).
    static std::vector<std::string> sortFields(const std::vector<std::string>& names);
    // Hands the data to the log front end with the console's log style.
    static void log(const Dynamic& data);
};
