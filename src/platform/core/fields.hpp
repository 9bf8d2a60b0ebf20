// Field lists. Every component, settings asset and record declares its fields once:
//
//     void Fields(FieldVisitor& f) { f("speed", speed); f("target", target); }
//
// One visitor of that list loads the object from JSON, another dumps it, another copies
// it into a clone. A field is reached through a ValueRef: a typed reference that the
// visitors read and write without knowing the owner's class.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/core/object.hpp"

namespace hm {

class FieldVisitor;
class Node;
class Component;
class Asset;

// Layer: an int holding a layer number 0-31 (files may write the layer's name).
enum class ValueKind { Bool, Int, Mask, Float, String, Vector2, Vector3, Quaternion, Color, Enum, Ref, Record, List, Layer };

struct ValueRef;

// Operations that depend on the field's C++ type, one static table per type.
struct ValueOps {
    // Enum: read and write the value as its 32-bit number.
    int (*getEnum)(const void*) = nullptr;
    void (*setEnum)(void*, int) = nullptr;
    // Ref: the object a reference to `candidate` should hold (a node's component of the
    // field's type, say), or null when the candidate does not fit.
    Object* (*acceptRef)(Object* candidate) = nullptr;
    const char* refTypeName = nullptr;
    // Record: visit its fields.
    void (*visitRecord)(void*, FieldVisitor&) = nullptr;
    // List: size, resize and element access.
    std::size_t (*listSize)(const void*) = nullptr;
    void (*listResize)(void*, std::size_t) = nullptr;
    ValueRef (*listAt)(void*, std::size_t) = nullptr;
};

struct ValueRef {
    ValueKind kind;
    void* ptr;
    const ValueOps* ops = nullptr;

    template <class T>
    T& As() const { return *static_cast<T*>(ptr); }
};

// A record type is any struct with `void Fields(FieldVisitor&)`.
template <class T>
concept FieldRecord = requires(T& t, FieldVisitor& f) { t.Fields(f); };

template <class T>
struct IsStdVector : std::false_type {};
template <class T, class A>
struct IsStdVector<std::vector<T, A>> : std::true_type {
    using Element = T;
};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};

namespace ref_detail {
// The candidate as a node: itself, or the node a component sits on.
Object* AsNode(Object* candidate);
// The candidate when `cast` accepts it, else the first component of its node that `cast` accepts.
Object* FindOnNode(Object* candidate, Object* (*cast)(Object*));
}  // namespace ref_detail

// What a Ref<T> field holds when a file names `candidate`: for a component type, the
// component of that type on the named node.
template <class T>
Object* AcceptRefTarget(Object* candidate) {
    if (!candidate) return nullptr;
    if constexpr (std::is_same_v<T, Node>) {
        return ref_detail::AsNode(candidate);
    } else if constexpr (std::is_base_of_v<Component, T>) {
        return ref_detail::FindOnNode(candidate, [](Object* o) -> Object* { return dynamic_cast<T*>(o); });
    } else {
        return dynamic_cast<T*>(candidate);
    }
}

template <class T>
ValueRef MakeValueRef(T& value);

template <class T>
const ValueOps* OpsFor() {
    static const ValueOps ops = [] {
        ValueOps o;
        if constexpr (std::is_enum_v<T>) {
            o.getEnum = [](const void* p) { return static_cast<int>(*static_cast<const T*>(p)); };
            o.setEnum = [](void* p, int v) { *static_cast<T*>(p) = static_cast<T>(v); };
        } else if constexpr (IsRef<T>::value) {
            o.acceptRef = &AcceptRefTarget<typename IsRef<T>::Target>;
        } else if constexpr (IsStdVector<T>::value) {
            o.listSize = [](const void* p) { return static_cast<const T*>(p)->size(); };
            o.listResize = [](void* p, std::size_t n) { static_cast<T*>(p)->resize(n); };
            o.listAt = [](void* p, std::size_t i) { return MakeValueRef((*static_cast<T*>(p))[i]); };
        } else if constexpr (FieldRecord<T>) {
            o.visitRecord = [](void* p, FieldVisitor& f) { static_cast<T*>(p)->Fields(f); };
        }
        return o;
    }();
    return &ops;
}

template <class T>
ValueRef MakeValueRef(T& value) {
    using U = std::remove_cv_t<T>;
    static_assert(!std::is_same_v<U, std::vector<bool>>, "use std::vector<char> or a record list");
    if constexpr (std::is_same_v<U, bool>) return {ValueKind::Bool, &value};
    else if constexpr (std::is_same_v<U, int>) return {ValueKind::Int, &value};
    else if constexpr (std::is_same_v<U, std::uint32_t>) return {ValueKind::Mask, &value};  // a layer mask
    else if constexpr (std::is_same_v<U, float>) return {ValueKind::Float, &value};
    else if constexpr (std::is_same_v<U, std::string>) return {ValueKind::String, &value};
    else if constexpr (std::is_same_v<U, Vector2>) return {ValueKind::Vector2, &value};
    else if constexpr (std::is_same_v<U, Vector3>) return {ValueKind::Vector3, &value};
    else if constexpr (std::is_same_v<U, Quaternion>) return {ValueKind::Quaternion, &value};
    else if constexpr (std::is_same_v<U, Color>) return {ValueKind::Color, &value};
    else if constexpr (std::is_enum_v<U>) {
        static_assert(sizeof(U) == 4, "game enumerations are 32-bit");
        return {ValueKind::Enum, &value, OpsFor<U>()};
    } else if constexpr (IsRef<U>::value) return {ValueKind::Ref, &value, OpsFor<U>()};
    else if constexpr (IsStdVector<U>::value) return {ValueKind::List, &value, OpsFor<U>()};
    else if constexpr (FieldRecord<U>) return {ValueKind::Record, &value, OpsFor<U>()};
    else static_assert(sizeof(U) == 0, "this field type has no visitor support");
}

// A layer number field (0-31), which files may write by the layer's name.
inline ValueRef LayerRef(int& layer) { return {ValueKind::Layer, &layer}; }

class ActionList;

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    template <class T>
    void operator()(const char* name, T& value) {
        Visit(name, MakeValueRef(value));
    }

    virtual void Visit(const char* name, ValueRef value) = 0;
    // Called by every ActionList a visitor passes, so a loader can resolve it afterwards.
    virtual void OnActionList(ActionList&) {}

    // A node's children, declared in its field list; the visitor that walks trees (a dump)
    // descends here, the others leave the hierarchy to whoever builds it.
    virtual void VisitChildren(const char* /*name*/, Node& /*node*/) {}

    // Run-time state: derived from the other fields while the game runs (a node's world pose).
    // Dumps write it; readers accept it and ignore it, so a dump loads back; copies skip it.
    // Owners compute the values only when WantsRunTime() says they will be used.
    virtual bool WantsRunTime() const { return false; }
    virtual void VisitRunTime(const char* /*name*/, ValueRef /*value*/) {}
};

// Collects the fields of an object as (name, reference) pairs.
class FieldCollector : public FieldVisitor {
public:
    struct Entry {
        const char* name;
        ValueRef value;
    };
    void Visit(const char* name, ValueRef value) override { entries.push_back({name, value}); }
    std::vector<Entry> entries;
};

// Maps a reference found while copying fields (an object inside a cloned subtree to its clone).
class RefRemap {
public:
    virtual ~RefRemap() = default;
    virtual Object* Map(Object* original) const = 0;
};

// Copies every field of `from` into `to`; both are visited with the same field list.
void CopyFieldValues(ValueRef from, ValueRef to, const RefRemap* remap);
template <class T>
void CopyFields(T& from, T& to, const RefRemap* remap = nullptr) {
    CopyFieldValues(MakeValueRef(from), MakeValueRef(to), remap);
}

}  // namespace hm
