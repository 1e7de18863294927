// TForm4: the named-value window for script authors, shown and hidden by the root
// script's DEBUG lines. "Refresh" lists "name = value" lines while debugging is on.
#pragma once

#include <QWidget>
#include <functional>

class QListWidget;
class QPushButton;

namespace zeznik::wizard::ui {

class TForm4 : public QWidget {
    Q_OBJECT
public:
    // lines: the table's "name = value" lines (UTF-8), asked for at each Refresh;
    // debugOn: whether the root script has debugging on.
    TForm4(QWidget* parent, std::function<QStringList()> lines, std::function<bool()> debugOn);
    void Refresh();
    QListWidget* List() const { return list_; }

private:
    std::function<QStringList()> lines_;
    std::function<bool()> debugOn_;
    QListWidget* list_;
};

}  // namespace zeznik::wizard::ui
