// The root of every engine and game object that is reached by reference: it
// gives the object its run-time class (name, bases, interfaces, factory and
// named fields, see PixClass.h), its text form, and a shared handle to itself.
//
// Objects are made with make<T>() (PixMake.h), so they are always owned by a
// std::shared_ptr and shared_from_this() works, also inside init().
// A class becomes reflectable by deriving from PixReflectable (directly or
// through its engine base) and declaring PIX_CLASS(ClassName) in its body; see
// PixClass.h for the definition in the .cpp file.
#pragma once
#include <memory>
#include <string>

class PixClass;

class PixReflectable : public std::enable_shared_from_this<PixReflectable> {
public:
    virtual ~PixReflectable() = default;

    // The object's most derived registered class.
    virtual const PixClass& pixClass() const;
    static const PixClass& staticClass();

    // The object's text form; by default its dotted class name.
    virtual std::string toString() const;

    // A shared handle to this object as T, or null when the object is not owned
    // by a shared_ptr (a scratch object on the stack, say).
    template <class T>
    std::shared_ptr<T> sharedAs() {
        return std::static_pointer_cast<T>(weak_from_this().lock());
    }
    template <class T>
    std::shared_ptr<const T> sharedAs() const {
        return std::static_pointer_cast<const T>(weak_from_this().lock());
    }
};

// Declares the class's registration in its body (public section follows).
#define PIX_CLASS(T)                      \
public:                                   \
    static const PixClass& staticClass(); \
    const PixClass& pixClass() const override { return staticClass(); }

// Declares an interface's class entry (interfaces are not PixReflectable).
#define PIX_INTERFACE(T) \
public:                  \
    static const PixClass& staticClass();

// Declares the class entry of a class of statics (a facade with no instances):
// its statics and static operations by name, no factory.
#define PIX_STATICS(T) \
public:                \
    static const PixClass& staticClass();
