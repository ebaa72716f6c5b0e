// One node of a parsed console script: a constant, a name, a field of a value,
// a call, an assignment, a variable declaration, a block of statements, or a
// JSON-style object or array literal. The parser builds the tree; the
// interpreter evaluates it.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Dynamic.h"

class ScriptExpr {
public:
    enum class Kind { Const, Ident, Field, Call, Assign, Var, Block, Object, Array };
    using Ptr = std::shared_ptr<ScriptExpr>;

    Kind kind = Kind::Const;
    // Const: the value.
    Dynamic value;
    // Ident: the name; Field: the field's name; Var: the variable's name.
    std::string name;
    // Var: the type annotation as written ("" for none); never checked.
    std::string type;
    // Field: the value read from; Call: the callee; Assign: the place written;
    // Var: the initial value (null for none).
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
};
