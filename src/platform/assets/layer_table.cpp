/*
 * Reads layers.json into a table indexed by layer number, stopping at the first entry that is not
 * an integer from 0 to 31; names stored before that entry stay in the table.
 */
#include "platform/assets/layer_table.hpp"

#include <optional>
#include <string>

#include "platform/assets/asset_database.hpp"
#include "platform/assets/json_fields.hpp"
#include "platform/core/layers.hpp"
#include "platform/core/log.hpp"

namespace hm {

bool ReadLayerTable(LayerNames& names) {
    ReadContext ctx;
    std::optional<Json> doc = AssetDatabase::ReadJsonFile("layers.json", ctx);
    if (!doc) {
        Log::Error(ctx.error);
        return false;
    }
    if (!doc->is_object()) {
        Log::Error("layers.json: expected an object of layer name to number");
        return false;
    }
    for (auto it = doc->begin(); it != doc->end(); ++it) {
        // Compared as long long, so that 4294967296 is refused here instead of wrapping to 0 in
        // the int conversion below.
        if (!it->is_number_integer() || it->get<long long>() < 0 || it->get<long long>() > 31) {
            Log::Error("layers.json: field " + QuoteText(it.key()) + ": expected a layer number from 0 to 31");
            return false;
        }
        names[static_cast<std::size_t>(it->get<int>())] = it.key();
    }
    return true;
}

}  // namespace hm
