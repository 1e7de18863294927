// TForm1: the main window. Layout, menus, the command queue as posted events, and
// the host interface of the wizard core.
#include "wizard/ui/glowna_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "efiling/ui/FilingsWindow.h"
#include "engine/CodePage.h"
#include "pages/ui/Accessibility.h"
#include "pages/ui/FrameDef_view.h"
#include "pages/ui/Pictures.h"
#include "pages/ui/QtBridge.h"
#include "pages/ui/waitsplash.h"
#include "platform/Folders.h"
#include "platform/PictureResources.h"
#include "platform/Shell.h"
#include "printing/ui/PrintFrame.h"
#include "wizard/ui/Debug.h"
#include "wizard/ui/FilingDialogs.h"
#include "wizard/ui/HintForm.h"
#include "wizard/ui/Instrukcja.h"
#include "wizard/ui/PageWindows.h"
#include "wizard/ui/about.h"
#include "wizard/ui/glowna_steplist.h"
#include "wizard/ui/koniec.h"

namespace zeznik::wizard::ui {

namespace {

// The client size the positions of the layout were designed for.
constexpr int kDesignWidth = 1030;
// The client height of that same layout. PlaceControls measures dy from it.
constexpr int kDesignHeight = 702;
// Subtracted from the tab widget's height to estimate the first tab's height before the tab widget
// has given that tab a size.
constexpr int kTabBarAllowance = 28;

using pages::ui::FromQt;
using pages::ui::ToQt;

}  // namespace

// The core is made first and gets this window as its host. BuildPanels hands *wizard_ to the step
// list, so the panels cannot be built before the core exists.
TForm1::TForm1(const std::string& programFolder, const std::string& versionText, const pages::TextMeasurer& measurer,
               ProgramOutputs* outputs)
    : programFolder_(programFolder), measurer_(measurer), outputs_(outputs) {
    // With program outputs, the core writes into the outputs' declaration. Without them it writes
    // into recorded_, the window's own Outputs. ShowFilings makes the same choice, so the core and
    // the filings window reach one object.
    wizard_ = std::make_unique<TWizard>(*this, outputs_ ? static_cast<Outputs&>(outputs_->Declaration()) : recorded_,
                                        programFolder_, versionText);
    // What the program writes for this user goes to the user's folder: an installed
    // program folder is read-only.
    const std::string userFolder = Utf8ToCp1250(
        QDir::fromNativeSeparators(QString::fromStdU16String(platform::UserDataFolder().u16string())).toStdString());
    // The user folder reaches the core before PageWindows is made from the same string, so both
    // write to one place.
    wizard_->SetUserFolder(userFolder);
    pageWindows_ = std::make_unique<PageWindows>(this, programFolder_, userFolder);
    loading_ = new pages::ui::TForm17(this);
    // This is only the starting title. StateChanged replaces it with the core's Caption() on every
    // state change.
    setWindowTitle(ToQt(wizard_->BaseCaption()));
    // 740 high would not fit the work area of a 1366 x 768 screen with a taskbar, and
    // Next and the progress bar would sit under it; the page scrolls instead.
    setMinimumSize(1024, 600);
    setStyleSheet(QStringLiteral("QMainWindow { background: white; }"));
    // BuildMenus fills saveAction_, printAction_, pdfAction_ and gatewayAction_, which
    // StateChanged later reads.
    BuildMenus();
    BuildPanels();
    // Both callbacks are evaluated when the debug window calls them. The variable lines and the
    // debug switch are therefore read from the core at that moment, not copied now.
    debug_ = new TForm4(
        this,
        [this] {
            QStringList lines;
            for (const std::string& line : wizard_->Parser().ShowVariables())
                lines << ToQt(line);
            return lines;
        },
        [this] { return wizard_->DebugOn(); });
    leave_ = new TForm9(this);
    // This timer is single-shot and restarted by eventFilter. A run of resizes ends in one posted
    // rebuild, 500 ms after the last one.
    rebuildTimer_ = new QTimer(this);
    rebuildTimer_->setSingleShot(true);
    rebuildTimer_->setInterval(500);
    // The rebuild is posted rather than run here, so it goes through customEvent and Guarded like
    // every other wizard command.
    connect(rebuildTimer_, &QTimer::timeout, this, [this] { PostWizardCommand(pages::kCommandRebuild, 0); });
    // This size is for first showing only; Start replaces it with the work area through
    // PlaceOnWorkArea.
    resize(1030, 740);
}

TForm1::~TForm1() {
    // The page view refers to the page model the core owns: drop it first.
    if (pageView_) pageView_->Detach();
    delete pageView_;
    // Clearing the pointer leaves nothing dangling for PlaceFirstTab or any other member that
    // tests pageView_.
    pageView_ = nullptr;
}

// Captions are compared with the ampersands removed, so "Zamknij" finds "Za&mknij". The search
// covers every QAction child, including Pomoc on the menu bar. The first match is returned, and
// nullptr when none matches.
QAction* TForm1::Action(const QString& caption) const {
    for (QAction* action : findChildren<QAction*>()) {
        if (QString(action->text()).remove(QLatin1Char('&')) == caption) return action;
    }
    return nullptr;
}

void TForm1::BuildMenus() {
    // Every menu and item has an Alt key: Alt with a letter opens a menu from anywhere,
    // also from a field, where the letter would otherwise be typed.
    QMenu* file = menuBar()->addMenu(QStringLiteral("&Plik"));
    // Each item made here runs its handler through Guarded, so a std::exception from the core
    // becomes an error message. The handler is captured by copy, and an empty key sequence leaves
    // the item without a shortcut.
    const auto add = [this](QMenu* menu, const QString& caption, const QKeySequence& keys, auto handler) {
        QAction* action = menu->addAction(caption);
        if (!keys.isEmpty()) action->setShortcut(keys);
        connect(action, &QAction::triggered, this, [this, handler] { Guarded(handler); });
        return action;
    };
    add(file, QStringLiteral("&Nowy"), QKeySequence(Qt::CTRL | Qt::Key_N), [this] { wizard_->NewDeclaration(); });
    add(file, QStringLiteral("&Otwórz ..."), QKeySequence(Qt::CTRL | Qt::Key_O),
        [this] { wizard_->OpenDeclaration(); });
    // Saving stays disabled until StateChanged sets it from SaveEnabled.
    saveAction_ = add(file, QStringLiteral("&Zapisz"), QKeySequence(Qt::CTRL | Qt::Key_S), [this] { wizard_->Save(); });
    saveAction_->setEnabled(false);
    add(file, QStringLiteral("Zapisz &jako ..."), {}, [this] { wizard_->SaveAs(); });
    file->addSeparator();
    // Printing, PDF and the gateway start disabled. StateChanged enables all three together from
    // PrintEnabled.
    printAction_ = add(file, QStringLiteral("&Drukuj zeznanie"), QKeySequence(Qt::CTRL | Qt::Key_P),
                       [this] { PostWizardCommand(pages::kCommandPrintAll, 0); });
    printAction_->setEnabled(false);
    pdfAction_ =
        add(file, QStringLiteral("Zapisz jako &PDF"), {}, [this] { PostWizardCommand(pages::kCommandSavePdf, 0); });
    pdfAction_->setEnabled(false);
    // StateChanged changes only whether this item is enabled, never whether it is shown.
    pdfAction_->setVisible(false);
    // The action returned by add is hidden on the spot; no member keeps it.
    add(file, QStringLiteral("Wyślij &internetem"), {}, [this] {
        PostWizardCommand(pages::kCommandSend, 0);
    })->setVisible(false);
    gatewayAction_ = add(file, QStringLiteral("Wyślij przez &bramkę e-Deklaracji"), {},
                         [this] { PostWizardCommand(pages::kCommandFileWithGateway, 0); });
    gatewayAction_->setEnabled(false);
    // Filings are stored beside the declaration file, so with no declaration path there is nothing
    // to list and only a message is shown.
    add(file, QStringLiteral("W&ysyłki przez bramkę ..."), {}, [this] {
        if (wizard_->DeclarationPath().empty()) {
            ShowMessage("Informacja", Utf8ToCp1250("Wysyłki są zapisywane obok pliku zeznania: otwórz zeznanie."),
                        false);
            return;
        }
        ShowFilings(wizard_->DeclarationPath());
    });
    file->addSeparator();
    // close() goes through closeEvent, where the core's CloseQuery decides.
    add(file, QStringLiteral("Za&mknij"), {}, [this] { close(); });

    QMenu* info = menuBar()->addMenu(QStringLiteral("&Informacje"));
    add(info, QStringLiteral("&Umowa licencyjna"), {}, [this] { ShowLicence(this, programFolder_); });
    add(info, QStringLiteral("O&pinia Kwerda"), {}, [this] {
        TForm12 opinion(this);
        opinion.LoadPictures();
        opinion.exec();
    });
    info->addSeparator();
    add(info, QStringLiteral("O p&rogramie..."), {}, [this] {
        TForm11 about(this);
        about.exec();
    });
    // Pomoc is an action placed directly on the menu bar, not a menu. It is wired by hand because
    // add needs a menu, but it is still guarded.
    QAction* help = menuBar()->addAction(QStringLiteral("P&omoc"));
    connect(help, &QAction::triggered, this, [this] {
        // The help window: the information window's look with the questions and answers.
        Guarded([this] {
            TForm3 help(this);
            help.setWindowTitle(QStringLiteral("Pomoc"));
            help.SetTitle(QStringLiteral("Najczęściej zadawane pytania"));
            // The path is joined without a separator, so programFolder_ must end with one.
            help.LoadRtfFile(programFolder_ + "Dane/faq.rtf");
            help.exec();
        });
    });
}

// No layouts are used here. Every panel and control is placed by absolute coordinates in
// PlaceControls and PlaceFirstTab, which run again on each resize.
void TForm1::BuildPanels() {
    auto* central = new QWidget(this);
    setCentralWidget(central);
    central->setObjectName(QStringLiteral("central"));
    central->setStyleSheet(QStringLiteral("#central { background: white; }"));

    leftPanel_ = new QWidget(central);
    leftPanel_->setObjectName(QStringLiteral("leftPanel"));
    leftPanel_->setStyleSheet(QStringLiteral("#leftPanel { background: rgb(79, 79, 81); }"));
    // The list reads its entries from *wizard_, so it exists only after the core does.
    stepList_ = new TBGListBox(*wizard_, leftPanel_);
    stepList_->SetPictures(platform::PictureResource(QStringLiteral("MENU_BG")),
                           platform::PictureResource(QStringLiteral("MENU_DONE")),
                           platform::PictureResource(QStringLiteral("MENU_CURR")));
    stepList_->setAccessibleName(QStringLiteral("Kroki"));
    // The list reports a row index, and the core's ClickEntry turns it into a step change, with
    // errors reported.
    connect(stepList_, &TBGListBox::EntryChosen, this,
            [this](int index) { Guarded([this, index] { wizard_->ClickEntry(index); }); });
    leftBanner_ = new QLabel(leftPanel_);
    leftBanner_->setCursor(Qt::PointingHandCursor);
    // Banner clicks are caught by eventFilter on mouse release; the labels themselves emit no
    // signal.
    leftBanner_->installEventFilter(this);

    topPanel_ = new QWidget(central);
    topBanner_ = new QLabel(topPanel_);
    topBanner_->setCursor(Qt::PointingHandCursor);
    topBanner_->installEventFilter(this);
    rightPanel_ = new QWidget(central);
    rightBanner_ = new QLabel(rightPanel_);
    rightBanner_->setCursor(Qt::PointingHandCursor);
    rightBanner_->installEventFilter(this);

    pageControl_ = new QTabWidget(central);
    // Tab 0 holds the wizard pages. Index 1 and above are print tabs, each identified by its
    // "tabId" property.
    firstTab_ = new QWidget();
    pageControl_->addTab(firstTab_, QStringLiteral("Rozliczenie"));
    // A resize of firstTab_ places the buttons again. A resize of pageControl_ may start the
    // rebuild timer.
    firstTab_->installEventFilter(this);
    pageControl_->installEventFilter(this);
    // OnTabChanged ignores changes made while switchingTabs_ is set.
    connect(pageControl_, &QTabWidget::currentChanged, this, &TForm1::OnTabChanged);
    pageArea_ = new QWidget(firstTab_);
    back_ = new PictureButton(platform::PictureResource(QStringLiteral("BTN_BACK")), QPixmap(), firstTab_);
    back_->setAccessibleName(QStringLiteral("Wstecz"));
    // Next and Back take the focus when clicked, so the field being left finishes first.
    back_->setFocusPolicy(Qt::StrongFocus);
    // Alt+Left and Alt+Right press Back and Next from anywhere in the window.
    back_->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Left));
    preview_ = new PictureButton(platform::PictureResource(QStringLiteral("BTN_PREVIEW")), QPixmap(), firstTab_);
    preview_->setAccessibleName(QStringLiteral("Podgląd wydruku"));
    next_ = new PictureButton(platform::PictureResource(QStringLiteral("BTN_NEXT")), QPixmap(), firstTab_);
    next_->setAccessibleName(QStringLiteral("Dalej"));
    next_->setFocusPolicy(Qt::StrongFocus);
    next_->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Right));
    connect(next_, &QAbstractButton::clicked, this, [this] { Guarded([this] { wizard_->PressNext(); }); });
    connect(back_, &QAbstractButton::clicked, this, [this] { Guarded([this] { wizard_->PressBack(); }); });
    // The preview button selects the print tab whose "tabId" equals the core's PreviewTabId. If
    // several match, the last one stays selected; with no id it does nothing.
    connect(preview_, &QAbstractButton::clicked, this, [this] {
        const std::optional<std::string> id = wizard_->PreviewTabId();
        if (!id) return;
        // The search starts at 1 because tab 0 is the wizard tab and has no tabId.
        for (int i = 1; i < pageControl_->count(); ++i) {
            if (pageControl_->widget(i)->property("tabId").toString() == ToQt(*id)) pageControl_->setCurrentIndex(i);
        }
    });

    gaugePanel_ = new QWidget(central);
    auto* gaugeCaption = new QLabel(QStringLiteral("Twoje postępy w wypełnianiu PIT-a"), gaugePanel_);
    QFont captionFont(QStringLiteral("Arial"));
    captionFont.setPixelSize(12);
    captionFont.setBold(true);
    gaugeCaption->setFont(captionFont);
    gaugeCaption->move(11, 0);
    gauge_ = new QProgressBar(gaugePanel_);
    gauge_->setTextVisible(false);
    // The chunk carries the progress colour. With the text hidden and no border, the bar shows
    // only its fill.
    gauge_->setStyleSheet(
        QStringLiteral("QProgressBar { background: rgb(245, 245, 245); border: none; }"
                       "QProgressBar::chunk { background: rgb(137, 202, 20); }"));
    startMarker_ = new QLabel(gaugePanel_);
    startMarker_->setPixmap(platform::PictureResource(QStringLiteral("GAUGE_1")));
    middle_ = new QLabel(gaugePanel_);
    end_ = new QLabel(gaugePanel_);
    // SetMarker records the picture names, so StateChanged swaps a marker only when its name
    // changes.
    SetMarker(middle_, QStringLiteral("GAUGE_2_OFF"));
    SetMarker(end_, QStringLiteral("GAUGE_3_OFF"));
    // This first placement gives every control a size before any resize event arrives.
    PlaceControls();
}

// The name goes into middleMarker_ when the label is middle_, and into endMarker_ for any other
// label. The label is resized to its picture and repainted at once rather than scheduled.
void TForm1::SetMarker(QLabel* marker, const QString& name) {
    (marker == middle_ ? middleMarker_ : endMarker_) = name;
    marker->setPixmap(platform::PictureResource(name));
    marker->adjustSize();
    marker->repaint();
}

// Worked example at 1230×802: dx=200 and dy=100. The step list is 621 high, the top panel 865
// wide, the right panel at x=1068, and the gauge panel at y=724 and 810 wide. Sizes below 400×300
// are treated as 400×300.
void TForm1::PlaceControls() {
    QWidget* central = centralWidget();
    if (!central) return;
    const int width = std::max(central->width(), 400);
    const int height = std::max(central->height(), 300);
    // dx and dy are how far the client area exceeds the design size. They stretch or move only the
    // parts that grow with the window.
    const int dx = width - kDesignWidth;
    const int dy = height - kDesignHeight;
    leftPanel_->setGeometry(0, 0, 197, height);
    stepList_->setGeometry(0, 0, 197, 521 + dy);
    leftBanner_->setGeometry(13, 535 + dy, 172, 152);
    topPanel_->setGeometry(200, 8, 665 + dx, 57);
    topBanner_->setGeometry(topPanel_->width() - 227, 8, 198, 44);
    rightPanel_->setGeometry(868 + dx, 2, 160, height - 4);
    rightBanner_->setGeometry(0, 4, 160, 600);
    gaugePanel_->setGeometry(230, 624 + dy, 610 + dx, 62);
    const int gaugeWidth = gaugePanel_->width();
    gauge_->setGeometry(16, 22, gaugeWidth - 31, 15);
    startMarker_->move(8, 20);
    middle_->move(gaugeWidth / 2 - 10, 20);
    end_->move(gaugeWidth - 26, 20);
    // While the flag is set, OnTabChanged returns at once, and eventFilter does not start the
    // rebuild timer for pageControl_ resizes.
    switchingTabs_ = true;
    // On the wizard tab, or with no current tab (-1), the tab widget sits between the panels:
    // 610×553 at the design size. A print tab covers the whole client area and is raised over the
    // panels.
    if (pageControl_->currentIndex() <= 0) {
        pageControl_->setGeometry(230, 64, width - 230 - 190, height - 149);
        pageControl_->raise();
    } else {
        pageControl_->setGeometry(0, 0, width, height);
        pageControl_->raise();
    }
    switchingTabs_ = false;
    // The tab widget may not resize firstTab_ yet, so the buttons are placed from the estimate now
    // as well.
    PlaceFirstTab();
}

// Worked example with a 602×525 tab: buttons at y=462, Preview at x=239, Next at x=491, and a page
// area of 599×436.
void TForm1::PlaceFirstTab() {
    // The tab widget sizes its first tab; before it has, the tab is estimated from the
    // tab widget's own size.
    const bool laidOut = firstTab_->width() > 1 && firstTab_->height() > 1;
    const int tabWidth = laidOut ? firstTab_->width() : pageControl_->width() - 8;
    const int tabHeight = laidOut ? firstTab_->height() : pageControl_->height() - kTabBarAllowance;
    // The buttons keep 63 pixels from the tab's bottom. The page area ends 26 pixels above the
    // buttons.
    const int buttonsTop = tabHeight - 63;
    back_->setGeometry(8, buttonsTop, 100, 46);
    preview_->setGeometry(tabWidth - 363, buttonsTop, 241, 46);
    next_->setGeometry(tabWidth - 111, buttonsTop, 100, 46);
    pageArea_->setGeometry(0, 0, tabWidth - 3, buttonsTop - 26);
    // The page view always fills the page area, so a new size reaches the page at once.
    if (pageView_) pageView_->setGeometry(pageArea_->rect());
}

// Pages are laid out in device-independent pixels; Qt scales them to the screen.
int TForm1::Dpi() const { return 96; }
// Before BuildPanels has made pageArea_, the page constants answer for the width and height.
int TForm1::PageWidth() const { return pageArea_ ? pageArea_->width() : pages::kPageWidth; }
int TForm1::PageHeight() const { return pageArea_ ? pageArea_->height() : pages::kPageHeight; }

void TForm1::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    PlaceControls();
}

// This filter does three jobs: placing the buttons on tab resize, debouncing rebuilds on
// tab-widget resize, and banner clicks. It always returns the base class result, so no event is
// swallowed.
bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == firstTab_ && event->type() == QEvent::Resize) PlaceFirstTab();
    // A rebuild is only timed for the wizard tab, outside PlaceControls' own geometry changes, and
    // after Start has set rebuildOnResize_.
    if (watched == pageControl_ && event->type() == QEvent::Resize && !switchingTabs_ &&
        pageControl_->currentIndex() <= 0) {
        // One rebuild 500 ms after the last of a run of resizes.
        if (pageControl_->size() != pageControlSize_) {
            pageControlSize_ = pageControl_->size();
            // Each change restarts the timer. Resizes 100 ms apart keep pushing the single rebuild
            // back until 500 ms of quiet.
            rebuildTimer_->stop();
            if (rebuildOnResize_) rebuildTimer_->start();
        }
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        if (auto* banner = qobject_cast<QLabel*>(watched);
            banner && (banner == leftBanner_ || banner == topBanner_ || banner == rightBanner_)) {
            BannerClicked(banner);
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::PlaceOnWorkArea() {
    // The window's own screen is used, or the primary screen before it has one. With neither, the
    // geometry is left as it is.
    const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!shown) return;
    // The whole work area, frame included, so that Next and the progress bar are never
    // under a taskbar.
    const QRect area = shown->availableGeometry();
    // The frame margins are known only once the window is visible and framed. Before that they are
    // zero, and the client area takes the whole work area.
    const QMargins frame =
        frameGeometry().isValid() && isVisible()
            ? QMargins(geometry().left() - frameGeometry().left(), geometry().top() - frameGeometry().top(),
                       frameGeometry().right() - geometry().right(), frameGeometry().bottom() - geometry().bottom())
            : QMargins();
    // Example: a work area of 0,0–1366×728 with an 8/31/8/8 frame gives the client 8,31 to
    // 1358×720 inside the frame.
    setGeometry(area.marginsRemoved(frame));
}

void TForm1::Start(const QString& firstArgument) {
    const std::string argument = FromQt(firstArgument);
    PlaceOnWorkArea();
    // If the core's Start throws, the error is shown and nothing else runs. Rebuilds stay off and
    // the outputs are not told the program started.
    try {
        wizard_->Start(argument);
    } catch (const std::exception& error) {
        ReportError(error);
        return;
    }
    rebuildOnResize_ = true;
    // The current size is recorded, so only a later change of size starts a rebuild.
    pageControlSize_ = pageControl_->size();
    // A failing command line is reported, yet the outputs still hear Started.
    Guarded([this, &argument] { wizard_->RunCommandLine(argument); });
    if (outputs_) outputs_->Started();
}

// Only std::exception is caught here; anything else thrown passes through to the caller.
void TForm1::Guarded(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& error) {
        ReportError(error);
    }
}

// The caption reaches the message window converted to CP1250, the encoding the core's strings use.
void TForm1::ReportError(const QString& text) { pageWindows_->ShowMessage(Utf8ToCp1250("Błąd"), FromQt(text), false); }

void TForm1::ReportError(const std::exception& error) { pageWindows_->ReportError(error); }

// Qt's event queue takes ownership of the event. The command runs in customEvent after the current
// handler returns, never inside it.
void TForm1::PostWizardCommand(int code, std::int64_t argument) {
    QCoreApplication::postEvent(this, new WizardEvent(code, argument));
}

// Any posted wizard commands run inside this call, so the core may be re-entered from here.
void TForm1::ProcessPendingEvents() { QCoreApplication::processEvents(); }

// Only WizardEvent::kType events are commands, and that type check is what the static_cast below
// relies on. Any other custom event goes to the base class.
void TForm1::customEvent(QEvent* event) {
    if (event->type() != WizardEvent::kType) {
        QMainWindow::customEvent(event);
        return;
    }
    const auto* command = static_cast<WizardEvent*>(event);
    Guarded([this, command] { wizard_->HandleCommand(command->code, command->argument); });
}

void TForm1::closeEvent(QCloseEvent* event) {
    // False by default, so if CloseQuery throws, the error is shown and the window stays open.
    bool close = false;
    Guarded([this, &close] { close = wizard_->CloseQuery(); });
    if (close) {
        event->accept();
    } else {
        event->ignore();
    }
}

// --- WizardHost: pages ---

void TForm1::PageShown(pages::TFrame1& page, std::string_view, bool) {
    // The old view is detached and deleted before the new one is made over the same page area.
    if (pageView_) pageView_->Detach();
    delete pageView_;
    pageView_ = new pages::ui::TFrame1View(page, wizard_->Parser(), pageArea_);
    // PageWindows wires the view's requests to the dialogs before the view is shown.
    pageWindows_->WireView(*pageView_);
    pageView_->setGeometry(pageArea_->rect());
    pageView_->show();
    // A new page is heard from its start, wherever the focus was (Next, Back, the
    // step list, a shortcut).
    pageView_->FocusFirst();
}

// Tab order follows the page view's own stops first, then Back, Preview, Next, the step list and
// the tab bar, wrapping at both ends. Example: with 8 stops and the focus on the last, Tab goes to
// stop 0.
bool TForm1::focusNextPrevChild(bool next) {
    std::vector<QWidget*> stops;
    if (pageView_) stops = pageView_->TabStops();
    for (QWidget* widget : {static_cast<QWidget*>(back_), static_cast<QWidget*>(preview_), static_cast<QWidget*>(next_),
                            static_cast<QWidget*>(stepList_), static_cast<QWidget*>(pageControl_->tabBar())})
        stops.push_back(widget);
    // The current focus must be one of these stops; otherwise Qt's normal chain decides.
    const auto at = std::find(stops.begin(), stops.end(), QApplication::focusWidget());
    // Elsewhere (a print preview tab) the chain of the widgets holds.
    if (at == stops.end()) return QMainWindow::focusNextPrevChild(next);
    const std::size_t count = stops.size();
    const auto from = static_cast<std::size_t>(at - stops.begin());
    for (std::size_t step = 1; step < count; ++step) {
        // Stops are visited forwards or backwards from the focused one, and each is tried at most
        // once.
        QWidget* stop = stops[next ? (from + step) % count : (from + count - step) % count];
        // A stop qualifies by taking Tab focus or by being a text stop for pages::ui::IsTextStop.
        // Stops that are disabled or hidden are skipped.
        const bool takesTab = (stop->focusPolicy() & Qt::TabFocus) || pages::ui::IsTextStop(stop);
        if (!stop->isEnabled() || !stop->isVisible() || !takesTab) continue;
        stop->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    // Returning false means no other stop qualified.
    return false;
}

// Sync runs only while a view is shown. Between PageClosing and the next PageShown there is none.
void TForm1::PageChanged(pages::TFrame1&) {
    if (pageView_) pageView_->Sync();
}

// Detached and hidden at once. deleteLater leaves the actual deletion to the event loop, so the
// view still exists while the current call unwinds.
void TForm1::PageClosing(pages::TFrame1&) {
    if (!pageView_) return;
    pageView_->Detach();
    pageView_->deleteLater();
    pageView_->hide();
    pageView_ = nullptr;
}

// --- WizardHost: step list, tabs, state ---

// A run places many entries; the list is measured and repainted once afterwards.
void TForm1::EntryAdded(int, const THotpoint&) { stepList_->ScheduleRefresh(); }
// These also coalesce into one refresh through ScheduleRefresh.
void TForm1::EntryRemoved(int, const THotpoint&) { stepList_->ScheduleRefresh(); }
void TForm1::StepListChanged() { stepList_->ScheduleRefresh(); }

// Without outputs_, the sheet gets only its tabId and no preview frame. RenderPrintTab then
// answers it by going back to the first tab.
void TForm1::PrintTabAdded(const PrintTab& tab) {
    // The sheet is the window's only once its preview is made: a pattern that fails
    // to load leaves no tab behind.
    auto sheet = std::make_unique<QWidget>();
    // The tabId property is how PrintTabRemoved, RenderPrintTab, OnTabChanged and the preview
    // button find this sheet again.
    sheet->setProperty("tabId", ToQt(tab.id));
    if (outputs_) {
        // The preview fills its tab less 3 pixels each way.
        auto* layout = new QVBoxLayout(sheet.get());
        layout->setContentsMargins(0, 0, 3, 3);
        // The frame asks the core for the parser on each use instead of keeping one.
        auto* frame = new printing::ui::TPrintFrame(
            sheet.get(), [this]() -> const TParser& { return wizard_->Parser(); }, outputs_->Screen(),
            outputs_->Printer());
        // The frame's request to go back selects tab 0, which OnTabChanged then reports to the
        // core.
        connect(frame, &printing::ui::TPrintFrame::BackToWizard, this, [this] { pageControl_->setCurrentIndex(0); });
        frame->setObjectName(QStringLiteral("printFrame"));
        layout->addWidget(frame);
        // If SetUp throws, the unique_ptr deletes the sheet with its layout and frame, and no tab
        // is added.
        frame->SetUp(programFolder_, tab.pattern);
    }
    // The flag keeps OnTabChanged from acting on any change addTab causes.
    switchingTabs_ = true;
    pageControl_->addTab(sheet.release(), ToQt(tab.caption));
    switchingTabs_ = false;
}

void TForm1::PrintTabRemoved(const PrintTab& tab) {
    // The scan runs backwards, so removing a tab does not shift the indexes still to be visited.
    // Every tab with this id goes, and tab 0 is never touched.
    for (int i = pageControl_->count() - 1; i >= 1; --i) {
        QWidget* sheet = pageControl_->widget(i);
        if (sheet->property("tabId").toString() != ToQt(tab.id)) continue;
        switchingTabs_ = true;
        pageControl_->removeTab(i);
        switchingTabs_ = false;
        // removeTab does not delete the page widget, so it is deleted here.
        delete sheet;
    }
}

void TForm1::RenderPrintTab(const PrintTab& tab) {
    for (int i = 1; i < pageControl_->count(); ++i) {
        QWidget* sheet = pageControl_->widget(i);
        if (sheet->property("tabId").toString() != ToQt(tab.id)) continue;
        // Every matching sheet with a preview frame is rendered.
        if (auto* frame = sheet->findChild<printing::ui::TPrintFrame*>(QStringLiteral("printFrame"))) {
            frame->Render();
        } else {
            // A sheet made without outputs has no frame, so the window goes back to the wizard tab
            // instead.
            pageControl_->setCurrentIndex(0);
        }
    }
}

// Setting the index only when it differs avoids a needless currentChanged.
void TForm1::ShowFirstTab() {
    if (pageControl_->currentIndex() != 0) pageControl_->setCurrentIndex(0);
}

// Switching tabs changes the layout: print tabs fill the window, and the wizard tab sits between
// the panels.
void TForm1::OnTabChanged(int index) {
    if (switchingTabs_) return;
    PlaceControls();
    // Back on the wizard tab, the core is told and the step list's viewport is repainted.
    if (index <= 0) {
        wizard_->FirstTabShown();
        stepList_->viewport()->update();
        return;
    }
    // The core learns which print tab is showing by its tabId.
    wizard_->PrintTabShown(FromQt(pageControl_->widget(index)->property("tabId").toString()));
}

// This copies the core's whole state into the window: title, buttons, menu items and progress
// gauge.
void TForm1::StateChanged() {
    setWindowTitle(ToQt(wizard_->Caption()));
    next_->setEnabled(wizard_->NextEnabled());
    preview_->setEnabled(wizard_->PreviewEnabled());
    back_->setVisible(wizard_->BackVisible());
    preview_->setVisible(wizard_->PreviewVisible());
    saveAction_->setEnabled(wizard_->SaveEnabled());
    printAction_->setEnabled(wizard_->PrintEnabled());
    pdfAction_->setEnabled(wizard_->PrintEnabled());
    gatewayAction_->setEnabled(wizard_->PrintEnabled());
    const ProgressState& progress = wizard_->Progress();
    // The maximum is at least 1 and the position is clamped into range. Example: maximum 0 with
    // position 5 gives 1 of 1; position -3 gives 0.
    gauge_->setMaximum(std::max(progress.maximum, 1));
    gauge_->setValue(std::clamp(progress.position, 0, std::max(progress.maximum, 1)));
    const QString middle = progress.middleOn ? QStringLiteral("GAUGE_2_ON") : QStringLiteral("GAUGE_2_OFF");
    const QString end = progress.endOn ? QStringLiteral("GAUGE_3_ON") : QStringLiteral("GAUGE_3_OFF");
    // Markers are replaced only when their picture name changes, which avoids a repaint on every
    // state change.
    if (middle != middleMarker_) SetMarker(middle_, middle);
    if (end != endMarker_) SetMarker(end_, end);
}

// The debug window's content is refreshed only when it becomes visible.
void TForm1::ShowDebugWindow(bool visible) {
    debug_->setVisible(visible);
    if (visible) debug_->Refresh();
}

// Qt stacks override cursors, so each SetBusy(true) needs its own SetBusy(false) to restore the
// cursor.
void TForm1::SetBusy(bool busy) {
    if (busy) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QGuiApplication::restoreOverrideCursor();
    }
}

// Codes other than the four handled are ignored.
void TForm1::ShowLoadProgress(int code, std::int64_t argument) {
    QProgressBar* bar = loading_->ProgressBar();
    switch (code) {
        case kProgressStart:
            loading_->Start();
            break;
        case kProgressCount:
            // The count becomes the bar's maximum, and each entry later advances against it.
            bar->setMaximum(static_cast<int>(argument));
            break;
        case kProgressEntry:
            loading_->Advance(static_cast<int>(argument), bar->maximum());
            break;
        case kProgressEnd:
            loading_->hide();
            break;
        default:
            break;
    }
}

// --- banners ---

void TForm1::AdvanceBanner() {
    // Each step pairs a picture name with the link shown as the banner's tooltip, and
    // BannerClicked follows that tooltip.
    struct Step {
        const char* picture;
        const QString& link;
    };
    const Step steps[] = {
        {"FUNDACJA_KRESKO", kPartnerAddress}, {"NGO_KRESKO", kPortalAddress}, {"FUNDACJA_KRESKO2", kPartnerAddress}};
    // The clamp keeps an out-of-range tag on a valid step. The tag then cycles 0, 1, 2, 0.
    const Step& step = steps[std::clamp(leftBannerTag_, 0, 2)];
    leftBanner_->setPixmap(platform::PictureResource(QString::fromLatin1(step.picture)));
    leftBanner_->setToolTip(step.link);
    leftBannerTag_ = (leftBannerTag_ + 1) % 3;
}

// Number 4 is the right banner, 8 the top one and 5 the left one; any other number is ignored.
void TForm1::ShowBanner(int number, std::string_view resource, std::string_view, std::string_view target) {
    QLabel* banner = number == 4 ? rightBanner_ : number == 8 ? topBanner_ : number == 5 ? leftBanner_ : nullptr;
    if (!banner) return;
    banner->setPixmap(platform::PictureResource(ToQt(resource)));
    banner->setToolTip(ToQt(target));
}

// The tooltip is the target. Text containing "http" opens as a link. A leading slash or backslash
// means a program under programFolder_: "\a\b.exe" starts programFolder_ + "a/b.exe". Anything
// else is a path on the disc labelled Zeznik2016.
void TForm1::BannerClicked(QLabel* banner) {
    const QString hint = banner->toolTip();
    if (hint.isEmpty()) return;
    if (hint.contains(QStringLiteral("http"))) {
        platform::OpenLink(hint);
        return;
    }
    if (hint.startsWith('\\') || hint.startsWith('/')) {
        platform::StartProgram(ToQt(programFolder_) + hint.mid(1).replace('\\', '/'));
        return;
    }
    // Without that disc in a drive, only a message is shown.
    const std::optional<QString> disc = platform::FindDiscByLabel(QStringLiteral("Zeznik2016"));
    if (!disc) {
        ShowMessage("Informacja", Utf8ToCp1250("Włóż płytę Zeznik 2016 do napędu!"), false);
        return;
    }
    platform::StartProgram(QDir(*disc).filePath(QString(hint).replace('\\', '/')));
}

// --- questions and dialogs ---

pages::PageHost::Answer TForm1::ShowMessage(std::string_view caption, std::string_view text, bool question) {
    // The hourglass would hide that the program waits for an answer.
    QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    // The pushed arrow cursor is popped again however the message ends, except by an exception.
    const Answer answer = pageWindows_->ShowMessage(caption, text, question);
    QGuiApplication::restoreOverrideCursor();
    return answer;
}

// The core's current estimate goes along with the field, so the adding machine starts from both.
std::optional<double> TForm1::OpenAddingMachine(std::string_view key, double fieldAmount) {
    return pageWindows_->OpenAddingMachine(wizard_->Estimate(), key, fieldAmount);
}

std::optional<std::string> TForm1::OpenChooser(std::string_view title, std::string_view listName,
                                               std::string_view currentText) {
    return pageWindows_->OpenChooser(title, listName, currentText);
}

// The answer comes straight from leave_, which was made in the constructor.
LeaveAnswer TForm1::AskBeforeLeaving(LeaveKind kind) { return leave_->Ask(kind); }

QString TForm1::DialogFolder() const {
    // The folder of the declaration used last, then the documents folder (made when it
    // is missing, so that the dialog opens in it and not with its name typed in).
    const QString last = ToQt(wizard_->LastFolder());
    // A remembered folder is used only if it still exists as a folder.
    if (!last.isEmpty() && QFileInfo(last).isDir()) return last;
    return QString::fromStdU16String(platform::DocumentsFolder().u16string());
}

// Example: an absolute proposal whose folder exists, such as "C:/a/x.dpit", is used whole. A bare
// "x.dpit" is placed in DialogFolder. A cancelled dialog returns nothing.
std::optional<std::string> TForm1::ChooseSaveFile(std::string_view proposedName) {
    QString start = DialogFolder();
    if (!proposedName.empty()) {
        const QFileInfo proposed(ToQt(proposedName));
        start = proposed.isAbsolute() && proposed.dir().exists() ? proposed.filePath()
                                                                 : QDir(start).filePath(proposed.fileName());
    }
    const QString chosen = QFileDialog::getSaveFileName(this, QStringLiteral("Zapisz jako"), start,
                                                        QStringLiteral("Deklaracja PIT (*.dpit)"));
    if (chosen.isEmpty()) return std::nullopt;
    // The result always has forward slashes.
    return FromQt(QDir::fromNativeSeparators(chosen));
}

std::optional<std::string> TForm1::ChooseOpenFile() {
    const QString chosen = QFileDialog::getOpenFileName(this, QStringLiteral("Otwórz"), DialogFolder(),
                                                        QStringLiteral("Deklaracja PIT (*.dpit)"));
    if (chosen.isEmpty()) return std::nullopt;
    return FromQt(QDir::fromNativeSeparators(chosen));
}

std::optional<std::string> TForm1::ChoosePdfFolder() {
    // The PDF dialog starts in the documents folder whatever was opened last: the
    // printouts are filed apart from the declarations.
    const QString folder = QString::fromStdU16String(platform::DocumentsFolder().u16string());
    // Only the chosen folder is used, so Qt's own question about the chosen name is
    // left out: the files that would be replaced are named by the outputs' question.
    const QString chosen = QFileDialog::getSaveFileName(
        this, QStringLiteral("Zapisz jako PDF"), QDir(folder).filePath(QStringLiteral("wskaż katalog docelowy")),
        QStringLiteral("Pliki PDF (*.pdf)"), nullptr, QFileDialog::DontConfirmOverwrite);
    // Cancelling returns nothing; otherwise only the folder of the chosen name is kept.
    if (chosen.isEmpty()) return std::nullopt;
    // Example: ".../Dokumenty/wskaż katalog docelowy" becomes ".../Dokumenty/". The trailing slash
    // lets callers append file names directly.
    return FromQt(QDir::fromNativeSeparators(QFileInfo(chosen).absolutePath())) + "/";
}

// exec blocks until the window closes, so the actions can hold a reference to outputs and this for
// the window's whole life. declarationPath is copied into each action.
void TForm1::ShowFilings(const std::string& declarationPath) {
    // The window lists; fetching and saving are the outputs' (one way for the window,
    // zeznik-tool and the tests).
    Outputs& outputs = outputs_ ? static_cast<Outputs&>(outputs_->Declaration()) : recorded_;
    efiling::ui::FilingActions actions;
    actions.fetchReceipt = [this, &outputs, declarationPath](const std::string& id) {
        Guarded([&] { outputs.FetchReceipt(*this, declarationPath, id); });
    };
    actions.saveReceiptPdf = [this, &outputs, declarationPath](const std::string& id) {
        Guarded([&] { outputs.SaveReceiptPdf(*this, declarationPath, id); });
    };
    // The CP1250 path is converted through UTF-8 to UTF-16 for the filesystem path.
    efiling::ui::FilingsWindow window(
        this, std::filesystem::path(QString::fromStdString(Cp1250ToUtf8(declarationPath)).toStdU16String()),
        std::move(actions));
    // While the window is open, progress, waiting and the receipt file dialog are all parented to
    // it.
    filingsWindow_ = &window;
    window.exec();
    // Cleared after exec, so later progress goes to the main window.
    filingsWindow_ = nullptr;
}

// The last line is kept even without a filings window, so that WaitForReceipt can show it.
void TForm1::ShowFilingProgress(std::string_view line) {
    filingLine_ = QString::fromStdString(Cp1250ToUtf8(line));
    if (filingsWindow_) filingsWindow_->ShowStatus(filingLine_);
}

// The wait is shown over the filings window when one is open, otherwise over the main window.
bool TForm1::WaitForReceipt(std::chrono::milliseconds wait, int question, int questions,
                            const std::function<void(std::chrono::milliseconds)>&) {
    return ui::WaitWithProgress(filingsWindow_ ? static_cast<QWidget*>(filingsWindow_) : this, wait, question,
                                questions, filingLine_);
}

// The arrow cursor is shown while the dialog waits, as in ShowMessage.
bool TForm1::AskAuthorisation(AuthorisationPrompt& prompt) {
    QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    ui::AuthorisationDialog dialog(this, prompt);
    const bool given = dialog.exec() == QDialog::Accepted;
    QGuiApplication::restoreOverrideCursor();
    // The prompt is overwritten only when the dialog is accepted; a refusal leaves it unchanged.
    if (given) prompt = dialog.Answer();
    return given;
}

// The proposed path arrives in CP1250 and is turned into UTF-8 for the dialog.
std::optional<std::string> TForm1::ChooseReceiptPdfFile(std::string_view proposedPath) {
    QWidget* parent = filingsWindow_ ? static_cast<QWidget*>(filingsWindow_) : this;
    const QString chosen = QFileDialog::getSaveFileName(parent, QStringLiteral("Zapisz UPO jako PDF"),
                                                        QString::fromStdString(Cp1250ToUtf8(proposedPath)),
                                                        QStringLiteral("Pliki PDF (*.pdf)"));
    if (chosen.isEmpty()) return std::nullopt;
    return FromQt(chosen);
}

// The instructions get the core's parser to fill in their text.
void TForm1::ShowHandoffInstructions() {
    TForm19 instructions(this, programFolder_, &wizard_->Parser());
    instructions.exec();
}

void TForm1::StepFailed(std::string_view) {
    // A step that fails stops the run silently; Next goes on after it.
}

}  // namespace zeznik::wizard::ui
