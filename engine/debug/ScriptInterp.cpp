/*
 * Evaluates a script tree by recursion, one switch case per node kind, each answering a value.
 * Names resolve through locals and then globals, while field reads and writes pass through the
 * virtual get and set. Declarations inside blocks are logged in declared_, and restore replays
 * that log backwards when a block ends. Failures leave as ScriptError exceptions, so the block
 * depth is kept by a destructor.
 */
#include "ScriptInterp.h"

#include <source_location>

#include "PixClass.h"
#include "PixFunction.h"
#include "PixReflect.h"
#include "PixTrace.h"
#include "ScriptError.h"

const PixClass& ScriptInterp::staticClass() {
    static const PixClass& cls = PixClass::define<ScriptInterp>("scriptkit.Interp")
                                     .method("get", &ScriptInterp::get)
                                     .method("set", &ScriptInterp::set)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(ScriptInterp)

void ScriptInterp::init() {
    variables.set("null", Dynamic());
    variables.set("true", true);
    variables.set("false", false);
    variables.set("trace", PixFunction::value(
                               [](const PixFunction::Args& args) {
                                   std::string text;
                                   for (size_t i = 0; i < args.size(); i++)
                                       text += (i ? ", " : "") + args[i].toString();
                                   PixTrace::trace(text, std::source_location::current());
                                   return Dynamic();
                               },
                               "trace"));
}

void ScriptInterp::invalidAccess(const std::string& field) {
    throw ScriptError(ScriptError::Kind::EInvalidAccess, field);
}

Dynamic ScriptInterp::get(const Dynamic& object, const std::string& field) {
    if (object.isNull()) invalidAccess(field);
    if (object.isRecord() || PixClass::fromValue(object)) return PixReflect::getProperty(object, field);
    return PixReflect::getField(object, field);
}

// A null object is rejected before the write is tried, and a refused write ends in the same error.
// Answering the value is what lets a.x = b.y = 1 store 1 in both places.
Dynamic ScriptInterp::set(const Dynamic& object, const std::string& field, const Dynamic& value) {
    if (object.isNull() || !PixReflect::setProperty(object, field, value)) invalidAccess(field);
    return value;
}

Dynamic ScriptInterp::resolve(const std::string& name, int pos) const {
    if (const Dynamic* v = locals.find(name)) return *v;
    if (const Dynamic* v = variables.find(name)) return *v;
    throw ScriptError(ScriptError::Kind::EUnknownVariable, name, pos);
}

// Assigning to a name that is not a local writes a global, which outlives the block: { var x = 1;
// x = 2; y = 3 } forgets x but leaves y set to 3.
void ScriptInterp::assign(const std::string& name, const Dynamic& value) {
    if (Dynamic* v = locals.find(name))
        *v = value;
    else
        variables.set(name, value);
}

Dynamic ScriptInterp::call(const Dynamic& function, const std::vector<Dynamic>& args,
                           const std::string& what) {
    auto fn = PixFunction::from(function);
    if (!fn) throw ScriptError(ScriptError::Kind::EInvalidCall, what);
    return (*fn)(args);
}

// Undoes the newest declaration first. If x was 1 and a block declares it as 2 and then 3, the log
// holds old values 1 and 2; undoing 2 and then 1 ends at the right one.
void ScriptInterp::restore(size_t count) {
    while (declared_.size() > count) {
        Declared d = std::move(declared_.back());
        declared_.pop_back();
        if (d.had)
            locals.set(d.name, d.old);
        else
            locals.remove(d.name);
    }
}

namespace {
// The callee as written, for the message of a failed call.
std::string describe(const ScriptExpr& e) {
    switch (e.kind) {
        case ScriptExpr::Kind::Ident:
            return e.name;
        case ScriptExpr::Kind::Field:
            return (e.target ? describe(*e.target) : std::string()) + "." + e.name;
        case ScriptExpr::Kind::Call:
            return (e.target ? describe(*e.target) : std::string()) + "()";
        default:
            return "value";
    }
}
}  // namespace

Dynamic ScriptInterp::expr(const ScriptExpr::Ptr& e) {
    if (!e) return Dynamic();
    switch (e->kind) {
        case ScriptExpr::Kind::Const:
            return e->value;
        case ScriptExpr::Kind::Ident:
            return resolve(e->name, e->pos);
        case ScriptExpr::Kind::Field:
            return get(expr(e->target), e->name);
        case ScriptExpr::Kind::Call: {
            // The callee is evaluated first, then the arguments from left to right. The check that
            // it is a function comes last, so the arguments' effects happen even when the call
            // fails.
            Dynamic function = expr(e->target);
            std::vector<Dynamic> args;
            args.reserve(e->items.size());
            for (const auto& a : e->items) args.push_back(expr(a));
            return call(function, args, describe(*e->target));
        }
        case ScriptExpr::Kind::Assign: {
            const ScriptExpr& place = *e->target;
            if (place.kind == ScriptExpr::Kind::Field) {
                // The object is evaluated before the right side, so an assignment made there
                // cannot change which object is written.
                Dynamic object = expr(place.target);
                Dynamic value = expr(e->right);
                return set(object, place.name, value);
            }
            // The parser lets through just names and fields as places, so this one is a name.
            Dynamic value = expr(e->right);
            assign(place.name, value);
            return value;
        }
        case ScriptExpr::Kind::Var: {
            // Evaluated before the name is touched, so var x = x reads the outer x. A missing
            // initial value gives null.
            Dynamic value = expr(e->target);
            // Outside a block nothing is logged, and the variable stays in locals for later
            // scripts.
            if (blockDepth_ > 0) {
                const Dynamic* old = locals.find(e->name);
                declared_.push_back(Declared{e->name, old != nullptr, old ? *old : Dynamic()});
            }
            locals.set(e->name, value);
            return Dynamic();
        }
        case ScriptExpr::Kind::Block: {
            // A failed block keeps what it declared before failing; only a block
            // that ends normally forgets its declarations.
            struct Level {
                ScriptInterp& in;
                explicit Level(ScriptInterp& i) : in(i) { in.blockDepth_++; }
                // Runs on a throw too, when restore was skipped: the depth still returns to zero
                // and the leftover log entries are dropped without being undone.
                ~Level() {
                    if (--in.blockDepth_ == 0) in.declared_.clear();
                }
            } level(*this);
            // Marks where this block's entries begin, so an inner block leaves the outer one's
            // declarations alone.
            size_t mark = declared_.size();
            Dynamic last;
            for (const auto& s : e->items) last = expr(s);
            restore(mark);
            return last;
        }
        case ScriptExpr::Kind::Object: {
            Dynamic record = Dynamic::record();
            for (size_t i = 0; i < e->keys.size(); i++) record.set(e->keys[i], expr(e->items[i]));
            return record;
        }
        case ScriptExpr::Kind::Array: {
            Dynamic list = Dynamic::array();
            for (const auto& item : e->items) list.push(expr(item));
            return list;
        }
        case ScriptExpr::Kind::Neg: {
            Dynamic value = expr(e->target);
            // The check comes first because negate answers null for a non-number, which would hide
            // the mistake.
            if (!value.isNumber()) throw ScriptError(ScriptError::Kind::EInvalidOp, "-", e->pos);
            return ScriptExpr::negate(value);
        }
    }
    return Dynamic();
}
