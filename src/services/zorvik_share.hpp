// ZorvikShare: the share button's message and its trip to the platform's share sheet. The
// message is the subject "Try Harrowmark" and the text "I got a new high score. " followed
// by the game's store link. ShareGameLink waits for the end of the frame (the frame is drawn
// first), hands the request over, and logs the result when the share sheet answers.
// The component lets a scene's button share (OnShareClicked); the menu calls ShareGameLink.
#pragma once

#include <string>

#include "platform/core/component.hpp"
#include "platform/service_backends/share_sheet.hpp"

namespace hm {

class ZorvikShare : public Component {
    HM_COMPONENT(ZorvikShare)
public:
    void OnShareClicked() { ShareGameLink(*this); }

    // The routine belongs to `owner`: a scene unloaded before the frame ends shares nothing.
    static void ShareGameLink(Component& owner);
    static ShareRequest Request();
    // Writes "Share result: <result>, selected app: <app>".
    static void OnShareResult(ShareResult result, const std::string& selectedApp);

    static constexpr const char* kSubject = "Try Harrowmark";
    static constexpr const char* kTextStart = "I got a new high score. ";
};

}  // namespace hm
