// The enemy info message: a card with one guard type's name, its two-line description and
// its speed, field of view and looking duration on three bars, with their numbers beside them.
#include <cstdio>
#include <string>
#include <string_view>

#include "menu/main_menu_manager.hpp"
#include "menu/menu_nodes.hpp"
#include "platform/assets/method_registry.hpp"

namespace hm {

HM_REGISTER_METHOD(MainMenuManager, OnInfoMessageClicked)
HM_REGISTER_METHOD(MainMenuManager, OnInfoMessageClose)

namespace {

// Every backslash followed by the letter n becomes a line break.
std::string WithLineBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// A number as a card shows it: one decimal, none for a whole number (1.5, 90).
std::string CardNumber(float value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
    std::string shown = text;
    if (shown.size() > 2 && shown.ends_with(".0")) shown.resize(shown.size() - 2);
    return shown;
}

// The bar takes the value; a "Value" label on the bar's node, when the scene gives it one,
// shows the number beside it.
void SetSlider(const Ref<ui::Slider>& slider, float value) {
    ui::Slider* s = slider.Get();
    if (!s) return;
    s->SetValue(value);
    if (ui::Text* label = menu_nodes::TextOf(s->node().FindChild("Value"))) label->text = CardNumber(value);
}

}  // namespace

void MainMenuManager::OnInfoMessageClicked(int enemyID) {
    if (enemyID < 0 || enemyID >= static_cast<int>(enemiesInfo.size())) return;
    const EnemyInfos& e = enemiesInfo[static_cast<std::size_t>(enemyID)];
    if (ui::Text* title = uiComponents.infoMessageTitle.Get()) title->text = e.name;
    if (ui::Text* description = uiComponents.infoMessageDescription.Get())
        description->text = WithLineBreaks(e.description);
    SetSlider(uiComponents.infoMsgSpeed, e.speed);
    SetSlider(uiComponents.infoMsgFieldOfView, e.fieldOfView);
    SetSlider(uiComponents.infoMsglookingDuration, e.LookingDuration);
    modals_.Open(uiComponents.infoMessagePanel.Get());
    PlayMenuClick();
}

void MainMenuManager::OnInfoMessageClose() {
    modals_.Close(uiComponents.infoMessagePanel.Get());
    PlayMenuClick();
}

}  // namespace hm
