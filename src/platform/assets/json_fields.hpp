// Reading and writing field lists as JSON. The reader refuses a wrong value type or an
// unknown field with one line naming the file, the place and the field; references are
// collected and resolved once every object of the file exists.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/fields.hpp"

namespace hm {

using Json = nlohmann::json;

class ActionList;

// A place inside an object being read: the object (a component or an asset, which stays where
// it is while the file loads) and the field's path inside it ("route[1].target"). Pending work
// is kept as a place rather than a pointer, because a later override may resize the list
// that holds the field.
struct FieldPlace {
    ValueRef owner;
    std::string trail;
};

// A reference met while reading, resolved later (unless an override wrote its place again).
struct PendingRef {
    FieldPlace place;
    std::string path;   // as written in the file
    std::string where;  // for the error line
    bool forgotten = false;
};

// An action list met while reading, checked once every node of the file exists.
struct PendingActionList {
    FieldPlace place;
    std::string where;
    bool forgotten = false;
};

// Where pending entries lie: by owner, then by trail (sorted, so that everything at or inside
// a place is one range), to the entry's index. An override forgets what it replaces without
// looking at every reference of the file: a list of 100,000 references costs no more than
// reading it.
using PendingPlaces = std::unordered_map<const void*, std::map<std::string, std::size_t, std::less<>>>;

// Everything a file load gathers: the first error, references to resolve, action lists.
struct ReadContext {
    std::string file;
    std::string error;  // the first error, empty while all is well
    // When the error is that another file failed to load: that file's own fault, for the line.
    std::string cause;
    std::vector<PendingRef> refs;
    std::vector<PendingActionList> actionLists;
    PendingPlaces refPlaces;
    PendingPlaces actionListPlaces;
    // Set while overrides are read: a value written there replaces any reference pending at
    // or inside the same place.
    bool overriding = false;
    // Nodes and components made so far (prefab copies included), against kMaxObjectsPerFile,
    // and list elements read, against kMaxListElementsPerFile.
    std::size_t objects = 0;
    std::size_t listElements = 0;
    // Colliders made so far (prefab copies included), against kMaxCollidersPerFile.
    std::size_t colliders = 0;

    bool ok() const { return error.empty(); }
    void Fail(const std::string& where, const std::string& message);
};

// The reference field or action list at a pending place, or null when that place no longer
// exists (an override made its list shorter).
RefBase* LocateRef(const PendingRef& pending);
const ValueOps* LocateRefOps(const PendingRef& pending);
ActionList* LocateActionList(const PendingActionList& pending);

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

// Parses JSON text; on a syntax error or nesting deeper than kMaxJsonDepth returns nothing and
// sets `error` to where it broke. Throws nothing.
std::optional<Json> ParseJson(std::string_view text, std::string& error);

// The JSON type name for messages ("a number", "a string").
std::string DescribeJson(const Json& value);

// Text from a file, fit to quote in a log line: in double quotes, control characters and
// quotes escaped, cut to `maxBytes` with "..." (a key of 50 MB stays one short line).
std::string QuoteText(std::string_view text, std::size_t maxBytes = 120);

}  // namespace hm
