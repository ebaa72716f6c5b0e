/*
 * Turns a typed line into an expression tree and evaluates it on one shared interpreter, and
 * describes the same functions to the reflection layer under script names. Text goes from
 * parseCommand to runExpr, and the interpreter's field accesses come back through Interp::get and
 * Interp::set into PixReflect. init has to run before a command is parsed or a name registered,
 * because parser and interp start out null and are dereferenced without a test.
 */
#include "ConsoleUtil.h"

#include <algorithm>

#include "LogFrontEnd.h"
#include "LogStyle.h"
#include "PixClass.h"
#include "PixFunction.h"
#include "PixG.h"
#include "PixMake.h"
#include "PixReflect.h"
#include "PixStringUtil.h"

std::shared_ptr<ScriptParser> ConsoleUtil::parser;
std::shared_ptr<ConsoleUtil::Interp> ConsoleUtil::interp;

const PixClass& ConsoleUtil::staticClass() {
    // The builder chain runs once, on the first call; later calls return the same class object.
    static const PixClass& cls =
        PixClass::define<ConsoleUtil>("pix.system.debug.console.ConsoleUtil")
            .staticField("parser", &ConsoleUtil::parser)
            .staticField("interp", &ConsoleUtil::interp)
            .staticMethod("init", &ConsoleUtil::init)
            .customStatic(
                "parseCommand",
                [] {
                    // Wrapped by hand to supply an empty command when no argument is given, and to
                    // box the tree as an opaque handle that the runExpr wrapper can unwrap.
                    return PixFunction::value(
                        [](const PixFunction::Args& a) {
                            return Dynamic::opaque(parseCommand(a.empty() ? "" : a[0].str()));
                        },
                        "parseCommand");
                },
                nullptr)
            .staticMethod("runCommand", &ConsoleUtil::runCommand)
            .customStatic(
                "runExpr",
                [] {
                    return PixFunction::value(
                        [](const PixFunction::Args& a) {
                            // Expects the handle produced by the parseCommand wrapper; without an
                            // argument a null expression is passed on to the interpreter.
                            return runExpr(a.empty() ? nullptr : a[0].opaqueAs<ScriptExpr>());
                        },
                        "runExpr");
                },
                nullptr)
            .staticMethod("registerObject", &ConsoleUtil::registerObject)
            .staticMethod("registerFunction", &ConsoleUtil::registerFunction)
            .staticMethod("getFields", &ConsoleUtil::getFields)
            .staticMethod("sortFields", &ConsoleUtil::sortFields)
            .staticMethod("log", &ConsoleUtil::log)
            .build();
    return cls;
}
PIX_REGISTER_CLASS(ConsoleUtil)

const PixClass& ConsoleUtil::Interp::staticClass() {
    static const PixClass& cls = PixClass::define<ConsoleUtil::Interp>("pix.system.debug.console.Interp")
                                     .extends<ScriptInterp>()
                                     .method("getGlobals", &ConsoleUtil::Interp::getGlobals)
                                     .method("toArray", &ConsoleUtil::Interp::toArray)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(ConsoleUtil::Interp)

std::vector<std::string> ConsoleUtil::Interp::getGlobals() const {
    // Duplicates are kept: a name present in both maps is listed twice, first as a local and then
    // as a variable.
    std::vector<std::string> names = toArray(locals.keys());
    // The loop keeps the vector returned by toArray alive until it ends, so its strings can be
    // moved out instead of copied.
    for (auto& name : toArray(variables.keys())) names.push_back(std::move(name));
    return names;
}

std::vector<std::string> ConsoleUtil::Interp::toArray(const std::vector<std::string>& keys) const {
    std::vector<std::string> list;
    for (const auto& key : keys) list.push_back(key);
    return list;
}

Dynamic ConsoleUtil::Interp::get(const Dynamic& object, const std::string& field) {
    if (object.isNull()) invalidAccess(field);
    return PixReflect::getProperty(object, field);
}

Dynamic ConsoleUtil::Interp::set(const Dynamic& object, const std::string& field, const Dynamic& value) {
    // The null test short-circuits, so setProperty runs just for a non-null object, and its false
    // result ends in the same error.
    if (object.isNull() || !PixReflect::setProperty(object, field, value)) invalidAccess(field);
    return value;
}

void ConsoleUtil::init() {
    auto p = make<ScriptParser>();
    p->allowJSON = true;
    p->allowTypes = true;
    parser = p;
    interp = make<Interp>();
}

ScriptExpr::Ptr ConsoleUtil::parseCommand(std::string command) {
    // back() is undefined on an empty string, hence the first test. One character at most goes:
    // "a;;" is parsed as "a;".
    if (!command.empty() && command.back() == ';') command.pop_back();
    return parser->parseString(command);
}

Dynamic ConsoleUtil::runCommand(const std::string& command) { return runExpr(parseCommand(command)); }

Dynamic ConsoleUtil::runExpr(const ScriptExpr::Ptr& expr) { return interp->expr(expr); }

namespace {
// Strings, arrays, records, objects, classes and handles of other kit
// objects; not numbers, booleans, enumeration values (Ints) or functions.
bool isReflectiveObject(const Dynamic& v) {
    // Functions are held back from the opaque case so that registerObject ignores them and leaves
    // them to registerFunction.
    return v.isString() || v.isArray() || v.isRecord() || v.isObject() ||
           (v.isOpaque() && !PixFunction::isFunction(v));
}

// Searching backwards from position 0 can match at index 0 alone, so this tests the prefix without
// scanning the rest of the string.
bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }
}  // namespace

void ConsoleUtil::registerObject(const std::string& alias, const Dynamic& object) {
    // Objects and functions go into the same variables map, so both kinds share one set of aliases
    // and getGlobals lists them together.
    if (object.isNull() || isReflectiveObject(object)) interp->variables.set(alias, object);
}

void ConsoleUtil::registerFunction(const std::string& alias, const Dynamic& function) {
    if (PixFunction::isFunction(function)) interp->variables.set(alias, function);
}

// Gathers the raw names, folds accessors into their property and sorts. For example get_x, set_x,
// _z, y becomes x, _z, y after folding and x, y, _z after sorting.
std::vector<std::string> ConsoleUtil::getFields(const Dynamic& value) {
    std::vector<std::string> names;
    // Strings and arrays list their built-in classes' fields and methods; kit
    // handles have no class to list.
    if (isReflectiveObject(value)) names = PixReflect::propertyNames(value);
    auto constructs = std::find(names.begin(), names.end(), "__constructs__");
    // Erasing end() would be undefined, so the entry is removed just when it was found.
    if (constructs != names.end()) names.erase(constructs);

    std::vector<std::string> result;
    auto has = [](const std::vector<std::string>& list, const std::string& name) {
        return std::find(list.begin(), list.end(), name) != list.end();
    };
    for (const auto& name : names) {
        if (startsWith(name, "get_") || startsWith(name, "set_")) {
            std::string bare = name.substr(4);
            // The search in names covers a property that is also listed under its plain name,
            // wherever it stands; the search in result covers the second accessor of a get_/set_
            // pair.
            if (!has(names, bare) && !has(result, bare)) result.push_back(bare);
        } else {
            result.push_back(name);
        }
    }
    return sortFields(result);
}

std::vector<std::string> ConsoleUtil::sortFields(const std::vector<std::string>& names) {
    std::vector<std::string> underscored, others;
    // Splits before sorting so that the underscore cannot influence the order between groups: _b,
    // C, a, _A ends as a, C, _A, _b.
    for (const auto& name : names) (startsWith(name, "_") ? underscored : others).push_back(name);
    PixStringUtil::sortAlphabetically(others);
    PixStringUtil::sortAlphabetically(underscored);
    for (auto& name : underscored) others.push_back(std::move(name));
    return others;
}

void ConsoleUtil::log(const Dynamic& data) {
    // Without a log front end the data is dropped silently. The one-element array keeps data that
    // is itself an array as a single item.
    if (PixG::log) PixG::log->advanced(Dynamic::array({data}), Dynamic(LogStyle::CONSOLE));
}
