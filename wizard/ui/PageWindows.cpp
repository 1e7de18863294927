// The windows a page opens.
#include "PageWindows.h"

#include "CodePage.h"
#include "ErrorReport.h"
#include "HintForm.h"
#include "QtBridge.h"

namespace zeznik::wizard::ui {

PageWindows::PageWindows(QWidget* parent, std::string programFolder)
    : parent_(parent),
      programFolder_(programFolder),
      message_(parent),
      machine_(parent),
      chooser_(std::move(programFolder), parent) {}

void PageWindows::WireView(pages::ui::TFrame1View& view) {
    view.onHint = [this](std::string_view text) {
        try {
            ShowHintText(parent_, text, programFolder_);
        } catch (const std::exception& error) {
            ReportError(error);
        }
    };
}

void PageWindows::ReportError(const std::exception& error) {
    message_.Ask(Utf8ToCp1250("Błąd"), pages::ui::FromQt(pages::ui::ErrorReportText(error)), false);
}

}  // namespace zeznik::wizard::ui
