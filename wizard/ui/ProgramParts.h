// The parts of the program that the main window gets from the other libraries: the
// print preview tabs and printing, "Zapisz jako PDF", the hand-off to the e-filing
// desktop application with its instruction window, and the usage ping. The program
// entry and the tests wire a window with the same parts.
#pragma once

#include <memory>
#include <string>

#include "PrintManager.h"
#include "PrinterHost.h"
#include "UsagePing.h"
#include "glowna_window.h"

namespace zeznik::wizard::ui {

class ProgramParts {
public:
    // programFolder: engine path; ping: the usage ping (the launcher's).
    ProgramParts(std::string programFolder, std::string versionText, std::unique_ptr<launcher::UsagePingSender> ping);
    ~ProgramParts();

    // The parts for a window; they refer to the window given to Attach.
    WindowParts Make();
    void Attach(TForm1& window);

    printing::ui::PrinterHost& Printer() { return *printer_; }
    // Where "Zapisz jako PDF" writes: asked with the save dialog unless set (tests).
    void SetPdfFolder(std::string engineFolder) { pdfFolder_ = std::move(engineFolder); }

private:
    std::string programFolder_;
    std::string versionText_;
    std::unique_ptr<launcher::UsagePingSender> ping_;
    printing::SystemScreen screen_;
    std::unique_ptr<printing::ui::PrinterHost> printer_;
    std::string pdfFolder_;
    TForm1* window_ = nullptr;
};

}  // namespace zeznik::wizard::ui
