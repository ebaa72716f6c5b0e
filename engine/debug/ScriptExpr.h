// One node of a parsed console script: a constant, a name, a field of a value,
// a call, an assignment, a variable declaration, a block of statements, a
// JSON-style object or array literal, or the negation of a value. The parser
// builds the tree; the interpreter evaluates it.
#pragma once
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "Dynamic.h"

class ScriptExpr {
public:
    enum class Kind { Const, Ident, Field, Call, Assign, Var, Block, Object, Array, Neg };
    using Ptr = std::shared_ptr<ScriptExpr>;

    Kind kind = Kind::Const;
    // Const: the value.
    Dynamic value;
    // Ident: the name; Field: the field's name; Var: the variable's name.
    std::string name;
    // Var: the type annotation as written ("" for none); never checked.
    std::string type;
    // Field: the value read from; Call: the callee; Assign: the place written;
    // Var: the initial value (null for none); Neg: the value negated.
    Ptr target;
    // Assign: the value written.
    Ptr right;
    // Call: the arguments; Block: the statements; Array: the items; Object:
    // the values, in the order of keys.
    std::vector<Ptr> items;
    std::vector<std::string> keys;
    // Offset of the node's first character in the script.
    int pos = 0;

    ScriptExpr() = default;
    ScriptExpr(Kind k, int p) : kind(k), pos(p) {}

    // The number with its sign flipped: an Int stays an Int, except the
    // least Int, whose negation only a Float holds; null for a non-number.
    static Dynamic negate(const Dynamic& number) {
        if (number.isInt())
            return number.asInt() == INT_MIN ? Dynamic(-static_cast<double>(INT_MIN)) : Dynamic(-number.asInt());
        if (number.isFloat()) return -number.asFloat();
        return Dynamic();
    }
};
