// PeopleUiManager: the floating texts over a bystander, who calls for help at a fixed
// interval. Each bystander works on a private copy.
#pragma once

#include <string>

#include "enemy/floating_text_manager.hpp"

namespace hm {

class PeopleUiManager : public FloatingTextManager {
    HM_ASSET(PeopleUiManager)
public:
    float timeToDisplayHelp = 1;   // seconds between two calls
    float eTimeToDisplayHelp = 0;  // seconds left to the next call
    Ref<Node> transform;           // the bystander

    void Fields(FieldVisitor& f) override {
        FloatingTextManager::Fields(f);
        f("timeToDisplayHelp", timeToDisplayHelp);
        f("eTimeToDisplayHelp", eTimeToDisplayHelp);
        f("transform", transform);
    }

    // Takes the owner and starts a full interval.
    void Init(Node* owner) {
        transform = owner;
        eTimeToDisplayHelp = timeToDisplayHelp;
    }
    Node* Owner() const override { return transform.Get(); }

    // Counts `delta` off the interval; when it has run out, pops `text` as bad news and starts
    // a full interval again: one text per call however large `delta` is.
    void DisplayHelp(const std::string& text, float delta) {
        eTimeToDisplayHelp -= delta;
        if (eTimeToDisplayHelp > 0) return;
        DisplayNegative(text);
        eTimeToDisplayHelp = timeToDisplayHelp;
    }
};

}  // namespace hm
