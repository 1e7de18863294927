// What the program's window prints and sends with: the printer and the screen shared
// by the print previews and "Drukuj zeznanie", the usage ping, and the declaration's
// outputs over them. The program entry and the window tests make one and give it to
// the window; the wizard core calls its outputs.
#pragma once

#include <memory>
#include <string>

#include "launcher/core/UsagePing.h"
#include "printing/ui/PrinterHost.h"
#include "wizard/outputs/DeclarationOutputs.h"

namespace zeznik::wizard::ui {

class ProgramOutputs {
public:
    // settings.versionText is the running program's version text.
    ProgramOutputs(std::unique_ptr<launcher::UsagePingSender> ping, OutputsSettings settings);

    printing::ui::PrinterHost& Printer() { return printer_; }
    const printing::PrintScreen& Screen() const { return screen_; }
    DeclarationOutputs& Declaration() { return declaration_; }
    // The ping at the end of the program's start-up.
    void Started();

private:
    std::string versionText_;
    std::unique_ptr<launcher::UsagePingSender> ping_;
    printing::ui::PrinterHost printer_;
    printing::SystemScreen screen_;
    DeclarationOutputs declaration_;
};

}  // namespace zeznik::wizard::ui
