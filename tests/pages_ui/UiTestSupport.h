// Shared by the widget tests: a copy of a fixture installation, a page host with the
// real windows, driving modal windows from a timer, and screenshots in the build folder.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/CodePage.h"
#include "engine/Errors.h"
#include "engine/Parser.h"
#include "engine/Pola_obliczen.h"
#include "engine/TextFile.h"
#include "pages/core/FrameDef.h"
#include "pages/ui/FrameDef_view.h"
#include "pages/ui/QtMeasurer.h"
#include "wizard/ui/PageWindows.h"

namespace zeznik::ui_test {

inline std::string Cp(const char* utf8) { return Utf8ToCp1250(utf8); }

// A fresh copy of tests/fixtures/<name> (the tests may change its list files).
class FixtureCopy {
public:
    explicit FixtureCopy(const char* name) {
        const std::filesystem::path source = std::filesystem::path(ZEZNIK_FIXTURES) / name;
        std::filesystem::copy(source, dir_.path().toStdString(), std::filesystem::copy_options::recursive);
    }
    // Engine path with a trailing '/'.
    std::string Folder() const { return dir_.path().toStdString() + "/"; }

private:
    QTemporaryDir dir_;
};

// The windows of a page, recording what the page asked for.
class WidgetHost final : public pages::PageHost {
public:
    explicit WidgetHost(const std::string& folder) : windows(nullptr, folder) {}
    Answer ShowMessage(std::string_view caption, std::string_view text, bool question) override {
        messages.push_back(Cp1250ToUtf8(caption) + ": " + Cp1250ToUtf8(text));
        return windows.ShowMessage(caption, text, question);
    }
    void PostCommand(int code) override { commands.push_back(code); }
    std::optional<double> OpenAddingMachine(std::string_view key, double fieldAmount) override {
        return windows.OpenAddingMachine(sheets, key, fieldAmount);
    }
    std::optional<std::string> OpenChooser(std::string_view title, std::string_view listName,
                                           std::string_view currentText) override {
        return windows.OpenChooser(title, listName, currentText);
    }

    wizard::ui::PageWindows windows;
    TEstimate sheets;
    std::vector<std::string> messages;
    std::vector<int> commands;
};

// A page of a fixture installation built with real fonts and shown in a view.
struct ShownPage {
    ShownPage(const char* fixture, const char* name)
        : copy(fixture), parser(copy.Folder()), host(copy.Folder()), page(measurer, host) {
        page.SetStepText("3");
        page.BuildPage(parser.ScriptPath(name), parser);
        view = std::make_unique<pages::ui::TFrame1View>(page, parser);
        view->resize(pages::kPageWidth, pages::kPageHeight);
        view->show();
        QApplication::setActiveWindow(view.get());
        if (!QTest::qWaitForWindowActive(view.get())) qWarning("the page window did not become active");
    }
    // The widget of the nth control of the kind with the key (UTF-8).
    QWidget* Widget(pages::ControlKind kind, const char* key = "", int nth = 0) const {
        return view->WidgetOf(Index(kind, key, nth));
    }
    int Index(pages::ControlKind kind, const char* key = "", int nth = 0) const {
        const auto& controls = page.Controls();
        for (std::size_t i = 0; i < controls.size(); ++i) {
            if (controls[i].kind == kind && controls[i].key == Cp(key) && nth-- == 0) return static_cast<int>(i);
        }
        return -1;
    }
    const pages::Control& Model(pages::ControlKind kind, const char* key = "", int nth = 0) const {
        return page.Controls().at(static_cast<std::size_t>(Index(kind, key, nth)));
    }

    FixtureCopy copy;
    TParser parser;
    pages::ui::QtTextMeasurer measurer;
    WidgetHost host;
    pages::TFrame1 page;
    std::unique_ptr<pages::ui::TFrame1View> view;
};

// Calls act with the modal window of that object name as soon as it is shown. When it
// does not come, the active modal window is closed so that the test fails, not hangs.
inline void WhenShown(const QString& name, std::function<void(QWidget*)> act, int triesLeft = 300) {
    QTimer::singleShot(10, [=] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != nullptr && modal->objectName() == name && modal->isVisible()) {
            act(modal);
            // A failed check inside act leaves the window open: close it so that the test ends.
            QPointer<QWidget> left(modal);
            QTimer::singleShot(3000, [left] {
                if (auto* dialog = qobject_cast<QDialog*>(left.data()); dialog && dialog->isVisible()) dialog->reject();
            });
            return;
        }
        if (triesLeft > 0) return WhenShown(name, act, triesLeft - 1);
        qWarning("window %s was not shown", qPrintable(name));
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->reject();
    });
}

// Types text as key presses, also letters outside ASCII (which keyClicks cannot send).
inline void Type(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Clicks the named child button of a window.
inline void Click(QWidget* window, const char* child) {
    QWidget* button = window->findChild<QWidget*>(QString::fromLatin1(child));
    if (button == nullptr) {
        qWarning("no %s in %s", child, qPrintable(window->objectName()));
        if (auto* dialog = qobject_cast<QDialog*>(window)) dialog->reject();
        return;
    }
    QTest::mouseClick(button, Qt::LeftButton);
}

// Saves a picture of the widget (the whole of it, also what is scrolled away) as
// <build>/screenshots/<name>.png and returns the path.
inline QString Screenshot(QWidget* widget, const QString& name) {
    const QString folder = QStringLiteral(ZEZNIK_SCREENSHOTS);
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    widget->grab().save(path);
    return path;
}

}  // namespace zeznik::ui_test
