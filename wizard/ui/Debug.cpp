// TForm4: the named-value window.
#include "wizard/ui/Debug.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace zeznik::wizard::ui {

// Qt::Window makes the form a top-level window of its own even with a parent, and the close hint
// leaves it only a close button. lines and debugOn are kept and called again on each Refresh.
TForm4::TForm4(QWidget* parent, std::function<QStringList()> lines, std::function<bool()> debugOn)
    : QWidget(parent, Qt::Window | Qt::WindowCloseButtonHint), lines_(std::move(lines)), debugOn_(std::move(debugOn)) {
    setWindowTitle(QStringLiteral("Debug window"));
    resize(328, 365);
    auto* layout = new QGridLayout(this);
    auto* title = new QLabel(QStringLiteral("VARIABLE:"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    list_ = new QListWidget(this);
    // Sorting keeps the list in alphabetical order, whatever order lines_ returns its lines in.
    list_->setSortingEnabled(true);
    auto* refresh = new QPushButton(QStringLiteral("Refresh"), this);
    layout->addWidget(title, 0, 0, 1, 2);
    layout->addWidget(list_, 1, 0, 1, 2);
    layout->addWidget(refresh, 2, 1, Qt::AlignRight);
    connect(refresh, &QPushButton::clicked, this, &TForm4::Refresh);
}

void TForm4::Refresh() {
    // With debugging off, the old list stays as it was, neither cleared nor refilled.
    if (!debugOn_()) return;
    list_->clear();
    list_->addItems(lines_());
}

}  // namespace zeznik::wizard::ui
