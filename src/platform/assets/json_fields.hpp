// Reading and writing field lists as JSON. The reader refuses a wrong value type or an
// unknown field with one line naming the file, the place and the field; references are
// collected and resolved once every object of the file exists.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/fields.hpp"

namespace hm {

using Json = nlohmann::json;

// A reference met while reading, resolved later.
struct PendingRef {
    RefBase* ref;
    const ValueOps* ops;
    std::string path;   // as written in the file
    std::string where;  // for the error line
};

class ActionList;

// Everything a file load gathers: the first error, references to resolve, action lists.
struct ReadContext {
    std::string file;
    std::string error;  // the first error, empty while all is well
    std::vector<PendingRef> refs;
    std::vector<std::pair<ActionList*, std::string>> actionLists;

    bool ok() const { return error.empty(); }
    void Fail(const std::string& where, const std::string& message);
};

// Reads the fields of one object from a JSON object. Keys in `reserved` belong to the
// caller ("component", "enabled"); any other key the field list does not name is an error.
// `where` names the owner (node "A/B" component "X"); `fieldPath` the field inside it
// ("route[1].wait"), empty at the top.
void ReadFields(const Json& object, ValueRef target, ReadContext& ctx, const std::string& where,
                const std::vector<std::string>& reserved = {}, const std::string& fieldPath = {});
// Reads one value (used for overrides and single fields).
void ReadValue(const Json& value, ValueRef target, ReadContext& ctx, const std::string& where,
               const std::string& fieldPath = {});

// Turns a reference into its JSON form (a path, an asset name, or null).
using RefEncoder = std::function<Json(const Object*)>;

Json WriteFields(ValueRef source, const RefEncoder& encodeRef);
Json WriteValue(ValueRef source, const RefEncoder& encodeRef);

// Parses JSON text; on a syntax error returns nothing and sets `error` to where it broke.
std::optional<Json> ParseJson(const std::string& text, std::string& error);

// The JSON type name for messages ("a number", "a string").
std::string DescribeJson(const Json& value);

}  // namespace hm
