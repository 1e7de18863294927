// The wizard replayed headlessly for the subcommands that need its final state:
// replay itself, and those that write what the wizard would print, file or send.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "apps/zeznik-tool/ToolSupport.h"
#include "launcher/core/UsagePing.h"
#include "wizard/core/HeadlessHost.h"

namespace zeznik::tool {

// The tool's outputs send no usage ping.
class SilentPing final : public launcher::UsagePingSender {
public:
    void SendUsagePing(launcher::PingKind, std::string_view) override {}
};

// The arguments of a replaying subcommand: FOLDER (FILE.dpit | --steps N) [values],
// with the subcommand's own positional arguments after them.
struct ReplayArguments {
    std::string folder;       // UTF-8
    std::string declaration;  // UTF-8, empty with --steps
    int steps = 0;
    Arguments rest;  // positional arguments after FOLDER [FILE], and the values
};

// Takes --steps N out of args; `extra` is the number of positional arguments the
// subcommand wants after FOLDER [FILE]; usage names the subcommand's form.
ReplayArguments ParseReplayArguments(const std::vector<std::string>& args, std::size_t extra, const std::string& usage);

// Starts the wizard on the folder and opens the declaration (its steps replayed) or
// presses Next the given number of times; the values options are applied once the
// declaration's table is loaded (or once the scripts are loaded, before the root
// script's first run), so the first page already shows them. A
// declaration that the wizard refuses raises EngineError with the messages shown.
// outputs: the declaration's outputs for the commands that print, write or send.
std::unique_ptr<wizard::HeadlessWizard> ReplayWizard(const ReplayArguments& arguments,
                                                     wizard::Outputs* outputs = nullptr);

}  // namespace zeznik::tool
