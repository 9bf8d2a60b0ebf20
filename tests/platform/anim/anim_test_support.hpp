// Helpers for animator tests: controllers written to temporary files, a small clip set,
// and a component that records the animation events it receives.
#pragma once

#include <string>
#include <vector>

#include "platform/anim/animator_controller.hpp"
#include "platform/core/component.hpp"

namespace hm::test {

// While it lives, the asset folder is the test's temporary one, where WriteTempFile writes.
class TempAssetRoot {
public:
    TempAssetRoot();
    ~TempAssetRoot();
    TempAssetRoot(const TempAssetRoot&) = delete;
    TempAssetRoot& operator=(const TempAssetRoot&) = delete;

private:
    std::string previous_;
};

// Writes text to a new file in the temporary asset folder; returns its path inside it.
std::string WriteTempFile(const std::string& stem, const std::string& text);

// A clip set with, on bone "Arm": "left" (offset x -1), "right" (x +1), "up" (y +1) and
// "turn" (yaw 0 to 90 degrees); "left" also turns bone "Head" by 30 degrees of yaw.
const std::string& TestClipSetPath();

// Loads controller text in which "@CLIPS" stands for the test clip set; null when refused.
AnimatorController* LoadTestController(std::string text);

// Records the events an animator sends to its node, in order.
class AnimEventProbe : public Component {
    HM_COMPONENT(AnimEventProbe)
public:
    std::vector<std::string> calls;
    void OnShootEnd() { calls.push_back("OnShootEnd"); }
    void Mark() { calls.push_back("Mark"); }
    void Begin() { calls.push_back("Begin"); }
    int Count(const std::string& method) const;
};

}  // namespace hm::test
