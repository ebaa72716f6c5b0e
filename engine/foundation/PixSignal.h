// Signals: publish-and-subscribe channels whose listeners take zero to four values.
//
//   PixTypedSignal<void(std::shared_ptr<PixBasic>)> memberAdded;   // is a PixSignal1
//   memberAdded.add(PixCallback<void(std::shared_ptr<PixBasic>)>::bind(self, &Thing::onAdded));
//   memberAdded.dispatch(member);
//
// Listeners are PixCallback values: a fresh binding of the same method of the same
// object finds the registration made with another one; a lambda listener is found
// only through the PixCallback that registered it. See PixBaseSignal.h for what
// a running dispatch does with listeners added or removed meanwhile.
#pragma once
#include "PixBaseSignal.h"

class PixSignal0 : public PixBaseSignal<> {
public:
    PixSignal0() {
        dispatch = [this] { dispatch0(); };
    }
    void dispatch0() { dispatchValues(); }
};

template <class T1>
class PixSignal1 : public PixBaseSignal<T1> {
public:
    PixSignal1() {
        this->dispatch = [this](T1 v1) { dispatch1(v1); };
    }
    void dispatch1(T1 v1) { this->dispatchValues(v1); }
};

template <class T1, class T2>
class PixSignal2 : public PixBaseSignal<T1, T2> {
public:
    PixSignal2() {
        this->dispatch = [this](T1 v1, T2 v2) { dispatch2(v1, v2); };
    }
    void dispatch2(T1 v1, T2 v2) { this->dispatchValues(v1, v2); }
};

template <class T1, class T2, class T3>
class PixSignal3 : public PixBaseSignal<T1, T2, T3> {
public:
    PixSignal3() {
        this->dispatch = [this](T1 v1, T2 v2, T3 v3) { dispatch3(v1, v2, v3); };
    }
    void dispatch3(T1 v1, T2 v2, T3 v3) { this->dispatchValues(v1, v2, v3); }
};

template <class T1, class T2, class T3, class T4>
class PixSignal4 : public PixBaseSignal<T1, T2, T3, T4> {
public:
    PixSignal4() {
        this->dispatch = [this](T1 v1, T2 v2, T3 v3, T4 v4) { dispatch4(v1, v2, v3, v4); };
    }
    void dispatch4(T1 v1, T2 v2, T3 v3, T4 v4) { this->dispatchValues(v1, v2, v3, v4); }
};

namespace pix_signal_detail {
template <class F>
struct SignalFor;
template <>
struct SignalFor<void()> {
    using type = PixSignal0;
};
template <class T1>
struct SignalFor<void(T1)> {
    using type = PixSignal1<T1>;
};
template <class T1, class T2>
struct SignalFor<void(T1, T2)> {
    using type = PixSignal2<T1, T2>;
};
template <class T1, class T2, class T3>
struct SignalFor<void(T1, T2, T3)> {
    using type = PixSignal3<T1, T2, T3>;
};
template <class T1, class T2, class T3, class T4>
struct SignalFor<void(T1, T2, T3, T4)> {
    using type = PixSignal4<T1, T2, T3, T4>;
};
}  // namespace pix_signal_detail

// The type engine and game code declare a signal with, by its listener type: the
// signal of that arity itself, not a wrapper.
template <class F>
using PixTypedSignal = typename pix_signal_detail::SignalFor<F>::type;
