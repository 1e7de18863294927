// The interview under a desktop that asks for larger text: every page of a sample
// declaration, walked back from the last one, shows its texts grown and no label or
// field lying over another. Screenshots of each page go to the screenshot folder.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QTest>
#include <QTimer>

#include "engine/CodePage.h"
#include "pages/ui/FrameDef_view.h"
#include "pages/ui/Pictures.h"
#include "pages/ui/QtBridge.h"
#include "pages/ui/QtMeasurer.h"
#include "wizard/ui/ProgramOutputs.h"
#include "wizard/ui/glowna_steplist.h"
#include "wizard/ui/glowna_window.h"

namespace zeznik::wizard::ui {
namespace {

const std::string kDemo = ZEZNIK_DEMO_FOLDER "/";
const QString kSample = QStringLiteral(ZEZNIK_DEMO_SOURCE "/examples/02-dwoch-pracodawcow.dpit");

class SilentPing final : public launcher::UsagePingSender {
public:
    void SendUsagePing(launcher::PingKind, std::string_view) override {}
};

// The desktop's text size for the fixture's lifetime: 12 points where the design has 9.
class LargerDesktopFont {
public:
    LargerDesktopFont() : saved_(QApplication::font()) {
        QFont larger = saved_;
        larger.setPointSizeF(12);
        QApplication::setFont(larger);
    }
    ~LargerDesktopFont() { QApplication::setFont(saved_); }
    LargerDesktopFont(const LargerDesktopFont&) = delete;
    LargerDesktopFont& operator=(const LargerDesktopFont&) = delete;

private:
    QFont saved_;
};

void Settle(int rounds = 8) {
    for (int i = 0; i < rounds; ++i)
        QTest::qWait(15);
}

bool IsField(const QWidget* widget) {
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QComboBox*>(widget) ||
           qobject_cast<const QAbstractButton*>(widget);
}

// Labels and fields of one container that lie over each other, as "A / B" lines.
QStringList Overlaps(const QWidget* container) {
    std::vector<const QWidget*> shown;
    for (const QObject* child : container->children()) {
        const auto* widget = qobject_cast<const QWidget*>(child);
        if (!widget || !widget->isVisible() || widget->width() <= 1) continue;
        const auto* label = qobject_cast<const QLabel*>(widget);
        if ((label && !label->text().trimmed().isEmpty()) || IsField(widget)) shown.push_back(widget);
    }
    QStringList found;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
            // Two texts may touch; a text over a field, or two fields, may not.
            if (!IsField(shown[i]) && !IsField(shown[j])) continue;
            if (!shown[i]->geometry().intersects(shown[j]->geometry())) continue;
            const auto name = [](const QWidget* w) {
                const auto* label = qobject_cast<const QLabel*>(w);
                return w->objectName() + QLatin1Char('"') + (label ? label->text().left(30) : QString()) +
                       QLatin1Char('"');
            };
            found << name(shown[i]) + QStringLiteral(" / ") + name(shown[j]);
        }
    }
    return found;
}

class LargeText : public ::testing::Test {
protected:
    LargeText()
        : outputs(std::make_unique<SilentPing>(), {.versionText = "1.0.1.1"}),
          window(kDemo, "1.0.1.1", measurer, &outputs) {
        window.show();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    std::string Page() {
        const pages::TFrame1* page = window.Wizard().ShownPage();
        if (!page) return "-";
        const std::string& path = page->DefinitionName();
        const std::string file = path.substr(path.find_last_of('/') + 1);
        return Cp1250ToUtf8(PolishLower(file.substr(0, file.find('.'))));
    }

    LargerDesktopFont font;
    pages::ui::QtTextMeasurer measurer;
    ProgramOutputs outputs;
    TForm1 window;
};

TEST_F(LargeText, EveryPageGrowsItsTextsWithoutOverlaps) {
    EXPECT_DOUBLE_EQ(pages::ui::DesktopTextPoints(), 12.0);
    window.Start(kSample);
    Settle();
    ASSERT_EQ(Page(), "koniec");
    QDir().mkpath(QStringLiteral(ZEZNIK_SCREENSHOT_DIR));
    // Every step of the list, clicked from the last one up.
    QSet<QString> seen;
    TBGListBox* list = window.StepList();
    const auto& entries = window.Wizard().Entries();
    for (int row = static_cast<int>(entries.size()) - 1; row >= 0; --row) {
        if (entries[static_cast<std::size_t>(row)].rootEntry || row >= list->count()) continue;
        QApplication::setActiveWindow(&window);
        list->scrollToItem(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list->visualItemRect(list->item(row)).center());
        Settle();
        ASSERT_NE(window.PageView(), nullptr);
        const QString page = QString::fromStdString(Page());
        if (seen.contains(page)) continue;
        window.grab().save(QStringLiteral(ZEZNIK_SCREENSHOT_DIR "/large-text-%1-%2.png")
                               .arg(seen.size(), 2, 10, QLatin1Char('0'))
                               .arg(page));
        seen.insert(page);
        std::vector<QWidget*> containers{window.PageView()->Content()};
        for (QWidget* inner : window.PageView()->Content()->findChildren<QWidget*>())
            if (!inner->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly).isEmpty() ||
                !inner->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly).isEmpty())
                containers.push_back(inner);
        for (const QWidget* container : containers) {
            const QStringList overlaps = Overlaps(container);
            EXPECT_TRUE(overlaps.isEmpty())
                << page.toStdString() << ": " << overlaps.join(QStringLiteral("; ")).toStdString();
        }
    }
    const int pages = static_cast<int>(seen.size());
    EXPECT_GE(pages, 10);
    // The texts did grow: a page's 9-point text is 16 pixels high, not 12.
    EXPECT_EQ(pages::ui::ToQFont(pages::Font{"Arial", 9}).pixelSize(), 16);
}

}  // namespace
}  // namespace zeznik::wizard::ui
