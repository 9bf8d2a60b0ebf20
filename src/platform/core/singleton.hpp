// The singleton rule: a component registers itself as its class's Instance when it wakes,
// if the slot is empty or holds an object that is gone (its scene unloaded); otherwise the
// slot is left alone. Nothing clears a slot: a destroyed instance simply reads as absent.
#pragma once

#include "platform/core/object.hpp"

namespace hm {

template <class T>
class Singleton {
public:
    static inline Ref<T> Instance;

protected:
    // Call from Awake. Returns whether this object now holds the slot.
    static bool RegisterInstance(T* self) {
        T* current = Instance.Get();
        if (current && current != self) return false;
        Instance = self;
        return true;
    }
};

}  // namespace hm
