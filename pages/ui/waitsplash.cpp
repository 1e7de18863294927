// The loading window.
#include "pages/ui/waitsplash.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

#include "pages/ui/Pictures.h"
#include "pages/ui/QtBridge.h"

namespace zeznik::pages::ui {

// A frameless tool window kept above other windows. The bar is created in the initializer, so it
// exists before the body styles it.
TForm17::TForm17(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), bar_(new QProgressBar(this)) {
    setObjectName(QStringLiteral("TForm17"));
    setWindowTitle(QStringLiteral("\u0141adowanie danych..."));
    setFixedSize(353, 89);
    AddBackground(this, QStringLiteral("LOADING"));
    auto* label = new QLabel(QStringLiteral("Trwa \u0142adowanie danych, prosz\u0119 czeka\u0107..."), this);
    label->setGeometry(16, 16, 330, 26);
    label->setFont(WindowFont("Calibri", 18));
    label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    bar_->setObjectName(QStringLiteral("ProgressBar1"));
    bar_->setGeometry(16, 48, 321, 25);
    bar_->setTextVisible(false);
    bar_->setStyleSheet(
        QStringLiteral("QProgressBar { border: 0; background: rgb(245, 245, 245); }"
                       "QProgressBar::chunk { background: rgb(137, 202, 20); }"));
}

void TForm17::Start(int maximum) {
    // The range's top is at least 1. A maximum of 0 or below gives 0 to 1, because a QProgressBar
    // whose minimum equals its maximum shows a busy indicator instead of progress.
    bar_->setRange(0, std::max(1, maximum));
    bar_->setValue(0);
    // Centres over the top-level window of the parent, or else the primary screen, or else a fixed
    // 800 × 600 area.
    const QWidget* over = parentWidget() ? parentWidget()->window() : nullptr;
    const QRect area = over ? over->geometry()
                            : (QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry()
                                                                : QRect(0, 0, 800, 600));
    move(area.center() - rect().center());
    show();
    raise();
}

void TForm17::Advance(int position, int maximum) {
    // The maximum is updated on every call, so the total can change during a load. The position is
    // clamped into 0 to maximum: Advance(150, 100) shows a full bar, and Advance(-5, 100) an empty
    // one.
    bar_->setMaximum(std::max(1, maximum));
    bar_->setValue(std::clamp(position, 0, bar_->maximum()));
}

}  // namespace zeznik::pages::ui
