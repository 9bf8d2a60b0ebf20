/*
 * Copies one field value into another through typed references, choosing the assignment by kind.
 * Records and lists recurse into their parts and pass the remap along, so references nested inside
 * them are mapped too. Values of different kinds are left uncopied.
 */
#include "platform/core/fields.hpp"

namespace hm {

void CopyFieldValues(ValueRef from, ValueRef to, const RefRemap* remap) {
    if (from.kind != to.kind) return;
    switch (from.kind) {
        case ValueKind::Bool: to.As<bool>() = from.As<bool>(); break;
        case ValueKind::Int:
        case ValueKind::Layer: to.As<int>() = from.As<int>(); break;
        case ValueKind::Mask: to.As<std::uint32_t>() = from.As<std::uint32_t>(); break;
        case ValueKind::Float: to.As<float>() = from.As<float>(); break;
        case ValueKind::String: to.As<std::string>() = from.As<std::string>(); break;
        case ValueKind::Vector2: to.As<Vector2>() = from.As<Vector2>(); break;
        case ValueKind::Vector3: to.As<Vector3>() = from.As<Vector3>(); break;
        case ValueKind::Quaternion: to.As<Quaternion>() = from.As<Quaternion>(); break;
        case ValueKind::Color: to.As<Color>() = from.As<Color>(); break;
        case ValueKind::Enum: to.ops->setEnum(to.ptr, from.ops->getEnum(from.ptr)); break;
        case ValueKind::Ref: {
            Object* target = from.As<RefBase>().GetObject();
            // A null reference stays null; without a remap the copy refers to the same object as
            // the original.
            if (remap && target) target = remap->Map(target);
            to.As<RefBase>().SetObject(target);
            break;
        }
        case ValueKind::Record: {
            // Fields pair up by position, not by name, so both sides must list them in the same
            // order.
            FieldCollector a, b;
            from.ops->visitRecord(from.ptr, a);
            to.ops->visitRecord(to.ptr, b);
            for (std::size_t i = 0; i < a.entries.size() && i < b.entries.size(); ++i)
                CopyFieldValues(a.entries[i].value, b.entries[i].value, remap);
            break;
        }
        case ValueKind::List: {
            std::size_t n = from.ops->listSize(from.ptr);
            // Resize before taking element references: growing a vector can move its elements, and
            // surplus ones in the target must go.
            to.ops->listResize(to.ptr, n);
            for (std::size_t i = 0; i < n; ++i)
                CopyFieldValues(from.ops->listAt(from.ptr, i), to.ops->listAt(to.ptr, i), remap);
            break;
        }
    }
}

}  // namespace hm
