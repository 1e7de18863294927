// TForm19: what to do after a return was handed to the e-filing desktop application:
// the instruction text, a button that starts that application, and a close button.
#pragma once

#include <QDialog>
#include <QString>
#include <string>

class QTextEdit;

namespace zeznik {
class TParser;
}  // namespace zeznik

namespace zeznik::pages::ui {
class PictureButton;
}  // namespace zeznik::pages::ui

namespace zeznik::wizard::ui {

using pages::ui::PictureButton;

// Where the desktop application is started from: the setting "EDeklaracjeProgram" of
// the program's settings when present, else where its installer puts it on this system.
QString DesktopApplicationPath();

class TForm19 : public QDialog {
    Q_OBJECT
public:
    // programFolder: engine path; the text is Dane/edeklaracje_instrukcja.rtf there. With
    // the declaration's values, a {NAME} in the text shows the value NAME (the installation
    // can so name the amount the user signs with); without them, or for a name without a
    // value, it shows nothing.
    TForm19(QWidget* parent, std::string programFolder, const TParser* values = nullptr);
    QTextEdit* Box() const { return box_; }
    // Button1Click: starts the desktop application; the dialog stays open. When it
    // cannot be started, a message says where it was looked for.
    void StartDesktopApplication();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowValues();

    std::string programFolder_;
    const TParser* values_;
    QTextEdit* box_;
};

}  // namespace zeznik::wizard::ui
