// The windows a page opens, gathered for the window that hosts pages: the message
// window, the adding machine and the chooser, each created when first needed (their
// pictures are decoded then, not at start-up) and reused. The main
// window's WizardHost forwards ShowMessage, OpenAddingMachine and OpenChooser here, and
// wires a page view's hint links to the information window.
#pragma once

#include <QWidget>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Pola_obliczen.h"
#include "pages/core/PageModel.h"
#include "pages/ui/FrameDef_view.h"
#include "pages/ui/US_choice_window.h"
#include "wizard/ui/Wiadomosc.h"
#include "wizard/ui/sumator.h"

namespace zeznik::wizard::ui {

class PageWindows {
public:
    // parent: the main window (owner of the windows); programFolder: engine path;
    // userFolder: engine path of the user's data folder, where the tax-office editor
    // writes (empty: the program folder).
    PageWindows(QWidget* parent, std::string programFolder, std::string userFolder = {});

    ~PageWindows();

    pages::PageHost::Answer ShowMessage(std::string_view caption, std::string_view text, bool question) {
        return Message().Ask(caption, text, question);
    }
    std::optional<double> OpenAddingMachine(TEstimate& sheets, std::string_view key, double fieldAmount) {
        return RunAddingMachine(Machine(), sheets, key, fieldAmount);
    }
    std::optional<std::string> OpenChooser(std::string_view title, std::string_view listName,
                                           std::string_view currentText) {
        return Chooser().Choose(title, listName, currentText);
    }
    // Hint links of the view open the information window over the parent; a text that
    // cannot be shown (a missing RTF file) goes to the error report.
    void WireView(pages::ui::TFrame1View& view);
    // The program's default error report: the error in Polish in the message window.
    void ReportError(const std::exception& error);

    TForm2& Message();
    TForm7& Machine();
    pages::ui::TForm5& Chooser();

private:
    QWidget* parent_;
    std::string programFolder_;
    std::string userFolder_;
    std::unique_ptr<TForm2> message_;
    std::unique_ptr<TForm7> machine_;
    std::unique_ptr<pages::ui::TForm5> chooser_;
};

}  // namespace zeznik::wizard::ui
