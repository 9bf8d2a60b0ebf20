// The menu's handlers for its characters, environments and levels, and shop: the names the
// scene's buttons call, each passing its work to the helper of its part.
#include "menu/main_menu_manager.hpp"
#include "platform/assets/method_registry.hpp"

namespace hm {

// Registration ties each handler to its name, so renaming one here breaks the scene buttons wired
// to it. The back and settings handlers are registered in main_menu_manager.cpp, beside their
// definitions.
HM_REGISTER_METHOD(MainMenuManager, OnCharacterBtnClick)
HM_REGISTER_METHOD(MainMenuManager, OnNextCharacterClicked)
HM_REGISTER_METHOD(MainMenuManager, OnPreviousCharacterClicked)
HM_REGISTER_METHOD(MainMenuManager, OnSelectClicked)
HM_REGISTER_METHOD(MainMenuManager, OnBuyCharacterConfirm)
HM_REGISTER_METHOD(MainMenuManager, OnCloseBuyCharacterMessageClicked)
HM_REGISTER_METHOD(MainMenuManager, OnPlayClicked)
HM_REGISTER_METHOD(MainMenuManager, OnEnvironementClicked)
HM_REGISTER_METHOD(MainMenuManager, OnLevelClicked)
HM_REGISTER_METHOD(MainMenuManager, OnShopButtonClicked)
HM_REGISTER_METHOD(MainMenuManager, OnShopMsgCloseClicked)

// --- characters --------------------------------------------------------------------------

void MainMenuManager::DisplaySelectedCharacter() { characters_.DisplaySelectedCharacter(); }
// The characters' part does the work in all of these, so a change in behaviour belongs in that
// helper and not in the forwarding line.
void MainMenuManager::OnCharacterBtnClick() { characters_.OnCharacterBtnClick(); }
void MainMenuManager::DisplayCharacterMenu() { characters_.DisplayCharacterMenu(); }
void MainMenuManager::HideCharacterMenu() { characters_.HideCharacterMenu(); }
void MainMenuManager::OnNextCharacterClicked() { characters_.OnNextCharacterClicked(); }
void MainMenuManager::OnPreviousCharacterClicked() { characters_.OnPreviousCharacterClicked(); }
void MainMenuManager::RefreshCharactersPositions() { characters_.RefreshCharactersPositions(); }
void MainMenuManager::CheckBrowseButtons() { characters_.CheckBrowseButtons(); }
void MainMenuManager::OnSelectClicked() { characters_.OnSelectClicked(); }
void MainMenuManager::OnBuyCharacterConfirm() { characters_.OnBuyCharacterConfirm(); }
void MainMenuManager::OnCloseBuyCharacterMessageClicked() { characters_.OnCloseBuyCharacterMessageClicked(); }
// OnBackClicked does not touch currentMenu for the character menu, so leaving that state is up to
// the helper.
void MainMenuManager::BackFromCharacterMenu() { characters_.BackFromCharacterMenu(); }

// --- environments and levels ---------------------------------------------------------------

void MainMenuManager::InitLevels() { levelSelect_.InitLevels(); }
// Start calls this after the labels are filled; by then Awake has settled DevMode, which the
// helper reads to open the forest without the stars.
void MainMenuManager::InitForestEnviroenment() { levelSelect_.InitForestEnviroenment(); }
void MainMenuManager::OnPlayClicked() { levelSelect_.OnPlayClicked(); }
void MainMenuManager::DisplayEnvironementMenu() { levelSelect_.DisplayEnvironementMenu(); }
void MainMenuManager::BackFromEnviroenemntsMenu() { levelSelect_.BackFromEnviroenemntsMenu(); }
// OnBackClicked uses this when a level list closes: the miniatures grow back while the camera
// stays where it is, so DisplayEnvironementMenu is not needed again.
void MainMenuManager::DisplayEnvironement() { levelSelect_.DisplayEnvironement(); }
void MainMenuManager::HideEnviroenements() { levelSelect_.HideEnviroenements(); }
// Update calls this when a press is released quickly enough to count as a tap.
void MainMenuManager::checkPreviewedObject() { levelSelect_.checkPreviewedObject(); }
// The id is 0 for the port and 1 for the forest, the same pair a tap on a miniature leads to.
void MainMenuManager::OnEnvironementClicked(int EnviroenemntId) { levelSelect_.OnEnvironementClicked(EnviroenemntId); }
void MainMenuManager::DisplayPortLevels() { levelSelect_.DisplayPortLevels(); }
void MainMenuManager::HidePortLevels() { levelSelect_.HidePortLevels(); }
void MainMenuManager::DisplayForestLevels() { levelSelect_.DisplayForestLevels(); }
void MainMenuManager::HideforestLevels() { levelSelect_.HideforestLevels(); }
// Calling this directly fills the grid but does not set portLevelsInited, so the next
// DisplayPortLevels fills it once more. The forest's counterpart works the same way with its own
// flag.
void MainMenuManager::InitThePortLevels() { levelSelect_.InitThePortLevels(); }
void MainMenuManager::InitTheForestLevels() { levelSelect_.InitTheForestLevels(); }
// Buttons built by a LevelGrid arrive here too, through the callback handed over in
// BuildLevelButtons.
void MainMenuManager::OnLevelClicked(int LevelID) { levelSelect_.OnLevelClicked(LevelID); }

// --- the shop ------------------------------------------------------------------------------

void MainMenuManager::OnShopButtonClicked() { shop_.OnShopButtonClicked(); }
// Price and count pass through unchecked, so any test of the balance has to happen in the shop's
// helper.
void MainMenuManager::OnBuyShopProduct(ShopProduct product, PriceType priceType, int price, int count) {
    shop_.OnBuyShopProduct(product, priceType, price, count);
}
void MainMenuManager::OnShopMsgCloseClicked() { shop_.OnShopMsgCloseClicked(); }

}  // namespace hm
