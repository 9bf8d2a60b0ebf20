// Delegate<Args...>: a multicast callback. Handlers run in the order they were added.
// Adding or removing handlers during a call does not change the call in progress.
// A handler added with an owner is skipped (and dropped) once its owner is destroyed.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/object.hpp"

namespace hm {

using DelegateToken = std::uint64_t;

template <class... Args>
class Delegate {
public:
    using Handler = std::function<void(Args...)>;

    DelegateToken Add(Handler handler) { return AddEntry(std::move(handler), nullptr, false); }
    // The handler lives only as long as its owner.
    DelegateToken Add(const Object* owner, Handler handler) { return AddEntry(std::move(handler), owner, true); }

    void Remove(DelegateToken token) {
        Rewrite([&](Entry& e) { return e.token == token; });
    }
    // Removes every handler the owner added.
    void RemoveOwner(const Object* owner) {
        Rewrite([&](Entry& e) { return e.hasOwner && e.ownerHandle.lock().get() == (owner ? owner->Handle().get() : nullptr); });
    }
    void Clear() { entries_ = std::make_shared<const std::vector<Entry>>(); }

    bool HasSubscribers() const {
        for (const Entry& e : *entries_)
            if (e.Alive()) return true;
        return false;
    }

    void Invoke(Args... args) const {
        // Hold this call's list: changes made by handlers build a new list.
        std::shared_ptr<const std::vector<Entry>> snapshot = entries_;
        for (const Entry& e : *snapshot) {
            if (e.Alive()) e.handler(args...);
        }
    }
    void operator()(Args... args) const { Invoke(args...); }

private:
    struct Entry {
        DelegateToken token = 0;
        Handler handler;
        bool hasOwner = false;
        std::weak_ptr<ObjectHandle> ownerHandle;
        bool Alive() const {
            if (!hasOwner) return true;
            auto h = ownerHandle.lock();
            return h && h->object;
        }
    };

    DelegateToken AddEntry(Handler handler, const Object* owner, bool hasOwner) {
        auto next = std::make_shared<std::vector<Entry>>();
        next->reserve(entries_->size() + 1);
        for (const Entry& e : *entries_)
            if (e.Alive()) next->push_back(e);
        Entry entry;
        entry.token = ++lastToken_;
        entry.handler = std::move(handler);
        entry.hasOwner = hasOwner;
        if (owner) entry.ownerHandle = owner->Handle();
        next->push_back(std::move(entry));
        entries_ = std::move(next);
        return lastToken_;
    }

    template <class Pred>
    void Rewrite(Pred remove) {
        auto next = std::make_shared<std::vector<Entry>>();
        for (const Entry& e : *entries_) {
            Entry copy = e;
            if (!remove(copy) && copy.Alive()) next->push_back(std::move(copy));
        }
        entries_ = std::move(next);
    }

    std::shared_ptr<const std::vector<Entry>> entries_ = std::make_shared<const std::vector<Entry>>();
    DelegateToken lastToken_ = 0;
};

}  // namespace hm
