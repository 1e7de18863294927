// TPrintFrame: a print preview tab.
#include "printing/ui/PrintFrame.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/Settings.h"
#include "printing/ui/PrintSettings.h"

namespace zeznik::printing::ui {

namespace {

// ZoomIn multiplies zoom_ by this step and ZoomOut divides by it, so the two undo each other
// exactly apart from float rounding.
constexpr float kZoomStep = 1.2f;
// The limit is checked before stepping, so zoom_ can pass it once: from 1 the third ZoomIn gives
// 1.728 and the fourth about 2.07, after which ZoomIn is refused because 2.07 >= 2.0.
constexpr float kLargestZoom = 2.0f;
// From 1, the seventh ZoomOut gives about 0.279, which is still above the limit, so the eighth
// reaches about 0.233 and the ninth is refused.
constexpr float kSmallestZoom = 0.25f;

// The toolbar's picture: a dark strip with a green line underneath.
QPixmap ToolbarPicture(int width) {
    // std::max keeps the pixmap at least one pixel wide for a zero or negative width. The height
    // equals the toolbar's fixed height, so the three rows from 50 to 52 form the line along its
    // bottom edge.
    QPixmap pixmap(std::max(width, 1), 53);
    pixmap.fill(QColor(79, 79, 81));
    QPainter painter(&pixmap);
    painter.fillRect(0, 50, pixmap.width(), 3, QColor(137, 202, 20));
    return pixmap;
}

// The hint is used for both the tooltip and the accessible name, so a symbol-only button such as
// "+" still has a readable name. The disabled style greys the text, which is how the page buttons
// show there is no page to move to.
QToolButton* ToolButton(QWidget* parent, const QString& text, const QString& hint) {
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setToolTip(hint);
    button->setAccessibleName(hint);
    button->setCursor(Qt::PointingHandCursor);
    button->setAutoRaise(true);
    button->setMinimumSize(40, 40);
    button->setStyleSheet(
        QStringLiteral("QToolButton { color: white; font-size: 15px; font-weight: bold; }"
                       "QToolButton:disabled { color: rgb(150, 150, 150); }"));
    return button;
}

}  // namespace

// The constructor only builds widgets and loads nothing, so manager_ stays null until SetUp.
// Render, ShowPage and PrintWithDialog return early while it is null.
TPrintFrame::TPrintFrame(QWidget* parent, std::function<const TParser&()> parser, const PrintScreen& screen,
                         PrintHost& host)
    : QWidget(parent), parser_(std::move(parser)), screen_(screen), host_(host) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* toolbar = new QLabel(this);  // Panel1 with its stretched picture
    toolbar->setFixedHeight(53);
    // The picture is drawn once at 1600 wide, and setScaledContents stretches it to the label's
    // actual width, so resizing the frame never redraws it.
    toolbar->setPixmap(ToolbarPicture(1600));
    toolbar->setScaledContents(true);
    auto* tools = new QHBoxLayout(toolbar);
    tools->setContentsMargins(8, 4, 8, 7);
    auto* zoomIn = ToolButton(toolbar, QStringLiteral("+"), QStringLiteral("Powiększ"));
    auto* zoomOut = ToolButton(toolbar, QStringLiteral("\u2212"), QStringLiteral("Pomniejsz"));
    auto* fitHeight = ToolButton(toolbar, QStringLiteral("\u2195"), QStringLiteral("Dopasuj do wysokości"));
    auto* fitWidth = ToolButton(toolbar, QStringLiteral("\u2194"), QStringLiteral("Dopasuj do szerokości"));
    auto* print = ToolButton(toolbar, QStringLiteral("Drukuj"), QStringLiteral("Drukuj"));
    previous_ = ToolButton(toolbar, QStringLiteral("\u25C0"), QStringLiteral("Poprzednia strona"));
    counter_ = new QLabel(QStringLiteral("1/1"), toolbar);
    counter_->setAlignment(Qt::AlignCenter);
    counter_->setMinimumWidth(50);
    counter_->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
    next_ = ToolButton(toolbar, QStringLiteral("\u25B6"), QStringLiteral("Następna strona"));
    auto* settings = ToolButton(toolbar, QStringLiteral("Ustawienia"),
                                QStringLiteral("Ustawienia zaawansowane do poprawiania problemów z wydrukiem"));
    auto* back = ToolButton(toolbar, QStringLiteral("Powrót"), QStringLiteral("Powrót do edycji zeznania podatkowego"));
    // Both page buttons stay disabled until SetUp's UpdatePageButtons asks the manager whether
    // there is another page.
    previous_->setEnabled(false);
    next_->setEnabled(false);
    // The casts give the initializer list a single element type, because the buttons and the
    // counter label have different types.
    for (QWidget* widget :
         {static_cast<QWidget*>(zoomIn), static_cast<QWidget*>(zoomOut), static_cast<QWidget*>(fitHeight),
          static_cast<QWidget*>(fitWidth), static_cast<QWidget*>(print), static_cast<QWidget*>(previous_),
          static_cast<QWidget*>(counter_), static_cast<QWidget*>(next_)})
        tools->addWidget(widget);
    // The stretch pushes the settings and back buttons to the right end of the toolbar.
    tools->addStretch();
    tools->addWidget(settings);
    tools->addWidget(back);
    layout->addWidget(toolbar);

    view_ = new QScrollArea(this);  // ScrollBox1
    view_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    view_->setStyleSheet(QStringLiteral("QScrollArea { background: rgb(186, 186, 186); border: none; }"));
    view_->viewport()->setStyleSheet(QStringLiteral("background: rgb(186, 186, 186);"));
    auto* canvas = new QWidget();
    canvas->setStyleSheet(QStringLiteral("background: rgb(186, 186, 186);"));
    picture_ = new QLabel(canvas);  // Image1
    picture_->setCursor(Qt::OpenHandCursor);
    // This filter on picture_ drives drag-to-scroll, and the one on the viewport below recentres
    // the page on resize. Both are handled in eventFilter.
    picture_->installEventFilter(this);
    view_->setWidget(canvas);
    // With widgetResizable false the canvas keeps the size Centre gives it, so scroll bars appear
    // only when the page is larger than the viewport.
    view_->setWidgetResizable(false);
    view_->viewport()->installEventFilter(this);
    layout->addWidget(view_, 1);

    connect(zoomIn, &QToolButton::clicked, this, &TPrintFrame::ZoomIn);
    connect(zoomOut, &QToolButton::clicked, this, &TPrintFrame::ZoomOut);
    connect(fitHeight, &QToolButton::clicked, this, &TPrintFrame::FitHeight);
    connect(fitWidth, &QToolButton::clicked, this, &TPrintFrame::FitWidth);
    connect(print, &QToolButton::clicked, this, &TPrintFrame::PrintWithDialog);
    // The lambdas supply the direction that ShowPage needs and the clicked signal does not carry.
    connect(previous_, &QToolButton::clicked, this, [this] { ShowPage(false); });
    connect(next_, &QToolButton::clicked, this, [this] { ShowPage(true); });
    connect(settings, &QToolButton::clicked, this, &TPrintFrame::OpenSettings);
    connect(back, &QToolButton::clicked, this, &TPrintFrame::BackToWizard);
}

TPrintFrame::~TPrintFrame() = default;

void TPrintFrame::SetUp(const std::string& programFolder, const std::string& patternName) {
    // Each SetUp replaces the manager and drops its previous pages. The manager reads the same
    // settings key that TForm14 writes.
    manager_ = std::make_unique<TPrintManage>(screen_, platform::UserSettings::ForKey(kPrintSettingsKey));
    const TParser& parser = parser_();
    // A parser without patterns passes a null archive rather than failing.
    manager_->SetPatternsArchive(parser.Patterns() ? &*parser.Patterns() : nullptr);
    // The first page is composed at zoom 1. image_ is passed by address only here, and Render and
    // ShowPage later show image_ after manager calls that do not name it.
    zoom_ = 1;
    manager_->LoadPattern(programFolder + "Wzorce/" + patternName, &image_, zoom_, parser);
    UpdatePageButtons();
    ShowImage();
}

void TPrintFrame::Render() {
    if (!manager_) return;
    manager_->RenderPreview(parser_(), zoom_);
    ShowImage();
}

// The label does not scale its pixmap, so it is resized to the image. Centre runs afterwards
// because it reads picture_'s new size.
void TPrintFrame::ShowImage() {
    picture_->setPixmap(QPixmap::fromImage(image_));
    picture_->resize(image_.size());
    Centre();
}

// Example: with an 800x600 viewport and a 500x700 page, the canvas becomes 800x700, left is
// 400-250=150 and top is 0 because the page is taller. Only the vertical bar then scrolls.
void TPrintFrame::Centre() {
    const QSize client = view_->viewport()->size();
    const QSize page = picture_->size();
    QWidget* canvas = view_->widget();
    canvas->resize(std::max(client.width(), page.width()), std::max(client.height(), page.height()));
    const int left = page.width() < client.width() ? client.width() / 2 - page.width() / 2 : 0;
    const int top = page.height() < client.height() ? client.height() / 2 - page.height() / 2 : 0;
    picture_->move(left, top);
}

// This dereferences manager_ without a check, so it may only run after SetUp has made one.
void TPrintFrame::UpdatePageButtons() {
    previous_->setEnabled(manager_->PreviousPossible());
    next_->setEnabled(manager_->NextPossible());
    counter_->setText(PageCounter());
}

// The counter reads "1/1" before SetUp; afterwards it reads, for example, "2/5" as current page
// over page count.
QString TPrintFrame::PageCounter() const {
    if (!manager_) return QStringLiteral("1/1");
    return QStringLiteral("%1/%2").arg(manager_->CurrentPage()).arg(manager_->PageCount());
}

// The scroll position resets even when the zoom limit refuses the step.
void TPrintFrame::ZoomIn() {
    view_->horizontalScrollBar()->setValue(0);
    view_->verticalScrollBar()->setValue(0);
    if (zoom_ >= kLargestZoom) return;
    zoom_ *= kZoomStep;
    Render();
}

void TPrintFrame::ZoomOut() {
    view_->horizontalScrollBar()->setValue(0);
    view_->verticalScrollBar()->setValue(0);
    if (zoom_ <= kSmallestZoom) return;
    zoom_ /= kZoomStep;
    Render();
}

void TPrintFrame::FitHeight() {
    view_->horizontalScrollBar()->setValue(0);
    view_->verticalScrollBar()->setValue(0);
    // An empty image, before or without a loaded page, would divide by zero below.
    if (image_.height() <= 0) return;
    // image_.height()/zoom_ is the page height at zoom 1. For example, 1680 pixels at zoom 1.2
    // gives 1400, and a 600-pixel viewport gives zoom_ 600/1400, about 0.43. The result is not
    // held to kSmallestZoom or kLargestZoom.
    zoom_ = static_cast<float>(view_->viewport()->height()) / (static_cast<float>(image_.height()) / zoom_);
    Render();
}

void TPrintFrame::FitWidth() {
    view_->horizontalScrollBar()->setValue(0);
    view_->verticalScrollBar()->setValue(0);
    if (image_.width() <= 0) return;
    // Same calculation as FitHeight, using widths, so the whole page width fits the viewport.
    zoom_ = static_cast<float>(view_->viewport()->width()) / (static_cast<float>(image_.width()) / zoom_);
    Render();
}

void TPrintFrame::ShowPage(bool forward) {
    if (!manager_) return;
    // Only the vertical position resets, so a horizontal offset carries over to the next page.
    view_->verticalScrollBar()->setValue(0);
    manager_->ShowAdjacentPage(parser_(), forward, zoom_);
    UpdatePageButtons();
    ShowImage();
}

void TPrintFrame::PrintWithDialog() {
    if (!manager_) return;
    manager_->PrintPages(parser_(), false, host_);
    // After printing, the preview is redrawn and the counter and page buttons are refreshed from
    // the manager.
    Render();
    UpdatePageButtons();
}

void TPrintFrame::OpenSettings() {
    // The dialog reads the same settings the manager reads. Render runs after OK or Cancel alike,
    // so saved coefficients show at once.
    TForm14 dialog(this, platform::UserSettings::ForKey(kPrintSettingsKey), screen_.DotsPerInch());
    dialog.exec();
    Render();
}

bool TPrintFrame::eventFilter(QObject* watched, QEvent* event) {
    // A viewport resize recentres the page and then falls through, so the event is still handled
    // normally.
    if (watched == view_->viewport() && event->type() == QEvent::Resize) Centre();
    if (watched == picture_) {
        if (event->type() == QEvent::MouseButtonPress) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // Global positions are used because picture_ moves as the view scrolls. Positions
            // local to it would shift under the mouse and distort the difference.
            if (mouse->button() == Qt::LeftButton) dragFrom_ = mouse->globalPosition().toPoint();
        } else if (event->type() == QEvent::MouseMove) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->buttons() & Qt::LeftButton) {
                // The page follows the hand.
                const QPoint now = mouse->globalPosition().toPoint();
                if (now.x() != dragFrom_.x()) {
                    // The scroll moves opposite to the mouse: dragging 10 pixels right lowers the
                    // value by 10, so the page follows the hand. The scroll bar clamps values
                    // outside its range.
                    view_->horizontalScrollBar()->setValue(view_->horizontalScrollBar()->value() + dragFrom_.x() -
                                                           now.x());
                }
                if (now.y() != dragFrom_.y()) {
                    view_->verticalScrollBar()->setValue(view_->verticalScrollBar()->value() + dragFrom_.y() - now.y());
                }
                // Each move applies only the distance since the previous event.
                dragFrom_ = now;
            }
        }
    }
    // No event is consumed, so the picture and viewport still receive everything they are sent.
    return QWidget::eventFilter(watched, event);
}

}  // namespace zeznik::printing::ui
