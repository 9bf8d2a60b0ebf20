// PeopleController: a bystander of a level. It calls "Help!" over its head at a fixed interval
// of scaled game time (so it stands still while time stands still). A bullet that meets its
// body (a trigger collider of its own, on the Bystander layer) ends there: the bystander
// cries out, falls away from the shot and stops calling, and the level's score loses
// `hitPenalty`, popped over it as an alerted guard's penalty is ("-100 !!"). A hit bystander
// is not hit again.
#pragma once

#include <string>

#include "enemy/people_ui_manager.hpp"
#include "platform/audio_engine/audio_clip_asset.hpp"
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

namespace hm {

class PeopleController : public Component {
    HM_COMPONENT(PeopleController)
public:
    Ref<PeopleUiManager> uiManager;  // replaced by a private copy at creation
    // Points a hit costs: as much as a kill earns, so one careless shot takes away a guard's
    // worth of score (and, at every level's thresholds, the third star).
    int hitPenalty = 100;
    Ref<AudioClipAsset> cry;  // the cry of a hit bystander
    float fallTime = 0.5f;    // seconds of scaled time from the hit to lying on the ground

    void Fields(FieldVisitor& f) override {
        f("uiManager", uiManager);
        f("hitPenalty", hitPenalty);
        f("cry", cry);
        f("fallTime", fallTime);
    }

    void Awake() override;
    void Update() override;

    PeopleUiManager* UiManager() const { return uiManager.Get(); }

    // A bullet flying along `direction` met the bystander: the penalty, the cry, the fall.
    // Nothing happens the second time.
    void OnShot(Vector3 direction);
    bool WasHit() const { return hit_; }

    static constexpr const char* kHelpText = "Help!";
    static std::string PenaltyText(int penalty);

private:
    void Fall(float deltaTime);

    bool hit_ = false;
    float fallen_ = 0;        // seconds since the hit (run-time only)
    Vector3 fallAxis_;        // the bystander turns about this axis through its feet
    Quaternion standing_;     // its rotation when hit
};

}  // namespace hm
