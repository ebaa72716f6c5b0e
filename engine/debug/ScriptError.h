// The failure a console script raises: a syntax error while parsing, or an
// evaluation error (an undefined name, a field of null, a call of a value that
// is not a function, an operator on a value it does not apply to). The kind tells them apart; detail names the character,
// token, variable or field concerned.
#pragma once
#include <string>

#include "PixError.h"

class ScriptError : public PixError {
public:
    enum class Kind {
        EInvalidChar,
        EUnexpected,
        EUnterminatedString,
        ETooDeep,
        EUnknownVariable,
        EInvalidAccess,
        EInvalidCall,
        EInvalidOp,
    };

    Kind kind;
    std::string detail;
    int pos;

    ScriptError(Kind k, std::string d, int p = -1)
        : PixError(text(k, d)), kind(k), detail(std::move(d)), pos(p) {}

    static std::string text(Kind kind, const std::string& detail) {
        switch (kind) {
            case Kind::EInvalidChar:
                return "Invalid character: '" + detail + "'";
            case Kind::EUnexpected:
                return "Unexpected " + detail;
            case Kind::EUnterminatedString:
                return "Unterminated string";
            case Kind::ETooDeep:
                return "Expression nested too deeply";
            case Kind::EUnknownVariable:
                return "Unknown variable: " + detail;
            case Kind::EInvalidAccess:
                return "Invalid access to field " + detail;
            case Kind::EInvalidCall:
                return "Invalid call: " + detail + " is not a function";
            case Kind::EInvalidOp:
                return "Invalid operator " + detail + " on a value that is not a number";
        }
        return detail;
    }
};
