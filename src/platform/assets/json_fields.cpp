/*
 * Converts JSON into typed values and back, guided by ValueRef, which pairs a pointer with a kind
 * and its operations. Reading goes from ReadFields to a JsonReader that the record calls for its
 * fields, then to ReadValueAt, which recurses into records and lists. References and action lists
 * are not filled in during the read: they are queued in ReadContext as an owner and a trail, and
 * the Locate functions walk that trail once the read is done. The first error recorded in the
 * context stays, and later steps check it and stop. WriteFields and WriteValue make the opposite
 * walk.
 */
#include "platform/assets/json_fields.hpp"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <optional>
#include <set>

#include "platform/assets/action_list.hpp"
#include "platform/assets/load_limits.hpp"
#include "platform/core/layers.hpp"

namespace hm {

// Only the first error is kept, as later ones often follow from it. With file "a.json" and where
// "field "speed"", the result reads: a.json: field "speed": expected a number, got a string. An
// empty `where` drops the middle part.
void ReadContext::Fail(const std::string& where, const std::string& message) {
    if (!error.empty()) return;
    error = file + ": " + where + (where.empty() ? "" : ": ") + message;
}

namespace {

// Records where a text stopped being JSON, without the exception the parser's own entry
// points would throw.
class SyntaxErrorCatcher : public nlohmann::json_sax<Json> {
public:
    std::string message;
    // The value callbacks only return true, which tells the parser to go on until it meets the
    // error.
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        // "[json.exception.parse_error.101] parse error at line 1, column 9: ..." without its tag.
        std::string_view what = e.what();
        // The tag is cut only when the text starts with '[' and a "] " follows, so a message in
        // another form is kept whole.
        if (auto tag = what.find("] "); !what.empty() && what.front() == '[' && tag != std::string_view::npos)
            what.remove_prefix(tag + 2);
        message = std::string(what.substr(0, 300));
        // False stops the parser at this first error.
        return false;
    }
};

}  // namespace

// Nesting is measured on the raw text before a document is built, so the recursive walks over the
// result have a bounded depth.
std::optional<Json> ParseJson(std::string_view text, std::string& error) {
    if (std::optional<std::size_t> at = FindNestingBeyond(text)) {
        error = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels at byte " + std::to_string(*at);
        return std::nullopt;
    }
    // With exceptions off, a syntax error gives a discarded value that carries no message. Only
    // then is the text parsed a second time with the catcher to learn where it went wrong.
    Json doc = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (!doc.is_discarded()) return doc;
    SyntaxErrorCatcher catcher;
    Json::sax_parse(text.begin(), text.end(), &catcher);
    error = "syntax error: " + (catcher.message.empty() ? std::string("not valid JSON") : catcher.message);
    return std::nullopt;
}

// Makes text fit for a one-line message by escaping quotes, backslashes and control bytes.
// maxBytes limits the input taken, so the result can be longer through its quotes, escapes and
// dots.
std::string QuoteText(std::string_view text, std::size_t maxBytes) {
    bool cut = false;
    if (text.size() > maxBytes) {
        // text[end] is the first byte left out and exists because the text is longer than
        // maxBytes. For "aé" (61 C3 A9) and a limit of 2, it is A9, a continuation byte, so `end`
        // steps back to 1 and the whole é goes.
        std::size_t end = maxBytes;
        // Not inside a UTF-8 sequence.
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
        text = text.substr(0, end);
        cut = true;
    }
    std::string out = "\"";
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20 || c == 0x7f) {
            static const char* digits = "0123456789abcdef";
            // Two hex digits, high half first: a newline (0x0a) becomes \x0a.
            out += "\\x";
            out += digits[c >> 4];
            out += digits[c & 15];
        } else {
            out += ch;
        }
    }
    out += cut ? "...\"" : "\"";
    return out;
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

// Accepts [1, 2, 3] or {"x": 1, "y": 2, "z": 3}. `out` may be partly written when this returns
// false, so callers pass a scratch array and copy from it only on success. maxCount may be at most
// 4, the number of names below.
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
            // Stops at the first missing name, so the components must be present from x onwards
            // without a gap.
            if (it == v.end()) break;
            if (!IsFloatNumber(*it)) return false;
            out[i] = it->get<float>();
            count = i + 1;
        }
        // Equal sizes mean the object holds no other key: {"x", "y", "z"} read as two floats
        // counts 2 against a size of 3 and is refused.
        return count >= minCount && count == v.size();
    }
    return false;
}

// Takes "#rrggbb" or "#rrggbbaa" in either letter case and writes `c` only on success. "#ff8000"
// gives parts 255, 128, 0 and the preset alpha 255, so about (1, 0.502, 0, 1).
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

// Builds the place shown in messages: asset "X" and "route[1].target" give: asset "X" field
// "route[1].target".
std::string FieldWhere(const std::string& where, const std::string& fieldPath) {
    if (fieldPath.empty()) return where;
    return where + (where.empty() ? "" : " ") + "field \"" + fieldPath + "\"";
}

// Whether `trail` is `place` or lies inside it ("route" holds "route[1].target").
bool IsAtOrInside(const std::string& trail, const std::string& place) {
    if (trail.size() < place.size() || trail.compare(0, place.size(), place) != 0) return false;
    return trail.size() == place.size() || trail[place.size()] == '[' || trail[place.size()] == '.';
}

// Marks pending entries at or inside a place as forgotten. They stay in the vector because the
// trail map stores indices into it, and removing one would shift those after it.
template <class Pending>
void ForgetInside(std::vector<Pending>& pending, PendingPlaces& places, const FieldPlace& place) {
    const auto owner = places.find(place.owner.ptr);
    if (owner == places.end()) return;
    auto& byTrail = owner->second;
    // Every trail at or inside the place starts with it, so they are one sorted range.
    for (auto it = byTrail.lower_bound(place.trail);
         it != byTrail.end() && it->first.compare(0, place.trail.size(), place.trail) == 0;) {
        // The range also holds names that merely start alike. For "route", the trail "route2"
        // sorts between "route.x" and "route[0]", so it has to be stepped over rather than end the
        // loop.
        if (!IsAtOrInside(it->first, place.trail)) {
            ++it;
            continue;
        }
        pending[it->second].forgotten = true;
        it = byTrail.erase(it);
    }
}

// The map is updated first, while pending.size() is still the index the entry will get and the
// entry has not been moved from. Keying by owner keeps equal trails in different objects apart,
// and a repeated trail points to its newest entry.
template <class Pending>
void AddPending(std::vector<Pending>& pending, PendingPlaces& places, Pending entry) {
    places[entry.place.owner.ptr].insert_or_assign(entry.place.trail, pending.size());
    pending.push_back(std::move(entry));
}

// An override writes `place` again: what earlier reads left pending there is replaced.
void ForgetPendingAt(ReadContext& ctx, const FieldPlace& place) {
    if (!ctx.overriding) return;
    ForgetInside(ctx.refs, ctx.refPlaces, place);
    ForgetInside(ctx.actionLists, ctx.actionListPlaces, place);
}

// Declared ahead because values and records read each other recursively. fieldPath is used for
// messages and place.trail for finding the value again; they can differ, since ReadFields accepts
// a starting fieldPath while its trail starts empty.
void ReadValueAt(const Json& v, ValueRef target, ReadContext& ctx, const std::string& owner, const std::string& fieldPath,
                 const FieldPlace& place);
void ReadFieldsAt(const Json& object, ValueRef target, ReadContext& ctx, const std::string& where,
                  const std::vector<std::string>& reserved, const std::string& fieldPath, const FieldPlace& place);

// The record drives the read: it names its fields and the reader looks each one up in the object.
// A field the JSON lacks keeps the value it had. The reader holds references to its arguments, so
// it must not outlive the call that made it.
class JsonReader : public FieldVisitor {
public:
    JsonReader(const Json& object, ReadContext& ctx, const std::string& where, const std::string& fieldPath,
               const FieldPlace& place)
        : object_(object), ctx_(ctx), where_(where), fieldPath_(fieldPath), place_(place) {}

    void Visit(const char* name, ValueRef value) override {
        // Noted before the lookup, so that CheckUnknown recognises the name whatever happens next.
        visited_.insert(name);
        auto it = object_.find(name);
        // After an error the remaining fields are left unread.
        if (it == object_.end() || !ctx_.ok()) return;
        ReadValueAt(*it, value, ctx_, where_, JoinField(fieldPath_, name), {place_.owner, JoinField(place_.trail, name)});
    }
    void OnActionList(ActionList&) override {
        // The queued place is that of the record itself, not of a field, which is why
        // LocateActionList expects a record at the end of the trail.
        AddPending(ctx_.actionLists, ctx_.actionListPlaces, PendingActionList{place_, FieldWhere(where_, fieldPath_)});
    }
    // Run-time state in a file (a dump read back) is accepted and left unread.
    void VisitRunTime(const char* name, ValueRef) override { visited_.insert(name); }

    // Works only after the record has been visited, since it treats as unknown each key that is
    // neither in visited_ nor reserved. It reports the first one and stops.
    void CheckUnknown(const std::vector<std::string>& reserved) {
        for (auto it = object_.begin(); it != object_.end(); ++it) {
            const std::string& key = it.key();
            if (visited_.count(key) || std::find(reserved.begin(), reserved.end(), key) != reserved.end()) continue;
            ctx_.Fail(where_ + (where_.empty() ? "" : " ") + "field " + QuoteText(JoinField(fieldPath_, key)), "unknown field");
            return;
        }
    }

private:
    const Json& object_;
    ReadContext& ctx_;
    const std::string& where_;
    const std::string& fieldPath_;
    const FieldPlace& place_;
    std::set<std::string, std::less<>> visited_;
};

void ReadFieldsAt(const Json& object, ValueRef target, ReadContext& ctx, const std::string& where,
                  const std::vector<std::string>& reserved, const std::string& fieldPath, const FieldPlace& place) {
    if (!object.is_object()) {
        ctx.Fail(FieldWhere(where, fieldPath), "expected an object, got " + DescribeJson(object));
        return;
    }
    JsonReader reader(object, ctx, where, fieldPath, place);
    target.ops->visitRecord(target.ptr, reader);
    if (ctx.ok()) reader.CheckUnknown(reserved);
}

// A whole number within 32 bits, from an integer or from a float with no fraction.
std::optional<int> ReadInt32(const Json& v) {
    // Unsigned comes first because the library also counts unsigned numbers as integers, and a
    // value above the int64 range would wrap in the branch below.
    if (v.is_number_unsigned()) {
        if (v.get<std::uint64_t>() > static_cast<std::uint64_t>(INT32_MAX)) return std::nullopt;
        return static_cast<int>(v.get<std::uint64_t>());
    }
    if (v.is_number_integer()) {
        const std::int64_t value = v.get<std::int64_t>();
        if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
        return static_cast<int>(value);
    }
    if (v.is_number_float()) {
        // Checked before the cast: a float beyond the range (1e30) must not reach it.
        const double whole = v.get<double>();
        // 2.0 gives 2, while 2.5 differs from its floor and is refused.
        if (std::floor(whole) != whole || whole < INT32_MIN || whole > INT32_MAX) return std::nullopt;
        return static_cast<int>(whole);
    }
    return std::nullopt;
}

// Reads one value by the target's kind. The scalar and vector cases check the JSON before they
// write, so a refused value leaves the target as it was; a list or record may be partly filled
// when an error stops it.
void ReadValueAt(const Json& v, ValueRef target, ReadContext& ctx, const std::string& owner, const std::string& fieldPath,
                 const FieldPlace& place) {
    const std::string where = FieldWhere(owner, fieldPath);
    auto expect = [&](const char* what) { ctx.Fail(where, std::string("expected ") + what + ", got " + DescribeJson(v)); };
    // Scratch space for ReadFloats, which may fail after writing some components.
    float f[4] = {0, 0, 0, 0};
    std::size_t n = 0;
    switch (target.kind) {
        case ValueKind::Bool:
            if (!v.is_boolean()) return expect("a boolean");
            target.As<bool>() = v.get<bool>();
            return;
        case ValueKind::Int:
        case ValueKind::Enum: {
            std::optional<int> value = ReadInt32(v);
            if (!value) return expect(v.is_number() ? "a 32-bit integer" : "an integer");
            if (target.kind == ValueKind::Int) target.As<int>() = *value;
            else target.ops->setEnum(target.ptr, *value);
            return;
        }
        case ValueKind::Mask: {
            // A number, or a list of layer names.
            if (v.is_number_unsigned() || (v.is_number_integer() && v.get<std::int64_t>() >= 0)) {
                // A negative number does not reach this test: it falls to the array check below
                // and is reported there.
                if (v.get<std::uint64_t>() > 0xFFFFFFFFull) return expect("a 32-bit layer mask");
                target.As<std::uint32_t>() = static_cast<std::uint32_t>(v.get<std::uint64_t>());
                return;
            }
            if (!v.is_array()) return expect("a layer mask (a number or a list of layer names)");
            // Collected in a local, so an unknown name leaves the target's mask unchanged. An
            // empty list gives 0, no layers.
            std::uint32_t mask = 0;
            for (const Json& name : v) {
                int layer = name.is_string() ? Layers::NameToLayer(name.get<std::string>()) : -1;
                if (layer < 0)
                    return ctx.Fail(where, "no layer named " + (name.is_string() ? QuoteText(name.get<std::string>()) : DescribeJson(name)));
                mask |= Layers::Bit(layer);
            }
            target.As<std::uint32_t>() = mask;
            return;
        }
        case ValueKind::Layer: {
            long long layer = -1;
            // Unsigned numbers above 31 keep layer at -1, so a huge one never goes through the
            // signed conversion. Negative ones are converted and caught by the range test below.
            if (v.is_number_integer() && !(v.is_number_unsigned() && v.get<std::uint64_t>() > 31)) layer = v.get<std::int64_t>();
            else if (v.is_string()) layer = Layers::NameToLayer(v.get<std::string>());
            if (layer < 0 || layer > 31) {
                // A wrong number is shown by its value: for 40 the message ends in "got 40" and
                // not in "got an integer".
                const std::string got = v.is_string() ? QuoteText(v.get<std::string>()) : v.is_number_integer() ? v.dump() : DescribeJson(v);
                return ctx.Fail(where, "expected a layer name or a number from 0 to 31, got " + got);
            }
            target.As<int>() = static_cast<int>(layer);
            return;
        }
        case ValueKind::Float:
            if (!IsFloatNumber(v)) return expect("a number");
            target.As<float>() = v.get<float>();
            return;
        case ValueKind::String:
            if (!v.is_string()) return expect("a string");
            if (v.get_ref<const std::string&>().size() > kMaxStringBytes)
                return ctx.Fail(where, "a string longer than " + std::to_string(kMaxStringBytes) + " bytes");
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
        case ValueKind::Quaternion: {
            if (!ReadFloats(v, f, 3, 4, n)) return expect("Euler angles [x, y, z] or a quaternion [x, y, z, w]");
            // The count decides the meaning: three numbers are Euler angles, four are a
            // quaternion.
            if (n == 3) {
                target.As<Quaternion>() = Quaternion::Euler(f[0], f[1], f[2]);
                return;
            }
            // Computed in double because the square of a large float would overflow a float. [0,
            // 0, 0, 2] has length 2, so the scale is 0.5 and the result is [0, 0, 0, 1].
            const double length = std::sqrt(double(f[0]) * f[0] + double(f[1]) * f[1] + double(f[2]) * f[2] + double(f[3]) * f[3]);
            if (!(length > 1e-6)) return ctx.Fail(where, "a quaternion of length 0 is no rotation");
            // One of unit length (as dumps write them) is kept to the bit, so a dump reads back the same.
            const auto scale = std::fabs(length - 1.0) < 1e-6 ? 1.0f : static_cast<float>(1.0 / length);
            target.As<Quaternion>() = Quaternion{f[0] * scale, f[1] * scale, f[2] * scale, f[3] * scale};
            return;
        }
        case ValueKind::Color: {
            Color c;
            // A string that is no valid hex colour falls through to the array check, which reports
            // it.
            if (v.is_string() && ParseHexColor(v.get<std::string>(), c)) {
                target.As<Color>() = c;
                return;
            }
            // Arrays are required here because ReadFloats alone would also accept an object with
            // x, y and z.
            if (!v.is_array() || !ReadFloats(v, f, 3, 4, n)) return expect("[r, g, b, a] or \"#rrggbb\"");
            target.As<Color>() = {f[0], f[1], f[2], n == 4 ? f[3] : 1.0f};
            return;
        }
        case ValueKind::Ref:
            if (!v.is_null() && !v.is_string()) return expect("a node path or an \"@asset\" name");
            // Done before the new value is looked at, so that a null or empty override also
            // cancels the earlier pending reference. Otherwise that one would be resolved later
            // and undo the Reset below.
            ForgetPendingAt(ctx, place);
            if (v.is_null() || v.get_ref<const std::string&>().empty()) {
                target.As<RefBase>().Reset();
                return;
            }
            if (v.get_ref<const std::string&>().size() > kMaxStringBytes)
                return ctx.Fail(where, "a path longer than " + std::to_string(kMaxStringBytes) + " bytes");
            // Only queued: the target is set when the pending references are resolved. `where` is
            // stored so that a failure then can still name the field.
            AddPending(ctx.refs, ctx.refPlaces, PendingRef{place, v.get<std::string>(), where});
            return;
        case ValueKind::Record:
            // Passes `owner` rather than `where`, because ReadFieldsAt adds the field path itself
            // and would otherwise repeat it.
            ReadFieldsAt(v, target, ctx, owner, {}, fieldPath, place);
            return;
        case ValueKind::List:
            if (!v.is_array()) return expect("an array");
            if (v.size() > kMaxListLength)
                return ctx.Fail(where, "a list of more than " + std::to_string(kMaxListLength) + " elements");
            // Summed over the file, so many lists that each keep within their own limit still
            // cannot exceed the total. Both limits are tested before the resize, so an oversized
            // list allocates nothing in the target.
            ctx.listElements += v.size();
            if (ctx.listElements > kMaxListElementsPerFile)
                return ctx.Fail(where, "more than " + std::to_string(kMaxListElementsPerFile) + " list elements in one file");
            // The elements are about to be written again, so references and action lists queued
            // inside the old ones no longer count.
            ForgetPendingAt(ctx, place);
            // The final length is set first, so that listAt finds an element for each index in the
            // loop.
            target.ops->listResize(target.ptr, v.size());
            for (std::size_t i = 0; i < v.size() && ctx.ok(); ++i) {
                const std::string index = "[" + std::to_string(i) + "]";
                // An index joins the trail without a dot and a field name with one, which gives
                // forms such as "route[1].target" that FindPlace takes apart again.
                ReadValueAt(v[i], target.ops->listAt(target.ptr, i), ctx, owner, fieldPath + index, {place.owner, place.trail + index});
            }
            return;
    }
}

// The value at `trail` inside `owner` ("route[1].target"), or none when it is not there.
std::optional<ValueRef> FindPlace(ValueRef at, std::string_view trail) {
    // Each round uses up one step. For "route[1].target" it finds the field "route", then element
    // 1 of that list, then drops the dot and finds "target". An empty trail returns the starting
    // value itself.
    while (!trail.empty()) {
        if (trail.front() == '.') trail.remove_prefix(1);
        if (trail.empty()) break;
        if (trail.front() == '[') {
            const std::size_t close = trail.find(']');
            if (at.kind != ValueKind::List || close == std::string_view::npos) return std::nullopt;
            std::size_t index = 0;
            // Builds the index from its decimal digits: "[12]" gives 1, then 1 * 10 + 2 = 12.
            // ReadValueAt wrote them with std::to_string.
            for (char c : trail.substr(1, close - 1)) index = index * 10 + static_cast<std::size_t>(c - '0');
            // The list may be shorter than when the trail was noted, for example after an
            // override, and then the place is gone.
            if (index >= at.ops->listSize(at.ptr)) return std::nullopt;
            at = at.ops->listAt(at.ptr, index);
            trail.remove_prefix(close + 1);
            continue;
        }
        // npos is the largest value, so min picks the nearer of the two marks, or leaves the whole
        // rest as the name when there is none.
        const std::size_t end = std::min(trail.find('.'), trail.find('['));
        const std::string_view name = trail.substr(0, end);
        if (at.kind != ValueKind::Record) return std::nullopt;
        FieldCollector fields;
        at.ops->visitRecord(at.ptr, fields);
        auto field = std::find_if(fields.entries.begin(), fields.entries.end(),
                                  [&](const FieldCollector::Entry& e) { return name == e.name; });
        if (field == fields.entries.end()) return std::nullopt;
        // Copies the ValueRef out before `fields`, which holds the entry, goes out of scope.
        at = field->value;
        trail.remove_prefix(name.size());
    }
    return at;
}

// Catches the action list a record's field list announces.
class ActionListFinder : public FieldVisitor {
public:
    // Fields are ignored and not entered, so only a list announced by this record itself is found.
    void Visit(const char*, ValueRef) override {}
    void OnActionList(ActionList& list) override { found = &list; }
    ActionList* found = nullptr;
};

}  // namespace

// Gives null when the trail no longer leads to a reference. The pointer is good only while the
// lists around it keep their elements in place, so locate it again after a change.
RefBase* LocateRef(const PendingRef& pending) {
    std::optional<ValueRef> at = FindPlace(pending.place.owner, pending.place.trail);
    return at && at->kind == ValueKind::Ref ? &at->As<RefBase>() : nullptr;
}

// Makes the same walk as LocateRef, so for the same unchanged owner the two either both find the
// reference or both miss it.
const ValueOps* LocateRefOps(const PendingRef& pending) {
    std::optional<ValueRef> at = FindPlace(pending.place.owner, pending.place.trail);
    return at && at->kind == ValueKind::Ref ? at->ops : nullptr;
}

// Also null when the record is there but announces no action list.
ActionList* LocateActionList(const PendingActionList& pending) {
    std::optional<ValueRef> at = FindPlace(pending.place.owner, pending.place.trail);
    if (!at || at->kind != ValueKind::Record) return nullptr;
    ActionListFinder finder;
    at->ops->visitRecord(at->ptr, finder);
    return finder.found;
}

// The target becomes the owner of whatever is queued, with an empty trail. It must keep its
// address until the pending entries have been located.
void ReadFields(const Json& object, ValueRef target, ReadContext& ctx, const std::string& where,
                const std::vector<std::string>& reserved, const std::string& fieldPath) {
    ReadFieldsAt(object, target, ctx, where, reserved, fieldPath, {target, ""});
}

// Like ReadFields but for a single value of any kind, so trails inside a list given here start
// directly with an index such as "[0]".
void ReadValue(const Json& v, ValueRef target, ReadContext& ctx, const std::string& where, const std::string& fieldPath) {
    ReadValueAt(v, target, ctx, where, fieldPath, {target, ""});
}

namespace {

// Collects the fields a record visits into one object. The encoder is held by reference and must
// live as long as the writer.
class JsonWriter : public FieldVisitor {
public:
    explicit JsonWriter(const RefEncoder& encode) : encode_(encode) {}
    void Visit(const char* name, ValueRef value) override { out[name] = WriteValue(value, encode_); }
    // Starts as an object, so a record without fields is written as {} and not as null, which
    // ReadFieldsAt would refuse.
    Json out = Json::object();

private:
    const RefEncoder& encode_;
};

}  // namespace

Json WriteFields(ValueRef source, const RefEncoder& encodeRef) {
    JsonWriter writer(encodeRef);
    source.ops->visitRecord(source.ptr, writer);
    // Moved explicitly because a member of a local is not moved by a plain return, and the tree
    // would be copied.
    return std::move(writer.out);
}

// Writes forms that ReadValueAt accepts. Layers, masks and enums come out as numbers, not names.
Json WriteValue(ValueRef source, const RefEncoder& encodeRef) {
    switch (source.kind) {
        case ValueKind::Bool: return source.As<bool>();
        case ValueKind::Int:
        case ValueKind::Layer: return source.As<int>();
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
            // Four components, so that the value is read back as a quaternion and not as Euler
            // angles.
            return Json::array({q.x, q.y, q.z, q.w});
        }
        case ValueKind::Color: {
            auto& c = source.As<Color>();
            return Json::array({c.r, c.g, c.b, c.a});
        }
        case ValueKind::Ref: {
            const Object* o = source.As<RefBase>().GetObject();
            // The encoder is called only for a real object; an unset reference becomes null, which
            // reads back as a Reset.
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
    // Reached only when the kind matches none of the cases above.
    return nullptr;
}

}  // namespace hm
