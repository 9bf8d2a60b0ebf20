#include "platform/assets/json_fields.hpp"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <set>

#include "platform/assets/action_list.hpp"
#include "platform/core/layers.hpp"

namespace hm {

void ReadContext::Fail(const std::string& where, const std::string& message) {
    if (!error.empty()) return;
    error = file + ": " + where + (where.empty() ? "" : ": ") + message;
}

std::optional<Json> ParseJson(const std::string& text, std::string& error) {
    // The library reports where the syntax broke only through its exception; it stays here.
    try {
        return Json::parse(text);
    } catch (const Json::exception& e) {
        error = std::string("syntax error: ") + e.what();
        return std::nullopt;
    }
}

std::string DescribeJson(const Json& v) {
    switch (v.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: return "an integer";
        case Json::value_t::number_float: return "a number";
        case Json::value_t::string: return "a string";
        case Json::value_t::array: return "an array";
        case Json::value_t::object: return "an object";
        default: return "an unsupported value";
    }
}

namespace {

// A JSON number a float can hold: 1e300 would be an undefined conversion.
bool IsFloatNumber(const Json& v) { return v.is_number() && std::fabs(v.get<double>()) <= FLT_MAX; }

bool ReadFloats(const Json& v, float* out, std::size_t minCount, std::size_t maxCount, std::size_t& count) {
    if (v.is_array()) {
        if (v.size() < minCount || v.size() > maxCount) return false;
        count = v.size();
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (!IsFloatNumber(v[i])) return false;
            out[i] = v[i].get<float>();
        }
        return true;
    }
    if (v.is_object()) {
        static const char* names[] = {"x", "y", "z", "w"};
        count = 0;
        for (std::size_t i = 0; i < maxCount; ++i) {
            auto it = v.find(names[i]);
            if (it == v.end()) break;
            if (!IsFloatNumber(*it)) return false;
            out[i] = it->get<float>();
            count = i + 1;
        }
        return count >= minCount && count == v.size();
    }
    return false;
}

bool ParseHexColor(const std::string& s, Color& c) {
    if (s.size() != 7 && s.size() != 9) return false;
    if (s[0] != '#') return false;
    unsigned parts[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < (s.size() - 1) / 2; ++i) {
        unsigned value = 0;
        for (int k = 0; k < 2; ++k) {
            char ch = s[1 + i * 2 + static_cast<std::size_t>(k)];
            value <<= 4;
            if (ch >= '0' && ch <= '9') value |= static_cast<unsigned>(ch - '0');
            else if (ch >= 'a' && ch <= 'f') value |= static_cast<unsigned>(ch - 'a' + 10);
            else if (ch >= 'A' && ch <= 'F') value |= static_cast<unsigned>(ch - 'A' + 10);
            else return false;
        }
        parts[i] = value;
    }
    c = {parts[0] / 255.0f, parts[1] / 255.0f, parts[2] / 255.0f, parts[3] / 255.0f};
    return true;
}

std::string JoinField(const std::string& path, const std::string& name) { return path.empty() ? name : path + "." + name; }

std::string FieldWhere(const std::string& where, const std::string& fieldPath) {
    if (fieldPath.empty()) return where;
    return where + (where.empty() ? "" : " ") + "field \"" + fieldPath + "\"";
}

class JsonReader : public FieldVisitor {
public:
    JsonReader(const Json& object, ReadContext& ctx, const std::string& where, const std::string& fieldPath)
        : object_(object), ctx_(ctx), where_(where), fieldPath_(fieldPath) {}

    void Visit(const char* name, ValueRef value) override {
        visited_.insert(name);
        auto it = object_.find(name);
        if (it == object_.end()) return;
        ReadValue(*it, value, ctx_, where_, JoinField(fieldPath_, name));
    }
    void OnActionList(ActionList& list) override {
        ctx_.actionLists.emplace_back(&list, FieldWhere(where_, fieldPath_));
    }

    void CheckUnknown(const std::vector<std::string>& reserved) {
        for (auto it = object_.begin(); it != object_.end(); ++it) {
            const std::string& key = it.key();
            if (visited_.count(key) || std::find(reserved.begin(), reserved.end(), key) != reserved.end()) continue;
            ctx_.Fail(FieldWhere(where_, JoinField(fieldPath_, key)), "unknown field");
            return;
        }
    }

private:
    const Json& object_;
    ReadContext& ctx_;
    const std::string& where_;
    const std::string& fieldPath_;
    std::set<std::string, std::less<>> visited_;
};

}  // namespace

void ReadFields(const Json& object, ValueRef target, ReadContext& ctx, const std::string& where,
                const std::vector<std::string>& reserved, const std::string& fieldPath) {
    if (!object.is_object()) {
        ctx.Fail(FieldWhere(where, fieldPath), "expected an object, got " + DescribeJson(object));
        return;
    }
    JsonReader reader(object, ctx, where, fieldPath);
    target.ops->visitRecord(target.ptr, reader);
    reader.CheckUnknown(reserved);
}

void ReadValue(const Json& v, ValueRef target, ReadContext& ctx, const std::string& owner, const std::string& fieldPath) {
    const std::string where = FieldWhere(owner, fieldPath);
    auto expect = [&](const char* what) { ctx.Fail(where, std::string("expected ") + what + ", got " + DescribeJson(v)); };
    float f[4] = {0, 0, 0, 0};
    std::size_t n = 0;
    switch (target.kind) {
        case ValueKind::Bool:
            if (!v.is_boolean()) return expect("a boolean");
            target.As<bool>() = v.get<bool>();
            return;
        case ValueKind::Int:
        case ValueKind::Enum: {
            long long value = 0;
            if (v.is_number_integer()) {
                value = v.get<long long>();
            } else if (v.is_number_float() && std::floor(v.get<double>()) == v.get<double>()) {
                // Checked before the cast: a float beyond long long (1e30) must not reach it.
                const double whole = v.get<double>();
                if (whole < INT32_MIN || whole > INT32_MAX) return expect("a 32-bit integer");
                value = static_cast<long long>(whole);
            } else {
                return expect("an integer");
            }
            if (value < INT32_MIN || value > INT32_MAX) return expect("a 32-bit integer");
            if (target.kind == ValueKind::Int) target.As<int>() = static_cast<int>(value);
            else target.ops->setEnum(target.ptr, static_cast<int>(value));
            return;
        }
        case ValueKind::Mask: {
            // A number, or a list of layer names.
            if (v.is_number_unsigned() || (v.is_number_integer() && v.get<long long>() >= 0)) {
                if (v.get<unsigned long long>() > 0xFFFFFFFFull) return expect("a 32-bit layer mask");
                target.As<std::uint32_t>() = static_cast<std::uint32_t>(v.get<unsigned long long>());
                return;
            }
            if (!v.is_array()) return expect("a layer mask (a number or a list of layer names)");
            std::uint32_t mask = 0;
            for (const Json& name : v) {
                int layer = name.is_string() ? Layers::NameToLayer(name.get<std::string>()) : -1;
                if (layer < 0) return ctx.Fail(where, "no layer named " + name.dump());
                mask |= Layers::Bit(layer);
            }
            target.As<std::uint32_t>() = mask;
            return;
        }
        case ValueKind::Float:
            if (!IsFloatNumber(v)) return expect("a number");
            target.As<float>() = v.get<float>();
            return;
        case ValueKind::String:
            if (!v.is_string()) return expect("a string");
            target.As<std::string>() = v.get<std::string>();
            return;
        case ValueKind::Vector2:
            if (!ReadFloats(v, f, 2, 2, n)) return expect("[x, y]");
            target.As<Vector2>() = {f[0], f[1]};
            return;
        case ValueKind::Vector3:
            if (!ReadFloats(v, f, 3, 3, n)) return expect("[x, y, z]");
            target.As<Vector3>() = {f[0], f[1], f[2]};
            return;
        case ValueKind::Quaternion:
            if (!ReadFloats(v, f, 3, 4, n)) return expect("Euler angles [x, y, z] or a quaternion [x, y, z, w]");
            target.As<Quaternion>() = n == 3 ? Quaternion::Euler(f[0], f[1], f[2]) : Quaternion{f[0], f[1], f[2], f[3]}.normalized();
            return;
        case ValueKind::Color: {
            Color c;
            if (v.is_string() && ParseHexColor(v.get<std::string>(), c)) {
                target.As<Color>() = c;
                return;
            }
            if (!v.is_array() || !ReadFloats(v, f, 3, 4, n)) return expect("[r, g, b, a] or \"#rrggbb\"");
            target.As<Color>() = {f[0], f[1], f[2], n == 4 ? f[3] : 1.0f};
            return;
        }
        case ValueKind::Ref:
            if (v.is_null()) {
                target.As<RefBase>().Reset();
                return;
            }
            if (!v.is_string()) return expect("a node path or an \"@asset\" name");
            if (v.get<std::string>().empty()) {
                target.As<RefBase>().Reset();
                return;
            }
            ctx.refs.push_back({&target.As<RefBase>(), target.ops, v.get<std::string>(), where});
            return;
        case ValueKind::Record:
            ReadFields(v, target, ctx, owner, {}, fieldPath);
            return;
        case ValueKind::List:
            if (!v.is_array()) return expect("an array");
            target.ops->listResize(target.ptr, v.size());
            for (std::size_t i = 0; i < v.size() && ctx.ok(); ++i)
                ReadValue(v[i], target.ops->listAt(target.ptr, i), ctx, owner, fieldPath + "[" + std::to_string(i) + "]");
            return;
    }
}

namespace {

class JsonWriter : public FieldVisitor {
public:
    explicit JsonWriter(const RefEncoder& encode) : encode_(encode) {}
    void Visit(const char* name, ValueRef value) override { out[name] = WriteValue(value, encode_); }
    Json out = Json::object();

private:
    const RefEncoder& encode_;
};

}  // namespace

Json WriteFields(ValueRef source, const RefEncoder& encodeRef) {
    JsonWriter writer(encodeRef);
    source.ops->visitRecord(source.ptr, writer);
    return std::move(writer.out);
}

Json WriteValue(ValueRef source, const RefEncoder& encodeRef) {
    switch (source.kind) {
        case ValueKind::Bool: return source.As<bool>();
        case ValueKind::Int: return source.As<int>();
        case ValueKind::Mask: return source.As<std::uint32_t>();
        case ValueKind::Enum: return source.ops->getEnum(source.ptr);
        case ValueKind::Float: return source.As<float>();
        case ValueKind::String: return source.As<std::string>();
        case ValueKind::Vector2: {
            auto& v = source.As<Vector2>();
            return Json::array({v.x, v.y});
        }
        case ValueKind::Vector3: {
            auto& v = source.As<Vector3>();
            return Json::array({v.x, v.y, v.z});
        }
        case ValueKind::Quaternion: {
            auto& q = source.As<Quaternion>();
            return Json::array({q.x, q.y, q.z, q.w});
        }
        case ValueKind::Color: {
            auto& c = source.As<Color>();
            return Json::array({c.r, c.g, c.b, c.a});
        }
        case ValueKind::Ref: {
            const Object* o = source.As<RefBase>().GetObject();
            return o ? encodeRef(o) : Json(nullptr);
        }
        case ValueKind::Record: return WriteFields(source, encodeRef);
        case ValueKind::List: {
            Json arr = Json::array();
            std::size_t n = source.ops->listSize(source.ptr);
            for (std::size_t i = 0; i < n; ++i) arr.push_back(WriteValue(source.ops->listAt(source.ptr, i), encodeRef));
            return arr;
        }
    }
    return nullptr;
}

}  // namespace hm
