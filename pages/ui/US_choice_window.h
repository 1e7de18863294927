// TForm5: the chooser of tax offices and public-benefit organisations. The window
// shows a TForm5Model and forwards every handler to the model's operation of the same
// name; it adds the wait window while a list loads, the 250 ms search timer and the
// tax-office editor TForm18.
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTimer>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "pages/core/US_choice.h"
#include "pages/ui/Pictures.h"
#include "pages/ui/US_edit_window.h"
#include "pages/ui/waitsplash.h"

namespace zeznik::pages::ui {

class TForm5 final : public QDialog {
public:
    // programFolder: engine path of the program folder.
    explicit TForm5(std::string programFolder, QWidget* parent = nullptr);

    // The chooser button of a field: loads the list, shows the window modally; the
    // result text on OK, nothing on Cancel. A list that cannot be read is reported
    // and gives nothing.
    std::optional<std::string> Choose(std::string_view title, std::string_view listName, std::string_view currentText);

    // Reads the list into the window (shows the wait window while it loads).
    void LoadList();

    TForm5Model& Model() { return model_; }
    TForm18& Editor() { return editor_; }
    // Opens web addresses (the web page button, the portal picture); the desktop's
    // handler unless replaced.
    std::function<void(const QString&)> onOpenLink;

    QLabel* lbl1() const { return lbl1_; }
    QComboBox* sComboBox1() const { return voivodeships_; }
    QComboBox* sComboBox2() const { return cities_; }
    QLineEdit* sEdit1() const { return search_; }
    QListWidget* sListBox1() const { return list_; }
    PictureButton* sBitBtn1() const { return choose_; }
    PictureButton* sBitBtn4() const { return edit_; }
    PictureButton* sBitBtn3() const { return web_; }
    PictureButton* PNGButton1() const { return close_; }
    QPlainTextEdit* sMemo1() const { return activity_; }
    QLineEdit* sEdit3() const { return krs_; }
    QPlainTextEdit* sMemo2() const { return address_; }
    QLineEdit* sEdit2() const { return telephone_; }
    QTimer* Timer1() const { return timer_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Refresh();
    void Choose();
    void EditOffice();

    TForm5Model model_;
    TForm18 editor_;
    TForm17 wait_;
    QLabel* lbl1_;
    QLabel* label3_;
    QComboBox* voivodeships_;
    QComboBox* cities_;
    QLineEdit* search_;
    QListWidget* list_;
    PictureButton* choose_;
    PictureButton* edit_;
    PictureButton* web_;
    PictureButton* close_;
    PictureButton* portal_;
    QLabel* note_;
    QPlainTextEdit* activity_;
    QLineEdit* krs_;
    QPlainTextEdit* address_;
    QLineEdit* telephone_;
    QList<QWidget*> activityWidgets_;
    QList<QWidget*> contactWidgets_;
    QTimer* timer_;
};

}  // namespace zeznik::pages::ui
