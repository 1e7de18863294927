// TForm11 (about) and TForm12 (opinion).
#include "wizard/ui/about.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

#include "pages/ui/Pictures.h"
#include "platform/PictureResources.h"
#include "platform/Shell.h"

namespace zeznik::wizard::ui {

namespace {

// The size is set in pixels rather than points, so the text keeps its size against the fixed-size
// pictures.
QFont CalibriPixels(int size, bool bold = false) {
    QFont font(QStringLiteral("Calibri"));
    font.setPixelSize(size);
    font.setBold(bold);
    return font;
}

QAbstractButton* AddCloseButton(QDialog* dialog, int x, int y) {
    auto* close = pages::ui::NewCloseButton(dialog);
    close->setGeometry(x, y, 34, 34);
    close->setAccessibleName(QStringLiteral("Zamknij"));
    // Closing rejects the dialog, so exec returns Rejected.
    QObject::connect(close, &QAbstractButton::clicked, dialog, &QDialog::reject);
    pages::ui::SetDefaultButton(dialog, close);
    return close;
}

// A link painted in a picture: a button without a face over it, so that Tab reaches it
// and Enter or Space opens it; the focus frame shows where it is.
void AddPictureLink(QDialog* dialog, const QRect& area, const QString& address) {
    auto* link = new pages::ui::PictureButton(QPixmap(), QPixmap(), dialog);
    link->setGeometry(area);
    link->setAccessibleName(address);
    // The dialog's own click handling keeps the mouse; this is the keyboard's way in.
    link->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The address is captured by value, so the button keeps its own copy of the text.
    QObject::connect(link, &QAbstractButton::clicked, dialog, [address] { platform::OpenLink(address); });
}

}  // namespace

TForm11::TForm11(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setWindowTitle(QStringLiteral("O programie..."));
    setFixedSize(500, 540);
    // Mouse tracking makes mouseMoveEvent arrive without a button held, which the cursor change
    // over the link areas needs.
    setMouseTracking(true);
    auto* picture = new QLabel(this);
    picture->setGeometry(0, 0, 500, 540);
    picture->setPixmap(platform::PictureResource(QStringLiteral("ABOUT")));
    // The picture lets mouse events pass through to the dialog, so mousePressEvent and
    // mouseMoveEvent see clicks and moves over the links.
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    AddCloseButton(this, 440, 22);
    // A QRect built from two corner points includes both corners. The first area, from (74, 503)
    // to (199, 533), is 126 by 31 pixels, and the same rectangle is used for hit testing and for
    // the keyboard button.
    links_ = {{QRect(QPoint(74, 503), QPoint(199, 533)), kPartnerAddress},
              {QRect(QPoint(223, 503), QPoint(292, 533)), kTaxGuideAddress},
              {QRect(QPoint(355, 503), QPoint(399, 533)), kPortalAddress}};
    // Each link area also gets a keyboard button over the same rectangle.
    for (const LinkArea& link : links_)
        AddPictureLink(this, link.area, link.address);
}

// The first area that contains the point wins; a point outside all areas gives an empty text.
QString TForm11::LinkAt(const QPoint& point) const {
    for (const LinkArea& link : links_) {
        if (link.area.contains(point)) return link.address;
    }
    return {};
}

void TForm11::mouseMoveEvent(QMouseEvent* event) {
    setCursor(LinkAt(event->position().toPoint()).isEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
    QDialog::mouseMoveEvent(event);
}

void TForm11::mousePressEvent(QMouseEvent* event) {
    const QString address = LinkAt(event->position().toPoint());
    // The link opens on the press, not the release. The event is still passed to QDialog.
    if (!address.isEmpty()) platform::OpenLink(address);
    QDialog::mousePressEvent(event);
}

TForm12::TForm12(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setWindowTitle(QStringLiteral("Opinia"));
    setFixedSize(464, 386);
    background_ = new QLabel(this);
    background_->setGeometry(0, 0, 464, 386);
    logo_ = new QLabel(this);
    logo_->setGeometry(0, 76, 464, 67);
    logo_->setCursor(Qt::PointingHandCursor);
    // The tooltip holds the link's address; eventFilter reads it back from toolTip(), so the
    // address shown and the address opened are always the same.
    logo_->setToolTip(kAuditAddress);
    // The dialog filters the logo's and the close label's events, to turn clicks and keys on plain
    // labels into actions.
    logo_->installEventFilter(this);
    logo_->setFocusPolicy(Qt::StrongFocus);
    // Draws a dotted frame while the logo has keyboard focus, since the label has no focus look of
    // its own.
    logo_->setStyleSheet(QStringLiteral("QLabel:focus { border: 1px dotted white; }"));
    logo_->setAccessibleName(kAuditAddress);
    auto* title = new QLabel(QStringLiteral("Opinia Kwerda"), this);
    title->setGeometry(30, 35, 400, 30);
    title->setFont(CalibriPixels(17));
    title->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    auto* statement = new QLabel(
        QStringLiteral("Obliczenia programu Zeznik 2016 sprawdzono na przykładowych zeznaniach PIT-37 za rok "
                       "2016 dołączonych do programu, przeliczonych ręcznie: kwoty dochodu, składek, ulg i "
                       "podatku zgadzają się z przepisami obowiązującymi w tym roku."),
        this);
    statement->setGeometry(35, 152, 393, 161);
    statement->setFont(CalibriPixels(11));
    statement->setAlignment(Qt::AlignCenter);
    statement->setWordWrap(true);
    statement->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    closeLabel_ = new QLabel(QStringLiteral("Zamknij"), this);
    closeLabel_->setGeometry(208, 349, 80, 20);
    closeLabel_->setFont(CalibriPixels(14, true));
    closeLabel_->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    closeLabel_->setCursor(Qt::PointingHandCursor);
    closeLabel_->installEventFilter(this);
    // The window opens with the focus on closing it, not on the logo's link.
    AddCloseButton(this, 406, 25)->setFocus();
    // Puts the background under every other child, including the close button and the labels
    // created after it.
    background_->lower();
    LoadPictures();
}

bool TForm12::eventFilter(QObject* watched, QEvent* event) {
    // A mouse release on the logo opens its address, and one on the close label rejects the
    // dialog. In both cases the event still goes on to QDialog's filter.
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == logo_) platform::OpenLink(logo_->toolTip());
        if (watched == closeLabel_) reject();
    }
    // The logo is a link: Enter or Space on it opens it, as a click does.
    if (event->type() == QEvent::KeyPress && watched == logo_) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            platform::OpenLink(logo_->toolTip());
            // Returning true consumes the key, so the dialog does not handle it as well after the
            // link opens.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TForm12::LoadPictures() {
    // Both pictures are fetched from the resources anew on every call.
    background_->setPixmap(platform::PictureResource(QStringLiteral("OPINIA_BG")));
    logo_->setPixmap(platform::PictureResource(QStringLiteral("AUDIT_LOGO")));
}

}  // namespace zeznik::wizard::ui
