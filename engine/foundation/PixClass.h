// The class registry and the field-by-name facility.
//
// Every reflectable class has one PixClass: its dotted name as the engine
// prints it ("pix.math.PixPoint"), its base class, the interfaces it
// implements, a no-argument factory (make<T>(), used by resetState, pools and
// recycling) and its named fields, each read and written through the class's
// own getters and setters. Subclasses add their fields; a lookup walks up the
// base chain, so an overridden virtual setter is reached through the base's
// entry as well.
//
// Making a class reflectable and registered:
//
//   // PixThing.h
//   class PixThing : public PixBase, public IPixDestroyable {
//       PIX_CLASS(PixThing)
//   public:
//       double speed = 0;
//       virtual double set_speed(double v);
//       double get_size() const;
//       void destroy() override;
//   };
//
//   // PixThing.cpp
//   const PixClass& PixThing::staticClass() {
//       static const PixClass& cls = PixClass::define<PixThing>("pix.util.PixThing")
//           .extends<PixBase>()                 // the direct base (omit for none)
//           .implements<IPixDestroyable>()      // each interface
//           .field("speed", &PixThing::speed, &PixThing::set_speed)  // read field, write via setter
//           .property("size", &PixThing::get_size)                   // read-only property
//           .build();
//       return cls;
//   }
//   PIX_REGISTER_CLASS(PixThing)   // makes PixClass::byName find it from start-up on
//
// Interfaces are plain abstract classes with PIX_INTERFACE(IName) in their body
// and PixClass::define<IName>("pix.util.IName").asInterface().build().
// Default-constructible concrete classes get the factory make<T>()
// automatically; .noFactory() or .factory(fn) change that.
//
// Methods and statics are reached by name the same way:
//
//           .method("reset", &PixThing::reset)                  // callable by name
//           .staticField("COUNT", &PixThing::COUNT)             // a static variable
//           .staticMethod("fromName", &PixThing::fromName)      // a static operation
//           .constructor<std::optional<int>>()                  // made by name with arguments
//
// A method's arguments arrive as a list of Dynamic values, each converted to
// its parameter's type (a missing argument converts from null); a method read
// by name is a bound function value (PixFunction). A static method reads as a
// function value too, so a class's statics list its operations as well.
// Classes of statics (facades) have an entry of their own: they declare
// PIX_STATICS(T) in their body and define<T>() like any class, without a factory.
//
// Field values travel as Dynamic (PixDynamicConvert decides the conversion).
// Dotted paths, records, properties and calls by name are handled by PixReflect.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "Dynamic.h"
#include "PixFunction.h"
#include "PixMake.h"
#include "PixReflectable.h"

struct PixField {
    std::string name;
    std::function<Dynamic(const PixReflectable&)> get;         // empty for a write-only field
    std::function<void(PixReflectable&, const Dynamic&)> set;  // empty for a read-only field
};

struct PixMethod {
    std::string name;
    std::function<Dynamic(PixReflectable&, const PixFunction::Args&)> call;
};

// A static variable, property or operation of a class (an operation reads as
// its function value and cannot be written).
struct PixStatic {
    std::string name;
    std::function<Dynamic()> get;
    std::function<void(const Dynamic&)> set;  // empty when read-only
};

class PixClass {
public:
    template <class T>
    class Builder;

    template <class T>
    static Builder<T> define(std::string name);

    const std::string& name() const { return name_; }
    // The name after the last ".".
    std::string simpleName() const;
    const PixClass* base() const { return base_; }
    const std::vector<const PixClass*>& interfaces() const { return interfaces_; }
    bool isInterface() const { return isInterface_; }

    // True when this class is other, or derives from it, or implements it
    // (through its bases and interfaces, transitively).
    bool is(const PixClass& other) const;
    // "Is this object an instance of this class": false for null.
    bool isInstance(const PixReflectable* object) const;
    bool isInstance(const std::shared_ptr<PixReflectable>& object) const { return isInstance(object.get()); }

    bool canCreate() const { return static_cast<bool>(factory_) || static_cast<bool>(constructor_); }
    // A new instance made with no arguments, or null without a factory.
    std::shared_ptr<PixReflectable> create() const;
    // A new instance made from an argument list: the class's constructor when it
    // declares one, else the no-argument factory; null when it has neither.
    std::shared_ptr<PixReflectable> create(const PixFunction::Args& args) const;

    // The field of that name in this class or its nearest base, or null.
    const PixField* findField(std::string_view name) const;
    // Every field name, base classes first, each class in declaration order;
    // a name redeclared by a subclass appears once, at the base's place.
    std::vector<std::string> fieldNames() const;

    // The method of that name in this class or its nearest base, or null.
    const PixMethod* findMethod(std::string_view name) const;
    // Every method name, base classes first, each name once.
    std::vector<std::string> methodNames() const;
    // The instance field list as reflection lists it: for each class from the
    // root down, its fields and then its methods, each name once.
    std::vector<std::string> instanceFieldNames() const;

    // The class's own statics (statics are not inherited).
    const PixStatic* findStatic(std::string_view name) const;
    std::vector<std::string> staticNames() const;

    // A class as a run-time value, and back (null for any other value).
    static Dynamic value(const PixClass* cls);
    static const PixClass* fromValue(const Dynamic& value);

    // The registry.
    static const PixClass* byName(std::string_view name);
    static std::vector<const PixClass*> all();

private:
    std::string name_;
    const PixClass* base_ = nullptr;
    std::vector<const PixClass*> interfaces_;
    bool isInterface_ = false;
    std::function<std::shared_ptr<PixReflectable>()> factory_;
    std::vector<PixField> fields_;
    std::vector<PixMethod> methods_;
    std::vector<PixStatic> statics_;
    std::function<std::shared_ptr<PixReflectable>(const PixFunction::Args&)> constructor_;

    explicit PixClass(std::string name) : name_(std::move(name)) {}
    static const PixClass& registerClass(PixClass* cls);
};

template <class T>
class PixClass::Builder {
public:
    explicit Builder(std::string name) : cls_(new PixClass(std::move(name))) {
        if constexpr (std::is_base_of_v<PixReflectable, T> && std::is_default_constructible_v<T> &&
                      !std::is_abstract_v<T>)
            cls_->factory_ = [] { return std::static_pointer_cast<PixReflectable>(make<T>()); };
    }

    template <class B>
    Builder& extends() {
        static_assert(std::is_base_of_v<B, T>, "extends<B>: B must be a base of the class");
        cls_->base_ = &B::staticClass();
        return *this;
    }
    template <class I>
    Builder& implements() {
        static_assert(std::is_base_of_v<I, T>, "implements<I>: the class must derive from I");
        cls_->interfaces_.push_back(&I::staticClass());
        return *this;
    }
    Builder& asInterface() {
        cls_->isInterface_ = true;
        cls_->factory_ = nullptr;
        return *this;
    }
    Builder& noFactory() {
        cls_->factory_ = nullptr;
        return *this;
    }
    Builder& factory(std::function<std::shared_ptr<PixReflectable>()> f) {
        cls_->factory_ = std::move(f);
        return *this;
    }

    // A data member read and written directly.
    template <class C, class V>
    Builder& field(std::string name, V C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        return add(std::move(name), getterOf(member), [member](PixReflectable& o, const Dynamic& d) {
            static_cast<T&>(o).*member = PixDynamicConvert<V>::from(d);
        });
    }
    // A data member read directly and written through its setter (any return type).
    template <class C, class V, class C2, class R, class P>
    Builder& field(std::string name, V C::*member, R (C2::*setter)(P)) {
        static_assert(std::is_base_of_v<C, T> && std::is_base_of_v<C2, T>);
        return add(std::move(name), getterOf(member), setterOf(setter));
    }
    // A computed property: getter, and optionally a setter.
    template <class C, class R>
    Builder& property(std::string name, R (C::*getter)() const) {
        static_assert(std::is_base_of_v<C, T>);
        return add(std::move(name), propertyGetter(getter), nullptr);
    }
    template <class C, class R, class C2, class R2, class P>
    Builder& property(std::string name, R (C::*getter)() const, R2 (C2::*setter)(P)) {
        static_assert(std::is_base_of_v<C, T> && std::is_base_of_v<C2, T>);
        return add(std::move(name), propertyGetter(getter), setterOf(setter));
    }
    // Getters that are not const-qualified (the engine's virtual get_ accessors).
    template <class C, class R>
    Builder& property(std::string name, R (C::*getter)()) {
        static_assert(std::is_base_of_v<C, T>);
        return add(std::move(name), propertyGetter(getter), nullptr);
    }
    template <class C, class R, class C2, class R2, class P>
    Builder& property(std::string name, R (C::*getter)(), R2 (C2::*setter)(P)) {
        static_assert(std::is_base_of_v<C, T> && std::is_base_of_v<C2, T>);
        return add(std::move(name), propertyGetter(getter), setterOf(setter));
    }
    // Free-form accessors, for fields that need more than a member pointer.
    Builder& custom(std::string name, std::function<Dynamic(const T&)> get,
                    std::function<void(T&, const Dynamic&)> set) {
        std::function<Dynamic(const PixReflectable&)> g;
        std::function<void(PixReflectable&, const Dynamic&)> s;
        if (get) g = [get](const PixReflectable& o) { return get(static_cast<const T&>(o)); };
        if (set) s = [set](PixReflectable& o, const Dynamic& d) { set(static_cast<T&>(o), d); };
        return add(std::move(name), std::move(g), std::move(s));
    }

    // A method callable by name (const or not, any return type).
    template <class M>
    requires std::is_member_function_pointer_v<M> Builder& method(std::string name, M m) {
        cls_->methods_.push_back(PixMethod{std::move(name), methodCaller(m)});
        return *this;
    }
    // A method with free-form argument handling (parameters no Dynamic converts to).
    Builder& customMethod(std::string name, std::function<Dynamic(T&, const PixFunction::Args&)> body) {
        cls_->methods_.push_back(PixMethod{std::move(name), [body](PixReflectable& o, const PixFunction::Args& a) {
                                               return body(static_cast<T&>(o), a);
                                           }});
        return *this;
    }

    // A static variable read and written directly, or written through its setter.
    template <class V>
    Builder& staticField(std::string name, V* variable) {
        return addStatic(std::move(name), [variable] { return PixDynamicConvert<std::remove_cv_t<V>>::to(*variable); },
                         [variable](const Dynamic& d) { *variable = PixDynamicConvert<V>::from(d); });
    }
    template <class V, class R, class P>
    Builder& staticField(std::string name, V* variable, R (*setter)(P)) {
        return addStatic(std::move(name), [variable] { return PixDynamicConvert<std::remove_cv_t<V>>::to(*variable); },
                         [setter](const Dynamic& d) { setter(PixDynamicConvert<std::remove_cvref_t<P>>::from(d)); });
    }
    // A read-only static variable (constants).
    template <class V>
    Builder& staticConstant(std::string name, const V* variable) {
        return addStatic(std::move(name), [variable] { return PixDynamicConvert<std::remove_cv_t<V>>::to(*variable); },
                         nullptr);
    }
    // A static property: its getter, and optionally its setter.
    template <class R>
    Builder& staticProperty(std::string name, R (*getter)()) {
        return addStatic(std::move(name), [getter] { return PixDynamicConvert<std::remove_cvref_t<R>>::to(getter()); },
                         nullptr);
    }
    template <class R, class R2, class P>
    Builder& staticProperty(std::string name, R (*getter)(), R2 (*setter)(P)) {
        return addStatic(std::move(name), [getter] { return PixDynamicConvert<std::remove_cvref_t<R>>::to(getter()); },
                         [setter](const Dynamic& d) { setter(PixDynamicConvert<std::remove_cvref_t<P>>::from(d)); });
    }
    // A static operation, read by name as its function value.
    template <class R, class... P>
    Builder& staticMethod(std::string name, R (*fn)(P...)) {
        PixFunction::Body body = [fn](const PixFunction::Args& args) {
            return invokeWith<R, P...>([fn](auto&&... v) -> decltype(auto) { return fn(std::forward<decltype(v)>(v)...); },
                                       args, std::index_sequence_for<P...>{});
        };
        std::string fnName = name;
        return addStatic(std::move(name), [body, fnName] { return PixFunction::value(body, fnName); }, nullptr);
    }
    // A static with free-form accessors (either may be empty).
    Builder& customStatic(std::string name, std::function<Dynamic()> get, std::function<void(const Dynamic&)> set) {
        return addStatic(std::move(name), std::move(get), std::move(set));
    }

    // Construction by name with an argument list: make<T>(the arguments
    // converted to P...), a missing argument converting from null.
    template <class... P>
    Builder& constructor() {
        static_assert(std::is_base_of_v<PixReflectable, T>, "constructor<P...>: the class must be reflectable");
        cls_->constructor_ = [](const PixFunction::Args& args) {
            return construct<P...>(args, std::index_sequence_for<P...>{});
        };
        return *this;
    }

    // Construction by name with free-form argument handling (defaults kept).
    Builder& constructor(std::function<std::shared_ptr<T>(const PixFunction::Args&)> fn) {
        cls_->constructor_ = [fn](const PixFunction::Args& args) -> std::shared_ptr<PixReflectable> {
            return fn(args);
        };
        return *this;
    }

    const PixClass& build() { return PixClass::registerClass(cls_); }

private:
    PixClass* cls_;

    Builder& addStatic(std::string name, std::function<Dynamic()> get, std::function<void(const Dynamic&)> set) {
        cls_->statics_.push_back(PixStatic{std::move(name), std::move(get), std::move(set)});
        return *this;
    }

    template <class P>
    static std::remove_cvref_t<P> argument(const PixFunction::Args& args, size_t i) {
        static const Dynamic none;
        return PixDynamicConvert<std::remove_cvref_t<P>>::from(i < args.size() ? args[i] : none);
    }
    // Calls f with the arguments converted to P..., and gives its result as a
    // Dynamic (null for void).
    template <class R, class... P, class F, size_t... I>
    static Dynamic invokeWith(F&& f, const PixFunction::Args& args, std::index_sequence<I...>) {
        if constexpr (std::is_void_v<R>) {
            f(argument<P>(args, I)...);
            return Dynamic();
        } else {
            return PixDynamicConvert<std::remove_cvref_t<R>>::to(f(argument<P>(args, I)...));
        }
    }
    template <class... P, size_t... I>
    static std::shared_ptr<PixReflectable> construct(const PixFunction::Args& args, std::index_sequence<I...>) {
        return make<T>(argument<P>(args, I)...);
    }
    template <class C, class R, class... P>
    static std::function<Dynamic(PixReflectable&, const PixFunction::Args&)> methodCaller(R (C::*m)(P...)) {
        static_assert(std::is_base_of_v<C, T>);
        return [m](PixReflectable& o, const PixFunction::Args& args) {
            T& self = static_cast<T&>(o);
            return invokeWith<R, P...>([&](auto&&... v) -> decltype(auto) { return (self.*m)(std::forward<decltype(v)>(v)...); },
                                       args, std::index_sequence_for<P...>{});
        };
    }
    template <class C, class R, class... P>
    static std::function<Dynamic(PixReflectable&, const PixFunction::Args&)> methodCaller(R (C::*m)(P...) const) {
        static_assert(std::is_base_of_v<C, T>);
        return [m](PixReflectable& o, const PixFunction::Args& args) {
            const T& self = static_cast<const T&>(o);
            return invokeWith<R, P...>([&](auto&&... v) -> decltype(auto) { return (self.*m)(std::forward<decltype(v)>(v)...); },
                                       args, std::index_sequence_for<P...>{});
        };
    }

    Builder& add(std::string name, std::function<Dynamic(const PixReflectable&)> get,
                 std::function<void(PixReflectable&, const Dynamic&)> set) {
        cls_->fields_.push_back(PixField{std::move(name), std::move(get), std::move(set)});
        return *this;
    }
    template <class C, class V>
    static std::function<Dynamic(const PixReflectable&)> getterOf(V C::*member) {
        return [member](const PixReflectable& o) {
            return PixDynamicConvert<std::remove_cv_t<V>>::to(static_cast<const T&>(o).*member);
        };
    }
    template <class C, class R>
    static std::function<Dynamic(const PixReflectable&)> propertyGetter(R (C::*getter)() const) {
        return [getter](const PixReflectable& o) {
            return PixDynamicConvert<std::remove_cvref_t<R>>::to((static_cast<const T&>(o).*getter)());
        };
    }
    template <class C, class R>
    static std::function<Dynamic(const PixReflectable&)> propertyGetter(R (C::*getter)()) {
        return [getter](const PixReflectable& o) {
            return PixDynamicConvert<std::remove_cvref_t<R>>::to(
                (const_cast<T&>(static_cast<const T&>(o)).*getter)());
        };
    }
    template <class C, class R, class P>
    static std::function<void(PixReflectable&, const Dynamic&)> setterOf(R (C::*setter)(P)) {
        return [setter](PixReflectable& o, const Dynamic& d) {
            (static_cast<T&>(o).*setter)(PixDynamicConvert<std::remove_cvref_t<P>>::from(d));
        };
    }
};

template <class T>
PixClass::Builder<T> PixClass::define(std::string name) {
    return Builder<T>(std::move(name));
}

// Registers the class when the program is loaded (the registration itself
// touches no engine state), so byName() finds it from start-up on.
#define PIX_REGISTER_CLASS_CAT2(a, b) a##b
#define PIX_REGISTER_CLASS_CAT(a, b) PIX_REGISTER_CLASS_CAT2(a, b)
#define PIX_REGISTER_CLASS(T)                                                                              \
    namespace {                                                                                            \
    [[maybe_unused]] const bool PIX_REGISTER_CLASS_CAT(pixClassRegistered_, __COUNTER__) = (T::staticClass(), \
                                                                                         true);            \
    }
