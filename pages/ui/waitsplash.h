// TForm17: the loading window, a small borderless picture with a progress bar, kept on
// top of all windows while data load (the script store, a long list file).
#pragma once

#include <QLabel>
#include <QProgressBar>
#include <QWidget>

namespace zeznik::pages::ui {

class TForm17 final : public QWidget {
public:
    explicit TForm17(QWidget* parent = nullptr);

    QProgressBar* ProgressBar() const { return bar_; }
    // Shows the window centred over its parent (or the screen) with the bar at 0.
    void Start(int maximum = 100);
    void Advance(int position, int maximum);

private:
    QProgressBar* bar_;
};

}  // namespace zeznik::pages::ui
