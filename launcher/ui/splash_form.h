// TForm8: the launcher's borderless window. It draws and forwards; what it decides
// lives in TSplash (launcher/core).
#pragma once

#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <memory>

#include "launcher/core/splash.h"

class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTextEdit;

namespace zeznik::launcher {

// The event that starts an update, as the update button does (posted, never sent).
inline constexpr QEvent::Type kUpdateEvent = static_cast<QEvent::Type>(QEvent::User + 113);

// The partners' logos with four clickable bands.
class TLogos final : public QLabel {
    Q_OBJECT
public:
    explicit TLogos(QWidget* parent);
    // The band (1 to 4) under a position on the picture, 0 for none.
    static int BandAt(int x, int y);

signals:
    void BandClicked(int band);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;   // Image3MouseMove
    void mousePressEvent(QMouseEvent* event) override;  // Image3MouseDown
};

class TForm8 final : public QWidget, private SplashHost {
    Q_OBJECT
public:
    // The window owns nothing of the core's collaborators: they must outlive it.
    TForm8(platform::HttpClient& httpCli1, UsagePingSender& ping, std::filesystem::path programFolder,
           LauncherSettings settings, UpdateSerialStore& serials, QStringList arguments,
           const UpdatePublicKey& updateKey = CompiledInUpdateKey());
    ~TForm8() override;

    // Where the guide page and the logo bands lead; the default opens the browser.
    void SetUrlOpener(std::function<void(const QUrl&)> opener) { openUrl_ = std::move(opener); }
    // How errors reach the user; the default is a modal message box.
    void SetErrorReporter(std::function<void(const QString&)> reporter) { reportError_ = std::move(reporter); }
    // The fixed notice's lines.
    static QStringList NoticeLines();

    TSplash& Core() { return core_; }
    QPushButton* Button(int number) const;  // PNGButton1 to PNGButton4
    QString MemoText() const;
    QString GaugeText() const;

protected:
    void showEvent(QShowEvent* event) override;  // FormShow
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;                          // the update event
    bool eventFilter(QObject* watched, QEvent* event) override;  // Image1Click

private slots:
    void Timer1Timer();
    void Button2Click();  // update
    void Button1Click();  // start the wizard
    void Button4Click();  // start it with the open dialog
    void PNGButton4Click();
    void LogosClick(int band);

private:
    void SetCaption(const QString& caption) override;
    void LoadPictures() override;
    void ClearMessages() override;
    void AddMessage(const QString& line) override;
    void ShowGauge(const TGauge& gauge) override;
    void SetUpdateButtonEnabled(bool enabled) override;
    void SetStartButtonsEnabled(bool enabled) override;
    void StartTimer() override;
    void ShowError(const QString& text) override;
    void StartWizard(bool loadFile);

    TSplash core_;
    QStringList arguments_;
    std::function<void(const QUrl&)> openUrl_;
    std::function<void(const QString&)> reportError_;
    QLabel* Image3 = nullptr;
    TLogos* img_logos = nullptr;
    QTextEdit* RichEdit1 = nullptr;
    QProgressBar* Gauge1 = nullptr;
    QLabel* GaugeLabel = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* PNGButton1 = nullptr;
    QPushButton* PNGButton2 = nullptr;
    QPushButton* PNGButton3 = nullptr;
    QPushButton* PNGButton4 = nullptr;
    QLabel* Image1 = nullptr;
    QTimer Timer1;
};

}  // namespace zeznik::launcher
