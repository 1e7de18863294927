// The windows a page opens.
#include "PageWindows.h"

#include "HintForm.h"

namespace zeznik::wizard::ui {

PageWindows::PageWindows(QWidget* parent, std::string programFolder)
    : parent_(parent),
      programFolder_(programFolder),
      message_(parent),
      machine_(parent),
      chooser_(std::move(programFolder), parent) {}

void PageWindows::WireView(pages::ui::TFrame1View& view) {
    view.onHint = [this](std::string_view text) { ShowHintText(parent_, text, programFolder_); };
}

}  // namespace zeznik::wizard::ui
