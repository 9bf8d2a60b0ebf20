// ProfileBalances: hands the profile's balances and special-bullet stock to designer wiring.
// After every write of them the facade calls Changed(): each value is copied as text into
// its StringVariable under assets/settings/kit/ and the GameEvent "balance_changed" is
// raised, so labels in any scene refresh with an UpdateText updater. The store stays the one
// place the profile lives: the variables are only what the labels show.
#pragma once

#include <span>
#include <string_view>

namespace hm {

class ProfileBalances {
public:
    // The event raised after each write of a balance or a stock.
    static constexpr std::string_view kChangedEventPath = "settings/kit/balance_changed.json";

    struct Published {
        std::string_view key;           // the profile key (PlayerPrefsKeys)
        std::string_view variablePath;  // the StringVariable holding its value as text
    };
    // Gold, gems and the five stocks.
    static std::span<const Published> Values();

    // Copies every value into its variable, then raises the event. An asset folder without
    // these files is skipped quietly.
    static void Changed();
};

}  // namespace hm
