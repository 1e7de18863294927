// TForm8: layout of the launcher window and its event handlers.
#include "launcher/ui/splash_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTextEdit>

#include "platform/PictureResources.h"
#include "platform/WaitCursor.h"

namespace zeznik::launcher {

namespace {

// The partners' pages; placeholders until the maker names them.
const QUrl kGuidePage(QStringLiteral("https://www.example.com/poradnik-pit-2016"));
// LogosClick opens this page for band 1 and band 2 alike, kAuditPage for band 3 and
// kOrganisationsPage for band 4; any other band opens nothing.
const QUrl kNewspaperPage(QStringLiteral("https://www.example.com/"));
const QUrl kAuditPage(QStringLiteral("https://www.example.org/pit"));
const QUrl kOrganisationsPage(QStringLiteral("https://www.example.net/"));

// Builds a flat picture button as a child of parent, so Qt's parent deletes it and the caller only
// keeps the pointer. The icon size follows the pixmap, so the picture is drawn at its own size,
// and the tip also serves as the accessible name.
QPushButton* PictureButton(QWidget* parent, const QString& picture, const QString& tip, const QRect& place) {
    auto* button = new QPushButton(parent);
    const QPixmap pixmap = platform::PictureResource(picture);
    button->setIcon(QIcon(pixmap));
    button->setIconSize(pixmap.size());
    button->setFlat(true);
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setCursor(Qt::PointingHandCursor);
    // Outside a dialog a push button takes Space only; these take Enter as well.
    button->setAutoDefault(true);
    button->setGeometry(place);
    // The keyboard's place shows as a dotted frame: the pictures have no focused face.
    button->setStyleSheet(
        QStringLiteral("QPushButton { border: none; padding: 0; background: transparent; } "
                       "QPushButton:focus { border: 1px dotted #1e4f8c; }"));
    return button;
}

// A link over a part of a picture for the keyboard: no face of its own, a Tab stop that
// Enter and Space press, named for what it opens. The mouse still goes to the picture
// beneath, which knows its own parts.
QPushButton* PictureLink(QWidget* parent, const QString& name, const QRect& place) {
    QPushButton* button = PictureButton(parent, QString(), name, place);
    // Clicks fall through to the widget beneath (TLogos or Image1), whose own mouse handling acts
    // on them, so one click is not handled twice; Enter and Space still emit clicked for keyboard
    // users.
    button->setAttribute(Qt::WA_TransparentForMouseEvents);
    return button;
}

}  // namespace

// Mouse tracking makes mouseMoveEvent fire without a pressed button, so the cursor changes on
// hover.
TLogos::TLogos(QWidget* parent) : QLabel(parent) { setMouseTracking(true); }

// Hit-tests fixed rows of the logo picture, with x from 1 to 113 inclusive. Example: (50, 60)
// gives 2, (50, 40) falls between bands 1 and 2 and gives 0, and (0, 10) gives 0 because x is
// below 1.
int TLogos::BandAt(int x, int y) {
    if (x < 1 || x > 113) return 0;
    if (y >= 1 && y <= 29) return 1;
    if (y >= 54 && y <= 76) return 2;
    if (y >= 105 && y <= 134) return 3;
    if (y >= 157 && y <= 194) return 4;
    return 0;
}

void TLogos::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // The pointing hand appears only over a band, so the gaps between logos keep the arrow.
    setCursor(BandAt(at.x(), at.y()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QLabel::mouseMoveEvent(event);
}

void TLogos::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // Band 0 emits nothing; the press still reaches QLabel either way.
    if (const int band = BandAt(at.x(), at.y())) emit BandClicked(band);
    QLabel::mousePressEvent(event);
}

// The constructor joins these with '\n' into RichEdit1, so each empty QString becomes a blank line
// between paragraphs.
QStringList TForm8::NoticeLines() {
    return {
        QStringLiteral("Szanowni Państwo, "),
        QString(),
        QStringLiteral("Niniejszy program służy do przygotowania zeznania podatkowego"),
        QStringLiteral("za rok 2016. W łatwy i przejrzysty sposób w formie kreatora"),
        QStringLiteral("mogą Państwo przejść proces rozliczenia z Urzędem Skarbowym."),
        QString(),
        QStringLiteral("Mamy nadzieję, że nasz program spełni Państwa oczekiwania."),
        QString(),
        QStringLiteral("Jednoczenie pragniemy zaznaczyć, że program ten nie ma"),
        QStringLiteral("na celu zastąpienia usług doradcy podatkowego. W przypadku"),
        QStringLiteral("nietypowych rozliczeń bądź skomplikowanych sytuacji"),
        QStringLiteral("rozliczeniowych może wystąpić konieczność konsultacji"),
        QStringLiteral("z doradcą lub Państwa Urzędem Skarbowym."),
        QString(),
        QStringLiteral("Program Zeznik 2016 nie jest programem"),
        QStringLiteral("komercyjnym. W związku z tym nie może służyć do usługowego"),
        QStringLiteral("sporządzania rozliczeń podatkowych."),
        QString(),
        QStringLiteral("Skorzystanie z niniejszego programu nie daje prawa "),
        QStringLiteral("do jakichkolwiek roszczeń wobec Kresko S.A., Kwerda lub "),
        QStringLiteral("Producenta programu w związku z wystąpieniem jakichkolwiek "),
        QStringLiteral("nieprawidłowości w przygotowaniu zeznania podatkowego."),
        QStringLiteral("Podatnik ma obowiązek samodzielnego skontrolowania"),
        QStringLiteral("swojego zeznania podatkowego, za które odpowiada."),
    };
}

// core_ gets *this as its SplashHost while the widget pointers below are still null. The host
// methods use those widgets, so the core may call them only after this body has run, as it does
// from showEvent and the timer.
TForm8::TForm8(platform::HttpClient& httpCli1, UsagePingSender& ping, std::filesystem::path programFolder,
               LauncherSettings settings, UpdateSerialStore& serials, QStringList arguments,
               const UpdatePublicKey& updateKey)
    : QWidget(nullptr, Qt::FramelessWindowHint),
      core_(*this, httpCli1, ping, std::move(programFolder), std::move(settings), serials, updateKey),
      arguments_(std::move(arguments)),
      openUrl_([](const QUrl& url) { QDesktopServices::openUrl(url); }),
      reportError_([this](const QString& text) { QMessageBox::critical(this, QStringLiteral("Błąd"), text); }) {
    // The object name lets the "#TForm8" selector paint only the window white, not its children. A
    // plain QWidget needs WA_StyledBackground to paint that background.
    setObjectName(QStringLiteral("TForm8"));
    // 545 by 576: Image3 fills rows 0 to 101 and Image1 rows 476 to 575, ending exactly at the
    // bottom edge.
    setFixedSize(545, 576);
    setStyleSheet(QStringLiteral("#TForm8 { background: white; }"));
    setAttribute(Qt::WA_StyledBackground);

    Image3 = new QLabel(this);
    Image3->setGeometry(0, 0, 545, 102);
    img_logos = new TLogos(this);
    // 114 by 196 covers BandAt's x range 1 to 113 and its lowest band, which ends at row 194.
    img_logos->setGeometry(8, 112, 114, 196);
    connect(img_logos, &TLogos::BandClicked, this, &TForm8::LogosClick);
    // The logo bands for the keyboard: the two of the newspaper open one page.
    const struct {
        int band;
        int top, bottom;
        QString name;
    } links[] = {{1, 1, 76, QStringLiteral("Kwerda – strona gazety")},
                 {3, 105, 134, QStringLiteral("Kresko S.A. – opinia")},
                 {4, 157, 194, QStringLiteral("Organizacje pozarządowe")}};
    for (const auto& link : links) {
        QPushButton* button = PictureLink(img_logos, link.name, QRect(1, link.top, 113, link.bottom - link.top + 1));
        // The band is captured by value because link refers into an array that ends with this
        // constructor.
        connect(button, &QPushButton::clicked, this, [this, band = link.band] { LogosClick(band); });
    }

    RichEdit1 = new QTextEdit(this);
    RichEdit1->setReadOnly(true);
    RichEdit1->setAccessibleName(QStringLiteral("Informacja o programie"));
    RichEdit1->setGeometry(130, 108, 407, 196);
    QFont noticeFont(QStringLiteral("Liberation Sans"));
    noticeFont.setPixelSize(10);
    RichEdit1->setFont(noticeFont);
    RichEdit1->setPlainText(NoticeLines().join(QLatin1Char('\n')));
    // Tab moves focus on through the read-only texts instead of being trapped inside them.
    RichEdit1->setTabChangesFocus(true);
    RichEdit1->setStyleSheet(QStringLiteral("QTextEdit { border: 1px solid #c8d3c0; background: #fbfcfa; }"));

    GaugeLabel = new QLabel(this);
    GaugeLabel->setGeometry(130, 312, 300, 16);
    Gauge1 = new QProgressBar(this);
    Gauge1->setGeometry(130, 330, 407, 14);
    Gauge1->setTextVisible(false);
    Gauge1->setAccessibleName(QStringLiteral("Postęp aktualizacji"));
    // The bar gets Percent(), not byte counts, so a 64-bit archive size never has to fit its int
    // range.
    Gauge1->setRange(0, 100);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setReadOnly(true);
    Memo1->setAccessibleName(QStringLiteral("Komunikaty aktualizacji"));
    Memo1->setGeometry(130, 350, 407, 38);
    Memo1->setFont(noticeFont);
    Memo1->setTabChangesFocus(true);

    PNGButton1 =
        PictureButton(this, QStringLiteral("BTN_UPDATE"), QStringLiteral("Aktualizuj program"), QRect(8, 320, 114, 68));
    PNGButton2 =
        PictureButton(this, QStringLiteral("BTN_START"), QStringLiteral("Uruchom program"), QRect(130, 396, 200, 56));
    PNGButton3 =
        PictureButton(this, QStringLiteral("BTN_OPEN"), QStringLiteral("Otwórz zeznanie"), QRect(337, 396, 200, 56));
    PNGButton4 = PictureButton(this, QStringLiteral("BTN_CLOSE"), QStringLiteral("Zamknij"), QRect(519, 6, 20, 20));
    // The names cross: the update button calls Button2Click and the start button calls
    // Button1Click. Keep this mapping when editing.
    connect(PNGButton1, &QPushButton::clicked, this, &TForm8::Button2Click);
    connect(PNGButton2, &QPushButton::clicked, this, &TForm8::Button1Click);
    connect(PNGButton3, &QPushButton::clicked, this, &TForm8::Button4Click);
    connect(PNGButton4, &QPushButton::clicked, this, &TForm8::PNGButton4Click);

    Image1 = new QLabel(this);
    Image1->setGeometry(0, 476, 545, 100);
    Image1->setCursor(Qt::PointingHandCursor);
    // The filter turns a press anywhere on the bottom picture into the guide page. The guide link
    // over it is mouse-transparent, so the press reaches the filter while the keyboard uses the
    // link.
    Image1->installEventFilter(this);
    QPushButton* guide = PictureLink(Image1, QStringLiteral("Poradnik PIT 2016"), QRect(0, 0, 545, 100));
    guide->setObjectName(QStringLiteral("guideLink"));
    connect(guide, &QPushButton::clicked, this, [this] { openUrl_(kGuidePage); });

    // Single shot: each StartTimer from the core gives exactly one Timer1Timer, 100 ms later.
    Timer1.setInterval(100);
    Timer1.setSingleShot(true);
    connect(&Timer1, &QTimer::timeout, this, &TForm8::Timer1Timer);
    // Shows the core's initial gauge (maximum 100, position 0) before the window first appears.
    ShowGauge(core_.Gauge());

    // With no primary screen the window keeps its default position. Otherwise its centre is placed
    // on the centre of the available area.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
}

TForm8::~TForm8() = default;

// Numbers 1 to 4 map to PNGButton1 to PNGButton4; any other number gives nullptr.
QPushButton* TForm8::Button(int number) const {
    switch (number) {
        case 1:
            return PNGButton1;
        case 2:
            return PNGButton2;
        case 3:
            return PNGButton3;
        case 4:
            return PNGButton4;
        default:
            return nullptr;
    }
}

QString TForm8::MemoText() const { return Memo1->toPlainText(); }
QString TForm8::GaugeText() const { return GaugeLabel->text(); }

void TForm8::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A window restored from the task bar gets a spontaneous show: nothing starts again.
    if (!event->spontaneous()) core_.FormShow(arguments_);
}

// CancelUpdate returns at once when no update runs. Stopping Timer1 keeps a pending tick from
// starting an update in a closing window.
void TForm8::closeEvent(QCloseEvent* event) {
    // An update still running ends without writing anything more.
    core_.CancelUpdate();
    Timer1.stop();
    QWidget::closeEvent(event);
}

bool TForm8::event(QEvent* event) {
    if (event->type() == kUpdateEvent) {
        Button2Click();
        // Returning true marks the event as consumed, so QWidget never sees it.
        return true;
    }
    return QWidget::event(event);
}

bool TForm8::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Image1 && event->type() == QEvent::MouseButtonPress) {
        openUrl_(kGuidePage);  // Image1Click
        // Returning true keeps the press from reaching Image1 itself.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TForm8::Timer1Timer() { core_.Timer1Timer(); }
void TForm8::Button2Click() { core_.RunUpdate(); }
void TForm8::Button1Click() { StartWizard(false); }
void TForm8::Button4Click() { StartWizard(true); }
void TForm8::PNGButton4Click() { close(); }

// Any band outside 1 to 4 is ignored.
void TForm8::LogosClick(int band) {
    switch (band) {
        case 1:
        case 2:
            openUrl_(kNewspaperPage);
            break;
        case 3:
            openUrl_(kAuditPage);
            break;
        case 4:
            openUrl_(kOrganisationsPage);
            break;
        default:
            break;
    }
}

void TForm8::StartWizard(bool loadFile) {
    bool started = false;
    {
        const platform::WaitCursor hourglass;
        started = core_.StartWizard(loadFile);
    }
    if (started) close();
}

void TForm8::SetCaption(const QString& caption) { setWindowTitle(caption); }

void TForm8::LoadPictures() {
    // A null picture leaves the label at the geometry set in the constructor; otherwise the label
    // takes the picture's size.
    const auto load = [](QLabel* label, const QString& name) {
        const QPixmap picture = platform::PictureResource(name);
        label->setPixmap(picture);
        if (!picture.isNull()) label->resize(picture.size());
    };
    load(Image3, QStringLiteral("TOP_SPLASH"));
    load(Image1, QStringLiteral("PIT_INSTALL"));
    load(img_logos, QStringLiteral("LOGOS"));
}

void TForm8::ClearMessages() { Memo1->clear(); }

void TForm8::AddMessage(const QString& line) {
    Memo1->appendPlainText(line);
    // Repaints while the update blocks the caller. Queued clicks and close events also run here,
    // which is why RunUpdate returns at once while an update is running and closeEvent cancels
    // one.
    QCoreApplication::processEvents();
}

// The bar and its label both come from the same gauge, so they show the same percent.
void TForm8::ShowGauge(const TGauge& gauge) {
    Gauge1->setValue(gauge.Percent());
    GaugeLabel->setText(gauge.LabelText());
}

void TForm8::SetUpdateButtonEnabled(bool enabled) { PNGButton1->setEnabled(enabled); }

void TForm8::SetStartButtonsEnabled(bool enabled) {
    PNGButton2->setEnabled(enabled);
    PNGButton3->setEnabled(enabled);
}

void TForm8::StartTimer() { Timer1.start(); }

// Errors go through reportError_, so SetErrorReporter can replace the modal message box.
void TForm8::ShowError(const QString& text) { reportError_(text); }

}  // namespace zeznik::launcher
