// The window's printer, screen, ping and declaration outputs.
#include "wizard/ui/ProgramOutputs.h"

namespace zeznik::wizard::ui {

ProgramOutputs::ProgramOutputs(std::unique_ptr<launcher::UsagePingSender> ping, OutputsSettings settings)
    : versionText_(settings.versionText),
      ping_(std::move(ping)),
      declaration_(&printer_, screen_, *ping_, std::move(settings)) {}

void ProgramOutputs::Started() { ping_->SendUsagePing(launcher::PingKind::ProgramStart, versionText_); }

}  // namespace zeznik::wizard::ui
