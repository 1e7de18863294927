// The hourglass for the length of a scope, restored on every way out.
#pragma once

#include "wizard/core/glowna.h"

namespace zeznik::wizard {

class TWizard::Busy {
public:
    explicit Busy(WizardHost& host) : host_(host) { host_.SetBusy(true); }
    ~Busy() { host_.SetBusy(false); }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    WizardHost& host_;
};

}  // namespace zeznik::wizard
