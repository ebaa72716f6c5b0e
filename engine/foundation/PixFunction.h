// A function as a run-time value: what reflection answers for a method read by
// name (bound to its object), for a static operation of a class, and what the
// console calls. It travels in a Dynamic as an opaque handle; every argument
// and the result are Dynamic values.
//
//   Dynamic fn = PixFunction::value([](const PixFunction::Args& a) { return a.size(); });
//   PixFunction::call(fn, {1, 2});   // 2
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Dynamic.h"

class PixFunction {
public:
    using Args = std::vector<Dynamic>;
    using Body = std::function<Dynamic(const Args&)>;

    PixFunction(Body body, std::string name) : body_(std::move(body)), name_(std::move(name)) {}

    Dynamic operator()(const Args& args) const { return body_(args); }
    // The name it was read under ("" for an anonymous function).
    const std::string& name() const { return name_; }

    // A new function value (null for an empty body).
    static Dynamic value(Body body, std::string name = "");
    // The function held by a value; null when the value is not a function.
    static std::shared_ptr<PixFunction> from(const Dynamic& value);
    static bool isFunction(const Dynamic& value) { return from(value) != nullptr; }
    // Calls a function value; throws PixError when the value is not a function.
    static Dynamic call(const Dynamic& function, const Args& args = {});

private:
    Body body_;
    std::string name_;
};
