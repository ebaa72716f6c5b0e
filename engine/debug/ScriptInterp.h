// The console's script interpreter. It evaluates a parsed script against two
// maps of names: `variables`, the globals (filled at construction with "null",
// "true", "false" and "trace", then with whatever its owner registers), and
// `locals`, the variables that evaluated `var` declarations left. A name is
// looked up among the locals first, then the globals; every field read and
// write goes through the hooks get and set, so a subclass decides what a script
// may reach. A block forgets the variables it declared when it ends normally
// (a failed one keeps them); a single declaration evaluated on its own stays.
//
// The interpreter has no statement or built-in of its own that reaches files,
// processes, the network or the shell, and it never loads script text: it
// evaluates only what it is handed.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Dynamic.h"
#include "PixReflectable.h"
#include "ScriptExpr.h"

class ScriptInterp : public PixReflectable {
    PIX_CLASS(ScriptInterp)
public:
    DynamicRecord variables;
    DynamicRecord locals;

    ScriptInterp() = default;
    // Fills variables with the predefined names.
    void init();

    // Evaluates one expression; throws ScriptError on an undefined name, a
    // field of null, a call of a value that is not a function or a minus on a
    // value that is not a number, and lets through whatever a called function
    // throws.
    Dynamic expr(const ScriptExpr::Ptr& e);

    // Reads field of object: a record's key, a class value's static, an
    // object's field; EInvalidAccess on null.
    virtual Dynamic get(const Dynamic& object, const std::string& field);
    // Writes it and answers the value; EInvalidAccess on null or on a name the
    // object cannot take.
    virtual Dynamic set(const Dynamic& object, const std::string& field, const Dynamic& value);

    // Throws an EInvalidAccess error naming the field.
    [[noreturn]] static void invalidAccess(const std::string& field);

private:
    // Declarations of the blocks being evaluated, to undo when each ends.
    struct Declared {
        std::string name;
        bool had;
        Dynamic old;
    };
    std::vector<Declared> declared_;
    int blockDepth_ = 0;

    Dynamic resolve(const std::string& name, int pos) const;
    void assign(const std::string& name, const Dynamic& value);
    Dynamic call(const Dynamic& function, const std::vector<Dynamic>& args, const std::string& what);
    void restore(size_t count);
};
