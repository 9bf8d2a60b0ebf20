// Object: the base of nodes, components and assets. Ref<T>: a weak handle to one.
// A handle reads as absent the moment its object is destroyed, everywhere at once,
// so no part of the game can hold a dangling pointer.
#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>

namespace hm {

class Object;

// The shared cell that every Ref to an object points at; the object clears it when it dies.
struct ObjectHandle {
    Object* object = nullptr;
};

class Object {
public:
    Object() : handle_(std::make_shared<ObjectHandle>(ObjectHandle{this})) {}
    virtual ~Object() { handle_->object = nullptr; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<ObjectHandle>& Handle() const { return handle_; }
    // A stable number for this run, used by dumps and logs.
    std::uint64_t InstanceId() const { return reinterpret_cast<std::uintptr_t>(handle_.get()); }

private:
    std::shared_ptr<ObjectHandle> handle_;
};

// The part of a Ref that does not depend on its type (used by the field lists).
class RefBase {
public:
    Object* GetObject() const { return handle_ ? handle_->object : nullptr; }
    void SetObject(Object* o) { handle_ = o ? o->Handle() : nullptr; }
    void Reset() { handle_.reset(); }
    explicit operator bool() const { return GetObject() != nullptr; }

protected:
    std::shared_ptr<ObjectHandle> handle_;
};

template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) { SetObject(ToObject(object)); }
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) {
        SetObject(ToObject(static_cast<T*>(other.Get())));
    }

    T* Get() const { return static_cast<T*>(FromObject(GetObject())); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return GetObject() != nullptr; }
    bool operator==(const Ref& o) const { return GetObject() == o.GetObject(); }
    bool operator==(const T* o) const { return Get() == o; }
    bool operator==(std::nullptr_t) const { return GetObject() == nullptr; }

private:
    // Ref<T> may be declared for a type that is only forward-declared; the casts happen where used.
    static Object* ToObject(T* p) { return p ? static_cast<Object*>(p) : nullptr; }
    static T* FromObject(Object* o) { return o ? static_cast<T*>(o) : nullptr; }
};

}  // namespace hm
