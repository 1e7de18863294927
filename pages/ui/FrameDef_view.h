// The page view: a scrolling area that realises a TFrame1 page model as widgets at
// the model's geometry. Every user action goes to the model at once (typing, ticking,
// choosing), and the widgets are then refreshed from the model, which stays the one
// place that holds the page's rules and state.
//
// Lifecycle with the main window: TWizard builds the model and reports it through
// WizardHost::PageShown; the window creates a TFrame1View for it, sets the hooks and
// shows it. WizardHost::PageClosing comes before the model is stored and freed; the
// window then deletes the view (or calls Detach first when it keeps it a while longer).
#pragma once

#include <QScrollArea>
#include <QString>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/Parser.h"
#include "pages/core/FrameDef.h"

namespace zeznik::pages::ui {

class TFrame1View final : public QScrollArea {
public:
    // page and parser outlive the view (or the view is detached first).
    TFrame1View(TFrame1& page, TParser& parser, QWidget* parent = nullptr);
    ~TFrame1View() override;

    TFrame1& Page() { return page_; }
    // The widget realising the model's control (its index in Controls()); nullptr for
    // none. A field's label, the "+" button and the chooser buttons are widgets of their own.
    QWidget* WidgetOf(int control) const;
    // The content widget all page elements sit in.
    QWidget* Content() const { return content_; }

    // Forwarded to the model; the widgets show the result.
    void StoreValues();
    void LoadValues();
    bool RunChecks();
    void MakeReadOnly();

    // Creates widgets for controls the model added (the read-only page's button) and
    // shows the model's state in every widget.
    void Sync();
    // Gives the focus to the page's first control that the Tab reaches (in the page's
    // order), or to its heading when there is none, so that a new page is heard from its
    // start. Returns the widget, nullptr when the page has neither.
    QWidget* FocusFirst();
    // The page's widgets that the Tab stops at, in the page's order (whether or not they
    // can take the focus now): those that take it by the Tab, and the texts with figures.
    std::vector<QWidget*> TabStops() const;
    // The model is about to go: from now on the view neither reads nor calls it.
    void Detach();

    // A hint link was clicked: show its text in the information window (set by the
    // window that owns the view; without it a click does nothing).
    std::function<void(std::string_view hintText)> onHint;
    // A link label or a link of an HTML view was clicked; opens it with the desktop's
    // handler unless replaced.
    std::function<void(const QString& target)> onOpenLink;

protected:
    void resizeEvent(QResizeEvent* event) override;
    // The arrow keys move between the radio buttons of a group; Space selects.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* CreateWidget(int index);
    void Refresh(int index);
    void RefreshAll();
    void UpdateContentSize();
    void MoveInRadioGroup(QWidget* from, bool forward);
    // Runs a model action unless the view was detached, then refreshes.
    void Act(const std::function<void()>& action);

    TFrame1& page_;
    TParser& parser_;
    QWidget* content_;
    std::vector<QWidget*> widgets_;
    bool detached_ = false;
};

}  // namespace zeznik::pages::ui
