// Registration of the three floating-text managers.
#include "enemy/enemy_ui_manager.hpp"
#include "enemy/people_ui_manager.hpp"
#include "enemy/player_ui_manager.hpp"
#include "platform/assets/type_registry.hpp"

namespace hm {

HM_REGISTER_ASSET(EnemyUiManager)
HM_REGISTER_ASSET(PlayerUiManager)
HM_REGISTER_ASSET(PeopleUiManager)

}  // namespace hm
