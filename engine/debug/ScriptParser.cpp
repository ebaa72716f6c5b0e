/*
 * Turns script text into a ScriptExpr tree in two passes. tokenize cuts the whole text into a
 * token list closed by an Eof token, and Reader then walks that list by recursive descent, from
 * statements through assignments and minus signs down to single values and their field or call
 * chains. The grammar has no binary operators; a minus is a prefix. Errors from both passes are
 * ScriptError exceptions carrying a byte offset, and nesting is bounded so that neither parsing
 * nor evaluating recurses without limit.
 */
#include "ScriptParser.h"

#include <cstdlib>
#include <vector>

#include "PixClass.h"
#include "PixNumber.h"
#include "ScriptError.h"

// Exposing the two switches as fields lets reflection set them before parseString reads them.
const PixClass& ScriptParser::staticClass() {
    static const PixClass& cls = PixClass::define<ScriptParser>("scriptkit.Parser")
                                     .field("allowJSON", &ScriptParser::allowJSON)
                                     .field("allowTypes", &ScriptParser::allowTypes)
                                     .method("parseString", &ScriptParser::parseString)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(ScriptParser)

namespace {
using Kind = ScriptExpr::Kind;
using Ptr = ScriptExpr::Ptr;
using Err = ScriptError::Kind;

enum class Tok {
    Eof,
    Ident,
    Int,
    Float,
    String,
    LParen,
    RParen,
    LBrace,
    RBrace,
    LBracket,
    RBracket,
    Dot,
    Comma,
    Semicolon,
    Colon,
    Assign,
    Minus,
    Lt,
    Gt
};

// For punctuation the text is the character itself, which the "Unexpected" message quotes. The
// default kind is Eof, so a token left untouched at the end of the input is already the closing
// one.
struct Token {
    Tok tok = Tok::Eof;
    std::string text;  // identifier or string contents; number text
    Dynamic value;     // numbers
    int pos = 0;
};

// Plain ASCII ranges, independent of the locale. A letter outside them cannot start or continue a
// name and is reported as an invalid character.
bool isIdentStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHex(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Encodes one code point in one to three bytes, which is enough because the caller passes four hex
// digits, at most 0xFFFF. For example 0xE9 becomes C3 A9, and 0x20AC becomes E2 82 AC.
void appendUtf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::vector<Token> tokenize(const std::string& s) {
    std::vector<Token> out;
    size_t i = 0, n = s.size();
    while (true) {
        while (i < n && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r')) i++;
        Token t;
        t.pos = static_cast<int>(i);
        // Pushing Eof before returning guarantees a non-empty list, which the Reader's peek and
        // next depend on.
        if (i >= n) {
            out.push_back(t);
            return out;
        }
        char c = s[i];
        if (isIdentStart(c)) {
            size_t start = i;
            while (i < n && (isIdentStart(s[i]) || isDigit(s[i]))) i++;
            t.tok = Tok::Ident;
            t.text = s.substr(start, i - start);
        } else if (isDigit(c)) {
            size_t start = i;
            bool isFloat = false;
            // A hex digit must follow the x; otherwise "0x" is read as the number 0 and then the
            // name x, which the Reader rejects.
            if (c == '0' && i + 1 < n && (s[i + 1] == 'x' || s[i + 1] == 'X') && i + 2 < n &&
                isHex(s[i + 2])) {
                i += 2;
                while (i < n && isHex(s[i])) i++;
                t.text = s.substr(start, i - start);
                // Skips the "0x". So 0xFF gives 255, 0xFFFFFFFF wraps to -1, and 0x100000000 no
                // longer fits 32 bits and becomes the Float 4294967296.
                unsigned long long v = std::strtoull(t.text.c_str() + 2, nullptr, 16);
                t.tok = Tok::Int;
                // Hexadecimal literals name 32-bit patterns (colours): wrap as the engine's Int does.
                t.value = v <= 0xFFFFFFFFull ? Dynamic(static_cast<int>(static_cast<uint32_t>(v)))
                                             : Dynamic(static_cast<double>(v));
            } else {
                while (i < n && isDigit(s[i])) i++;
                // The dot belongs to the number only when a digit follows. In "1.x" it is left as
                // a Dot token, so the Reader sees a field of 1.
                if (i + 1 < n && s[i] == '.' && isDigit(s[i + 1])) {
                    isFloat = true;
                    i++;
                    while (i < n && isDigit(s[i])) i++;
                }
                // Looks ahead with j and moves i only once a digit is certain. "2e5" and "2e-5"
                // are Floats, while "2e" gives the Int 2 and then the name e.
                if (i < n && (s[i] == 'e' || s[i] == 'E')) {
                    size_t j = i + 1;
                    if (j < n && (s[j] == '+' || s[j] == '-')) j++;
                    if (j < n && isDigit(s[j])) {
                        isFloat = true;
                        i = j;
                        while (i < n && isDigit(s[i])) i++;
                    }
                }
                t.text = s.substr(start, i - start);
                double v = PixNumber::parseFloat(t.text);
                // Whole literals beyond the Int range turn into Floats: 2147483647 is an Int,
                // 2147483648 a Float. A fraction or exponent makes a Float whatever the value, so
                // 1.0 is one as well.
                if (!isFloat && v <= 2147483647.0) {
                    t.tok = Tok::Int;
                    t.value = static_cast<int>(v);
                } else {
                    t.tok = Tok::Float;
                    t.value = v;
                }
            }
        } else if (c == '"' || c == '\'') {
            char quote = c;
            i++;
            std::string text;
            bool closed = false;
            while (i < n) {
                char d = s[i++];
                if (d == quote) {
                    closed = true;
                    break;
                }
                if (d != '\\') {
                    text += d;
                    continue;
                }
                // A backslash as the last character leaves the string open, and the check after
                // the loop reports it.
                if (i >= n) break;
                char e = s[i++];
                switch (e) {
                    case 'n':
                        text += '\n';
                        break;
                    case 't':
                        text += '\t';
                        break;
                    case 'r':
                        text += '\r';
                        break;
                    case '\\':
                    case '"':
                    case '\'':
                    case '/':
                        text += e;
                        break;
                    case 'u': {
                        // The length test must stay first, as it keeps the four index reads inside
                        // the text.
                        if (i + 4 > n || !isHex(s[i]) || !isHex(s[i + 1]) || !isHex(s[i + 2]) ||
                            !isHex(s[i + 3]))
                            throw ScriptError(Err::EInvalidChar, "\\u", static_cast<int>(i));
                        appendUtf8(text,
                                   static_cast<unsigned>(std::strtoul(s.substr(i, 4).c_str(), nullptr, 16)));
                        i += 4;
                        break;
                    }
                    default:
                        // Both the backslash and the character after it have been consumed, so i -
                        // 2 points back at the backslash.
                        throw ScriptError(Err::EInvalidChar, std::string("\\") + e, static_cast<int>(i - 2));
                }
            }
            // The offset is that of the opening quote, since the place where the text ran out says
            // little about the cause.
            if (!closed) throw ScriptError(Err::EUnterminatedString, "", t.pos);
            t.tok = Tok::String;
            t.text = std::move(text);
        } else {
            i++;
            switch (c) {
                case '(':
                    t.tok = Tok::LParen;
                    break;
                case ')':
                    t.tok = Tok::RParen;
                    break;
                case '{':
                    t.tok = Tok::LBrace;
                    break;
                case '}':
                    t.tok = Tok::RBrace;
                    break;
                case '[':
                    t.tok = Tok::LBracket;
                    break;
                case ']':
                    t.tok = Tok::RBracket;
                    break;
                case '.':
                    t.tok = Tok::Dot;
                    break;
                case ',':
                    t.tok = Tok::Comma;
                    break;
                case ';':
                    t.tok = Tok::Semicolon;
                    break;
                case ':':
                    t.tok = Tok::Colon;
                    break;
                case '=':
                    t.tok = Tok::Assign;
                    break;
                case '-':
                    t.tok = Tok::Minus;
                    break;
                case '<':
                    t.tok = Tok::Lt;
                    break;
                case '>':
                    t.tok = Tok::Gt;
                    break;
                default: {
                    // The whole character, for a readable message.
                    size_t len = 1;
                    // The cast is needed because plain char may be signed, which would make lead
                    // bytes negative and fail the comparisons. The lead byte gives the length, and
                    // substr shortens it if the text ends early.
                    unsigned char u = static_cast<unsigned char>(c);
                    if (u >= 0xF0)
                        len = 4;
                    else if (u >= 0xE0)
                        len = 3;
                    else if (u >= 0xC0)
                        len = 2;
                    throw ScriptError(Err::EInvalidChar, s.substr(t.pos, len), t.pos);
                }
            }
            t.text = std::string(1, c);
        }
        out.push_back(std::move(t));
    }
}

// Walks one token list once. Each parsing method starts at the first token of its construct and
// returns with the position just past its last one; a failure is thrown, with no attempt to
// recover.
class Reader {
public:
    Reader(std::vector<Token> tokens, bool json, bool types)
        : t_(std::move(tokens)), json_(json), types_(types) {}

    // Statements need a semicolon between them, even after a closing brace; extra ones are
    // skipped. An empty script gives an empty block, which evaluates to null.
    Ptr script() {
        std::vector<Ptr> statements;
        while (peek().tok != Tok::Eof) {
            if (peek().tok == Tok::Semicolon) {
                next();
                continue;
            }
            statements.push_back(statement());
            if (peek().tok != Tok::Semicolon && peek().tok != Tok::Eof) unexpected(peek());
        }
        // A lone statement is returned without a block, and this affects evaluation: "var x = 1"
        // by itself leaves x in the interpreter's locals, whereas in "var x = 1; x" the enclosing
        // block forgets it at the end.
        if (statements.size() == 1) return statements[0];
        auto block = std::make_shared<ScriptExpr>(Kind::Block, 0);
        block->items = std::move(statements);
        return block;
    }

private:
    std::vector<Token> t_;
    size_t i_ = 0;
    bool json_, types_;
    int depth_ = 0;

    // Looking past the end answers the Eof token, so callers need no bounds check.
    const Token& peek(size_t ahead = 0) const { return t_[std::min(i_ + ahead, t_.size() - 1)]; }
    const Token& next() {
        const Token& t = t_[i_];
        // The position stays on Eof, so repeated calls at the end keep answering it. The returned
        // reference remains valid because the list is not changed after construction.
        if (i_ + 1 < t_.size()) i_++;
        return t;
    }
    [[noreturn]] static void unexpected(const Token& t) {
        throw ScriptError(Err::EUnexpected, t.tok == Tok::Eof ? "end of script" : "'" + t.text + "'", t.pos);
    }
    void expect(Tok tok) {
        if (peek().tok != tok) unexpected(peek());
        next();
    }

    // Counts one nesting level for as long as it lives. If the constructor throws, the destructor
    // does not run and the count stays raised, but it ends with the Reader, which parseString
    // creates anew for each text.
    struct Depth {
        Reader& r;
        explicit Depth(Reader& reader, int pos) : r(reader) {
            if (++r.depth_ > ScriptParser::MAX_DEPTH) throw ScriptError(Err::ETooDeep, "", pos);
        }
        ~Depth() { r.depth_--; }
    };

    // A declaration is recognised here and not in expression, so var works at the start of a
    // statement but not as an argument or an initial value.
    Ptr statement() {
        if (peek().tok == Tok::Ident && peek().text == "var") return declaration();
        return expression();
    }

    Ptr declaration() {
        int pos = next().pos;
        // The tokenizer treats var as an ordinary name, so "var var" has to be refused by hand.
        if (peek().tok != Tok::Ident || peek().text == "var") unexpected(peek());
        auto e = std::make_shared<ScriptExpr>(Kind::Var, pos);
        e->name = next().text;
        if (peek().tok == Tok::Colon) {
            if (!types_) unexpected(peek());
            next();
            e->type = typePath();
        }
        if (peek().tok == Tok::Assign) {
            next();
            e->target = expression();
        }
        // Without "=" the target stays null, which the interpreter evaluates to null.
        return e;
    }

    // A type as written: a dotted name with optional parameters, "Map<String, Int>".
    std::string typePath() {
        Depth d(*this, peek().pos);
        if (peek().tok != Tok::Ident) unexpected(peek());
        std::string type = next().text;
        while (peek().tok == Tok::Dot) {
            next();
            if (peek().tok != Tok::Ident) unexpected(peek());
            type += "." + next().text;
        }
        if (peek().tok == Tok::Lt) {
            next();
            // Rebuilt from tokens, so spacing is lost: "Map<String, Int>" is stored as
            // "Map<String,Int>".
            type += "<" + typePath();
            while (peek().tok == Tok::Comma) {
                next();
                type += "," + typePath();
            }
            // Since ">" is a token of its own, the ">>" that ends nested parameters closes two
            // levels without special handling.
            expect(Tok::Gt);
            type += ">";
        }
        return type;
    }

    // Parses an assignment or a plain value. The right side recurses into this method, so a = b =
    // 1 groups as a = (b = 1).
    Ptr expression() {
        Depth d(*this, peek().pos);
        Ptr left = unary();
        if (peek().tok != Tok::Assign) return left;
        const Token& eq = next();
        // Only a name or a field can be written. The check looks at the finished node, so (a) = 1
        // passes while f() = 1 is refused at the "=".
        if (left->kind != Kind::Ident && left->kind != Kind::Field) unexpected(eq);
        auto e = std::make_shared<ScriptExpr>(Kind::Assign, left->pos);
        e->target = left;
        e->right = expression();
        return e;
    }

    // A value, or a value after minus signs: on a number literal the minus
    // makes the negative constant (-2147483648 is the least Int), otherwise a
    // negation evaluated at run time.
    Ptr unary() {
        // The chain is parsed before the sign applies, so -a.b() negates the result of the call.
        if (peek().tok != Tok::Minus) return postfix(primary());
        Depth d(*this, peek().pos);
        const int pos = next().pos;
        const Token& literal = peek();
        // Must be read before unary consumes the token. 2147483648 is tokenized as a Float, and
        // plain negation would keep it one; a bare whole literal of that value becomes the least
        // Int instead. Written as 2147483648.0 it contains a dot and stays a Float.
        const bool wholeLiteral = literal.tok == Tok::Float && literal.text.find_first_of(".eExX") == std::string::npos;
        Ptr operand = unary();
        // Folding looks at the parsed operand, so -(5) and --5 become constants too, -5 and 5. A
        // literal with a chain after it is no longer a constant and falls through to the run-time
        // node.
        if (operand->kind == Kind::Const && operand->value.isNumber()) {
            auto e = std::make_shared<ScriptExpr>(Kind::Const, pos);
            e->value = wholeLiteral && operand->value.asFloat() == 2147483648.0 ? Dynamic(INT_MIN)
                                                                                : ScriptExpr::negate(operand->value);
            return e;
        }
        auto e = std::make_shared<ScriptExpr>(Kind::Neg, pos);
        e->target = operand;
        return e;
    }

    Ptr primary() {
        const Token& t = peek();
        switch (t.tok) {
            case Tok::Ident: {
                if (t.text == "var") unexpected(t);
                auto e = std::make_shared<ScriptExpr>(Kind::Ident, t.pos);
                e->name = next().text;
                return e;
            }
            case Tok::Int:
            case Tok::Float: {
                auto e = std::make_shared<ScriptExpr>(Kind::Const, t.pos);
                e->value = next().value;
                return e;
            }
            case Tok::String: {
                auto e = std::make_shared<ScriptExpr>(Kind::Const, t.pos);
                e->value = next().text;
                return e;
            }
            case Tok::LParen: {
                next();
                Ptr inner = expression();
                expect(Tok::RParen);
                // Parentheses leave no node of their own; the grouping survives in the shape of
                // the tree.
                return inner;
            }
            case Tok::LBracket: {
                auto e = std::make_shared<ScriptExpr>(Kind::Array, next().pos);
                // An empty list is allowed, but a trailing comma is not: after "[1," another
                // expression has to follow.
                if (peek().tok != Tok::RBracket) {
                    e->items.push_back(expression());
                    while (peek().tok == Tok::Comma) {
                        next();
                        e->items.push_back(expression());
                    }
                }
                expect(Tok::RBracket);
                return e;
            }
            case Tok::LBrace:
                return braces();
            default:
                unexpected(t);
        }
    }

    // "{" opens an object when it is empty or its first key is followed by
    // ":", else a block of statements.
    Ptr braces() {
        int pos = next().pos;
        bool key = peek().tok == Tok::Ident || (json_ && peek().tok == Tok::String);
        // Two tokens settle the choice: {a: 1} is an object and {a; b} a block. {} counts as an
        // empty object, and a string key is recognised only when JSON is allowed.
        if (peek().tok == Tok::RBrace || (key && peek(1).tok == Tok::Colon)) {
            auto e = std::make_shared<ScriptExpr>(Kind::Object, pos);
            while (peek().tok != Tok::RBrace) {
                // The keys read so far tell whether a comma is due. After it a key is required, so
                // {a: 1,} is refused.
                if (!e->keys.empty()) expect(Tok::Comma);
                const Token& k = peek();
                if (k.tok != Tok::Ident && !(json_ && k.tok == Tok::String)) unexpected(k);
                e->keys.push_back(next().text);
                expect(Tok::Colon);
                e->items.push_back(expression());
            }
            next();
            return e;
        }
        auto block = std::make_shared<ScriptExpr>(Kind::Block, pos);
        // A missing "}" cannot loop forever, because statement throws when it meets Eof.
        while (peek().tok != Tok::RBrace) {
            if (peek().tok == Tok::Semicolon) {
                next();
                continue;
            }
            block->items.push_back(statement());
            if (peek().tok != Tok::Semicolon && peek().tok != Tok::RBrace) unexpected(peek());
        }
        next();
        return block;
    }

    // Wraps the value in one node per link, the last link outermost: a.b(1) becomes a Call whose
    // target is the Field b of the name a.
    Ptr postfix(Ptr e) {
        // Each link nests the tree one level deeper, as a parenthesis does.
        int outer = depth_;
        for (;;) {
            // The short-circuit raises the depth only when a link follows. Long chains have to
            // count, because the interpreter recurses through the targets.
            if ((peek().tok == Tok::Dot || peek().tok == Tok::LParen) && ++depth_ > ScriptParser::MAX_DEPTH)
                throw ScriptError(Err::ETooDeep, "", peek().pos);
            if (peek().tok == Tok::Dot) {
                next();
                if (peek().tok != Tok::Ident) unexpected(peek());
                auto f = std::make_shared<ScriptExpr>(Kind::Field, e->pos);
                f->target = e;
                f->name = next().text;
                e = f;
            } else if (peek().tok == Tok::LParen) {
                next();
                auto c = std::make_shared<ScriptExpr>(Kind::Call, e->pos);
                c->target = e;
                if (peek().tok != Tok::RParen) {
                    c->items.push_back(expression());
                    while (peek().tok == Tok::Comma) {
                        next();
                        c->items.push_back(expression());
                    }
                }
                expect(Tok::RParen);
                e = c;
            } else {
                // Gives back the levels of the whole chain at once, so sibling chains do not add
                // up.
                depth_ = outer;
                return e;
            }
        }
    }
};
}  // namespace

// Text is tokenized completely before parsing begins, so a bad character near the end is reported
// ahead of an earlier grammar error.
ScriptExpr::Ptr ScriptParser::parseString(const std::string& text) const {
    return Reader(tokenize(text), allowJSON, allowTypes).script();
}
