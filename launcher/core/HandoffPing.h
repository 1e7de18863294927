// The wizard's usage ping after a return was handed to the e-filing application:
// the hand-off's UsagePing interface, answered by the launcher's ping.
#pragma once

#include <string>
#include <utility>

#include "DesktopHandoff.h"
#include "UsagePing.h"

namespace zeznik::launcher {

class HandoffPing final : public efiling::UsagePing {
public:
    // versionText: the wizard's version text; sender must outlive this object.
    HandoffPing(UsagePingSender& sender, std::string versionText)
        : sender_(sender), versionText_(std::move(versionText)) {}
    void SendOnlinePing() override { sender_.SendUsagePing(PingKind::Online, versionText_); }

private:
    UsagePingSender& sender_;
    std::string versionText_;
};

}  // namespace zeznik::launcher
