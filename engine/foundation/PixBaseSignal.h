// The common state and algorithms of every signal: registration, deferred removal
// and the dispatch loop.
//
// While a dispatch runs, removals are queued and applied when the outermost
// dispatch ends (nested dispatches of the same signal count as one), listeners
// added meanwhile are called by the running dispatch, and one-shot listeners are
// removed after it. A listener that throws ends the dispatch: the exception
// passes on to the caller, and the queued removals are still applied.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "IPixSignal.h"
#include "PixDestroyUtil.h"
#include "PixError.h"
#include "PixSignalHandler.h"

template <class... A>
class PixBaseSignal : public IPixSignal<A...> {
public:
    using Listener = PixCallback<void(A...)>;
    using Handler = PixSignalHandler<A...>;
    using HandlerList = std::vector<std::shared_ptr<Handler>>;

    // Bound by each concrete signal to its own dispatch operation.
    std::function<void(A...)> dispatch;
    // The registrations in order; null once the signal is destroyed.
    std::shared_ptr<HandlerList> handlers = std::make_shared<HandlerList>();
    // Handlers whose removal was asked during a dispatch (may hold one twice).
    std::shared_ptr<HandlerList> pendingRemove = std::make_shared<HandlerList>();
    // The number of dispatch loops running on this signal (nested ones included).
    int processingListeners = 0;

    PixBaseSignal() = default;
    // The dispatch binding refers to this very object.
    PixBaseSignal(const PixBaseSignal&) = delete;
    PixBaseSignal& operator=(const PixBaseSignal&) = delete;

    const std::function<void(A...)>& get_dispatch() const override { return dispatch; }

    void add(const Listener& listener) override {
        if (listener) registerListener(listener, false);
    }

    void addOnce(const Listener& listener) override {
        if (listener) registerListener(listener, true);
    }

    void remove(const Listener& listener) override {
        if (!listener || !handlers) return;
        std::shared_ptr<Handler> handler = getHandler(listener);
        if (!handler) return;
        if (processingListeners > 0) {
            if (pendingRemove) pendingRemove->push_back(handler);
            return;
        }
        for (auto it = handlers->begin(); it != handlers->end(); ++it) {
            if (*it == handler) {
                handlers->erase(it);
                break;
            }
        }
        handler->destroy();
    }

    void removeAll() override {
        if (handlers) PixDestroyUtil::destroyArray(*handlers);
    }

    bool has(const Listener& listener) const override { return listener && getHandler(listener) != nullptr; }

    // Leaves the signal without lists; later operations do nothing.
    void destroy() override {
        removeAll();
        handlers = nullptr;
        pendingRemove = nullptr;
    }

    // The first handler whose listener equals the given one.
    std::shared_ptr<Handler> getHandler(const Listener& listener) const {
        if (!handlers) return nullptr;
        for (const auto& handler : *handlers)
            if (handler->listener && *handler->listener == listener) return handler;
        return nullptr;
    }

    // The existing handler for the listener, or a new one appended to the list.
    std::shared_ptr<Handler> registerListener(const Listener& listener, bool once) {
        if (!handlers) return nullptr;
        if (std::shared_ptr<Handler> existing = getHandler(listener)) {
            if (existing->dispatchOnce == once) return existing;
            throw PixError(
                "You cannot addOnce() then add() the same listener without removing the relationship first.");
        }
        auto handler = std::make_shared<Handler>(listener, once);
        handlers->push_back(handler);
        return handler;
    }

protected:
    // The one dispatch algorithm behind dispatch0 ... dispatch4.
    void dispatchValues(A... values) {
        if (!handlers) return;
        std::shared_ptr<HandlerList> list = handlers;  // the list as it is now, kept alive
        ++processingListeners;
        DispatchScope scope{this};
        // The length is read again before every step: handlers added meanwhile are called too.
        for (size_t i = 0; i < list->size(); ++i) {
            std::shared_ptr<Handler> handler = (*list)[i];
            std::shared_ptr<const Listener> listener = handler->listener;
            if (!listener) continue;
            if (handler->dispatchOnce) {
                // Queued before the call, so a one-shot listener that throws is gone too.
                remove(*listener);
            }
            (*listener)(values...);
        }
    }

private:
    // Ends one dispatch loop, on the error path too; the outermost applies the removals.
    struct DispatchScope {
        PixBaseSignal* signal;
        ~DispatchScope() { signal->endDispatch(); }
    };

    void endDispatch() {
        if (--processingListeners > 0) return;
        processingListeners = 0;
        std::shared_ptr<HandlerList> pending = pendingRemove;
        if (!pending || pending->empty()) return;
        for (size_t i = 0; i < pending->size(); ++i) {
            // A handler destroyed meanwhile (removeAll, or queued twice) has no listener left.
            std::shared_ptr<const Listener> listener = (*pending)[i]->listener;
            if (listener) remove(*listener);
        }
        pending->clear();
    }
};
