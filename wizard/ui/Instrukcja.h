// TForm19: what to do after a return was handed to the e-filing desktop application:
// the instruction text, a button that starts that application, and a close button.
#pragma once

#include <QDialog>
#include <QString>
#include <string>

class QTextEdit;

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
    // programFolder: engine path; the text is Dane/edeklaracje_instrukcja.rtf there.
    TForm19(QWidget* parent, std::string programFolder);
    QTextEdit* Box() const { return box_; }
    // Button1Click: starts the desktop application; the dialog stays open. A failure
    // to start it is not reported.
    void StartDesktopApplication();

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::string programFolder_;
    QTextEdit* box_;
};

}  // namespace zeznik::wizard::ui
