// TBGListBox: the step list on the main window's left panel. Its entries are the
// wizard core's; it measures and draws them as the core decides (heights, colours,
// markers) over the list's background picture, and reports clicks.
#pragma once

#include <QListWidget>
#include <QPixmap>

namespace zeznik::wizard {
class TWizard;
}

namespace zeznik::wizard::ui {

class TBGListBox : public QListWidget {
    Q_OBJECT
public:
    TBGListBox(const TWizard& wizard, QWidget* parent);

    // The background is copied under every item at its own size, anchored at the
    // list's top-left corner; the markers are drawn beside the steps.
    void SetPictures(const QPixmap& background, const QPixmap& doneMarker, const QPixmap& currentMarker);
    // Brings the items in line with the core's entries and selection, then repaints.
    void Refresh();
    // Refresh once when control returns to the event loop, however often it is asked for.
    void ScheduleRefresh();

    const QPixmap& Background() const { return background_; }
    const QPixmap& DoneMarker() const { return doneMarker_; }
    const QPixmap& CurrentMarker() const { return currentMarker_; }
    const TWizard& Wizard() const { return wizard_; }

signals:
    // The user chose an entry with the mouse, or with Enter after moving to it.
    void EntryChosen(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // The arrow keys (and the other moving keys) move the selection only; Enter or
    // Return opens the selected step.
    void keyPressEvent(QKeyEvent* event) override;
    // A selection moved by the keyboard and not opened goes back to the current step.
    void focusOutEvent(QFocusEvent* event) override;

private:
    const TWizard& wizard_;
    QPixmap background_;
    QPixmap doneMarker_;
    QPixmap currentMarker_;
    bool refreshing_ = false;
    bool refreshPending_ = false;
    bool movingByKey_ = false;
    // The row a mouse press made current: its click that follows was handled already.
    int chosenOnPress_ = -1;
};

}  // namespace zeznik::wizard::ui
