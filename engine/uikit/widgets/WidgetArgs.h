// The argument list of a widget made by name: a missing or null argument
// takes the constructor's default.
#pragma once
#include <optional>
#include <string>

#include "PixCallback.h"
#include "PixFunction.h"

struct WidgetArgs {
    const PixFunction::Args& args;

    bool has(size_t i) const { return i < args.size() && !args[i].isNull(); }
    Dynamic at(size_t i) const { return i < args.size() ? args[i] : Dynamic(); }
    double number(size_t i, double def) const { return has(i) ? args[i].asFloat() : def; }
    int integer(size_t i, int def) const { return has(i) ? args[i].asInt() : def; }
    bool flag(size_t i, bool def) const { return has(i) ? args[i].asBool() : def; }
    // A function argument as a click callback; empty when absent.
    PixCallback<void()> callback(size_t i) const {
        if (!has(i)) return {};
        Dynamic fn = args[i];
        return PixCallback<void()>([fn] { PixFunction::call(fn); });
    }
    // A function argument as a choice callback, called with the chosen id;
    // empty when absent.
    PixCallback<void(const std::string&)> choiceCallback(size_t i) const {
        if (!has(i)) return {};
        Dynamic fn = args[i];
        return PixCallback<void(const std::string&)>(
            [fn](const std::string& id) { PixFunction::call(fn, {Dynamic(id)}); });
    }
    std::optional<std::string> text(size_t i) const {
        if (!has(i)) return std::nullopt;
        return args[i].isString() ? args[i].str() : args[i].toString();
    }
};
