// The console's script parser. A script is one or more statements separated by
// ";": an expression (a number, a string, a name, a field read `a.b`, a call
// `f(x, y)`, an assignment `a.b = v`, an object `{a: 1}` or array `[1, 2]`
// literal, a parenthesised expression, a `{ ...; ... }` block, or any of these
// after a unary minus, `-5` or `-o.x`) or a variable declaration `var x = v`.
// A minus on a number literal makes a negative number constant. With
// allowJSON, object keys may be quoted strings; with allowTypes, a declaration
// may carry a type, `var x : Int = 1`, which is read and ignored. Unary minus
// is the only operator; there are no keywords but `var`, and nothing that
// names a file, a process or a class: a script reaches only the names its
// interpreter holds.
#pragma once
#include <memory>
#include <string>

#include "PixReflectable.h"
#include "ScriptExpr.h"

class ScriptParser : public PixReflectable {
    PIX_CLASS(ScriptParser)
public:
    // Nesting beyond this depth is refused rather than run out of stack.
    static constexpr int MAX_DEPTH = 200;

    bool allowJSON = false;
    bool allowTypes = false;

    ScriptParser() = default;

    // One expression for the whole text: a single statement as itself, several
    // (or none) as one block. Throws ScriptError on a syntax error.
    ScriptExpr::Ptr parseString(const std::string& text) const;
};
