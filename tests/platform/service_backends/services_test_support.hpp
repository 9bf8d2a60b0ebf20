// Helpers for tests of the device services: recording backends in every slot around each
// test, an environment variable set for one test, and the texts of an overlay's labels.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/assets/scene_manager.hpp"
#include "platform/core/node.hpp"
#include "platform/service_backends/platform_services.hpp"
#include "platform/ui/text.hpp"

namespace hm::testing {

// Every slot holds a fresh recording backend before and after the test; scenes are gone after.
class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override { PlatformServices::Reset(); }
    void TearDown() override {
        PlatformServices::Reset();
        SceneManager::Shutdown();
    }
};

// Sets (or, with nullopt, removes) an environment variable until the end of the scope.
class ScopedEnvironment {
public:
    ScopedEnvironment(std::string name, std::optional<std::string> value) : name_(std::move(name)) {
        if (const char* old = std::getenv(name_.c_str())) old_ = old;
        if (value) setenv(name_.c_str(), value->c_str(), 1);
        else unsetenv(name_.c_str());
    }
    ~ScopedEnvironment() {
        if (old_) setenv(name_.c_str(), old_->c_str(), 1);
        else unsetenv(name_.c_str());
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

// The text of the label at this path below a node, or "<missing>".
inline std::string LabelText(const Node* root, const std::string& path) {
    const Node* node = root ? root->Find(path) : nullptr;
    const ui::Text* text = node ? node->GetComponent<ui::Text>() : nullptr;
    return text ? text->text : "<missing>";
}

}  // namespace hm::testing
