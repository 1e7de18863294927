// Every page of the demonstration installation shown as the wizard shows it, with the real
// fonts, once for a new declaration and once with the values of each sample: no two
// controls overlap, no control sticks out of its box or the page, every radio button and
// check box has a caption, every text fits its control, and every amount in a text on the
// page looks like money (two decimals, groups of thousands). A picture of each page goes
// to build/screenshots/pages/ for review.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <algorithm>
#include <memory>

#include "engine/CodePage.h"
#include "engine/Parser.h"
#include "pages/core/FrameDef.h"
#include "pages/ui/FrameDef_view.h"
#include "pages/ui/QtMeasurer.h"
#include "platform/Settings.h"
#include "printing/ui/PrintSettings.h"
#include "tests/content/DemoContent.h"
#include "tests/support/TestSupport.h"

namespace zeznik {
namespace {

using pages::Control;
using pages::ControlKind;

const std::string kDemo = ZEZNIK_DEMO_FOLDER "/";
const QString kPictures = QStringLiteral(ZEZNIK_SCREENSHOT_DIR "/pages");

// The pages of the interview in the order of the root scripts; the first three are the ones
// the interview fixes, which come back read-only.
const char* const kFixedPages[] = {"powitanie", "rok", "sposob"};

class SilentHost final : public pages::PageHost {
public:
    Answer ShowMessage(std::string_view, std::string_view, bool) override { return Answer::Ok; }
};

// A page of the installation built with the values of a state and shown in a view.
struct DemoPage {
    DemoPage(const std::string& state, const char* name, bool readOnly,
             const std::vector<std::pair<const char*, const char*>>& answers = {})
        : parser(kDemo), page(measurer, host) {
        parser.LoadScriptStore();
        if (state == "nowe") {
            // A new declaration with no answers, as the root script leaves it before the later pages.
            for (const char* script :
                 {"start", "ident", "oblicz", "kapital", "kapital_zamiana", "kapital", "kapital_zamiana",
                  "pit39_oblicz", "odliczenia", "podatek", "pit39_procent", "dzieci_miesiace", "przelew"})
                parser.RunScriptFile(parser.ScriptPath(script));
        } else {
            static_cast<void>(parser.LoadVariables(ZEZNIK_DEMO_SOURCE "/examples/" + state + ".dpit", ""));
        }
        for (const auto& [key, utf8] : answers)
            parser.SetValue(key, Value::Text(Utf8ToCp1250(utf8)));
        page.BuildPage(parser.ScriptPath(name), parser);
        if (readOnly) page.MakeReadOnly();
        view = std::make_unique<pages::ui::TFrame1View>(page, parser);
        view->resize(pages::kPageWidth, pages::kPageHeight);
        view->show();
    }
    SilentHost host;
    TParser parser;
    pages::ui::QtTextMeasurer measurer;
    pages::TFrame1 page;
    std::unique_ptr<pages::ui::TFrame1View> view;
};

struct Shown {
    const Control* control;
    QWidget* widget;
    QRect rect;  // in the page content's coordinates
};

QString TextOf(const QWidget* widget) {
    if (const auto* label = qobject_cast<const QLabel*>(widget)) return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->text();
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) return edit->displayText();
    if (const auto* combo = qobject_cast<const QComboBox*>(widget)) return combo->currentText();
    if (const auto* group = qobject_cast<const QGroupBox*>(widget)) return group->title();
    return {};
}

// What the widget needs to show its whole text, or an empty size when it has none to check.
QString Clipped(const QWidget* widget) {
    const QFontMetrics metrics = widget->fontMetrics();
    const QString text = TextOf(widget);
    if (text.trimmed().isEmpty()) return {};
    const int advance = metrics.horizontalAdvance(text);
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        if (label->wordWrap()) {
            const int needed = label->heightForWidth(label->width());
            return needed > label->height() ? QStringLiteral("needs height %1, has %2").arg(needed).arg(label->height())
                                            : QString();
        }
        return advance > label->width() ? QStringLiteral("needs width %1, has %2").arg(advance).arg(label->width())
                                        : QString();
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        // A box draws its indicator, a gap, then the text; a push button a margin on both sides.
        const QStyle* style = widget->style();
        int needed = advance + 6;
        if (qobject_cast<const QRadioButton*>(widget)) {
            needed = style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, widget) +
                     style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, widget) + advance;
        } else if (qobject_cast<const QCheckBox*>(widget)) {
            needed = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, widget) +
                     style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, widget) + advance;
        }
        return needed > button->width() ? QStringLiteral("needs width %1, has %2").arg(needed).arg(button->width())
                                        : QString();
    }
    if (qobject_cast<const QLineEdit*>(widget)) {
        // The frame and the edit's own margins take 4 pixels on each side.
        const int room = widget->width() - 8;
        return advance > room ? QStringLiteral("needs width %1, has %2").arg(advance).arg(room) : QString();
    }
    if (qobject_cast<const QComboBox*>(widget)) {
        const int room = widget->width() - 8 - widget->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        return advance > room ? QStringLiteral("needs width %1, has %2").arg(advance).arg(room) : QString();
    }
    return {};
}

// Amounts followed by "zł" that do not look like money: "80,2 zł", "8386,20 zł", "91649 zł".
QStringList BadAmounts(const QString& text) {
    static const QRegularExpression amount(QStringLiteral("(\\d[\\d\\x{00A0} ]*(?:,\\d+)?)[\\s\\x{00A0}]*zł"));
    static const QRegularExpression money(QStringLiteral("^\\d{1,3}(?:[\\x{00A0} ]\\d{3})*,\\d\\d$"));
    QStringList bad;
    for (auto it = amount.globalMatch(text); it.hasNext();) {
        const QString number = it.next().captured(1).trimmed();
        if (!money.match(number).hasMatch()) bad << number + QStringLiteral(" zł");
    }
    return bad;
}

// A thousands space that a word-wrapped text may break a line at: "1 990,86".
const QRegularExpression& BreakableAmount() {
    static const QRegularExpression breakable(QStringLiteral("\\d \\d{3}(?:\\D|$)"));
    return breakable;
}

std::vector<Shown> VisibleControls(const DemoPage& shown) {
    std::vector<Shown> controls;
    QWidget* content = shown.view->Content();
    const auto& model = shown.page.Controls();
    for (std::size_t i = 0; i < model.size(); ++i) {
        QWidget* widget = shown.view->WidgetOf(static_cast<int>(i));
        if (widget == nullptr || !widget->isVisibleTo(content) || widget->width() <= 0 || widget->height() <= 0)
            continue;
        controls.push_back({&model[i], widget, QRect(widget->mapTo(content, QPoint(0, 0)), widget->size())});
    }
    return controls;
}

// Elements that draw nothing of their own over others: empty labels, lines, spacers.
bool DrawsNothing(const Shown& shown) {
    return shown.control->kind == ControlKind::Bevel ||
           (shown.control->kind == ControlKind::Label && TextOf(shown.widget).trimmed().isEmpty());
}

QString Name(const Shown& shown) {
    return QStringLiteral("%1 \"%2\" (%3)")
        .arg(QString::fromLatin1(pages::ControlKindName(shown.control->kind)), TextOf(shown.widget).left(40),
             QString::fromStdString(Cp1250ToUtf8(shown.control->key)));
}

QStringList Faults(const DemoPage& shown) {
    QStringList faults;
    const std::vector<Shown> controls = VisibleControls(shown);
    const int pageWidth = shown.view->viewport()->width();
    for (std::size_t a = 0; a < controls.size(); ++a) {
        const Shown& one = controls[a];
        // Inside its box and inside the page, so that nothing is cut by a frame or an edge.
        QWidget* parent = one.widget->parentWidget();
        if (parent != shown.view->Content() && !parent->rect().contains(one.widget->geometry()))
            faults << Name(one) + QStringLiteral(" sticks out of its box");
        if (one.rect.right() >= pageWidth) faults << Name(one) + QStringLiteral(" sticks out of the page");
        if (const QString clipped = Clipped(one.widget); !clipped.isEmpty())
            faults << Name(one) + QStringLiteral(" is cut: ") + clipped;
        if (const auto* label = qobject_cast<const QLabel*>(one.widget);
            label && label->wordWrap() && BreakableAmount().match(label->text()).hasMatch())
            faults << Name(one) + QStringLiteral(" may break an amount at its thousands space");
        if (one.control->kind == ControlKind::Label && TextOf(one.widget).trimmed().isEmpty() &&
            !std::any_of(controls.begin(), controls.end(), [&](const Shown& other) {
                return (other.control->kind == ControlKind::Radio || other.control->kind == ControlKind::Check) &&
                       other.control->key == one.control->key;
            }))
            faults << Name(one) + QStringLiteral(" is an empty label that opens a gap");
        if (const QStringList bad = BadAmounts(TextOf(one.widget)); !bad.isEmpty())
            faults << Name(one) + QStringLiteral(" shows amounts that are no money: ") + bad.join(QStringLiteral(", "));
        if ((one.control->kind == ControlKind::Radio || one.control->kind == ControlKind::Check) &&
            TextOf(one.widget).trimmed().isEmpty()) {
            const bool described = std::any_of(controls.begin(), controls.end(), [&](const Shown& other) {
                return other.control->kind == ControlKind::Label && other.control->key == one.control->key &&
                       !TextOf(other.widget).trimmed().isEmpty() && other.rect.left() >= one.rect.right() &&
                       other.rect.top() <= one.rect.bottom() && other.rect.bottom() >= one.rect.top();
            });
            if (!described) faults << Name(one) + QStringLiteral(" has no caption");
        }
        if (DrawsNothing(one)) continue;
        for (std::size_t b = a + 1; b < controls.size(); ++b) {
            const Shown& other = controls[b];
            if (DrawsNothing(other) || one.widget->isAncestorOf(other.widget) || other.widget->isAncestorOf(one.widget))
                continue;
            if (one.rect.intersects(other.rect)) faults << Name(one) + QStringLiteral(" overlaps ") + Name(other);
        }
    }
    return faults;
}

void Picture(const DemoPage& shown, const QString& name) {
    QDir().mkpath(kPictures);
    shown.view->Content()->grab().save(kPictures + QLatin1Char('/') + name + QStringLiteral(".png"));
}

TEST(DemoPages, EveryPageCanBeReadAndAnswered) {
    std::vector<const char*> states = {"nowe"};
    states.insert(states.end(), test::kDemoSamples.begin(), test::kDemoSamples.end());
    for (const char* state : states) {
        for (const char* name : test::kDemoPages) {
            SCOPED_TRACE(std::string(state) + " " + name);
            const DemoPage shown(state, name, false);
            EXPECT_EQ(Faults(shown).join(QLatin1Char('\n')).toStdString(), "");
            Picture(shown, QStringLiteral("%1-%2").arg(QString::fromLatin1(name), QString::fromLatin1(state)));
        }
    }
}

TEST(DemoPages, TheFixedPagesCanBeReadWhenReadOnly) {
    for (const char* name : kFixedPages) {
        SCOPED_TRACE(name);
        const DemoPage shown("04-wspolnie-z-malzonkiem", name, true);
        EXPECT_EQ(Faults(shown).join(QLatin1Char('\n')).toStdString(), "");
        Picture(shown, QStringLiteral("%1-tylko-do-odczytu").arg(QString::fromLatin1(name)));
    }
}

// The longest names of the office and organisation lists fit their fields.
TEST(DemoPages, TheLongestNamesOfTheListsFit) {
    const DemoPage office("nowe", "urzad", false, {{"US_WYBOR", "PIERWSZY WIELKOPOLSKI URZĄD SKARBOWY W POZNANIU"}});
    EXPECT_EQ(Faults(office).join(QLatin1Char('\n')).toStdString(), "");
    const DemoPage organisation(
        "nowe", "procent", false,
        {{"OPP_TAK", "1"},
         {"OPP_WYBOR", "Ogólnopolskie Towarzystwo Ochrony Zwierząt OTOZ \"Animals\" KRS:0000069730"}});
    EXPECT_EQ(Faults(organisation).join(QLatin1Char('\n')).toStdString(), "");
    Picture(organisation, QStringLiteral("procent-najdluzsza-nazwa"));
}

// The check itself: it finds each fault it names on a page made to have it.
TEST(DemoPages, TheCheckFindsTheFaults) {
    EXPECT_EQ(BadAmounts(QStringLiteral("Możesz przekazać do 80,2 zł, 8386,20 zł, 91649 zł albo 1 234,50 zł")),
              (QStringList{QStringLiteral("80,2 zł"), QStringLiteral("8386,20 zł"), QStringLiteral("91649 zł")}));
    EXPECT_TRUE(BadAmounts(QStringLiteral("limit 112 000,00 zł, w 2016 r. 760,00 zł")).isEmpty());
    EXPECT_TRUE(BreakableAmount().match(QStringLiteral("zwrot 1 990,86 zł")).hasMatch());
    EXPECT_FALSE(BreakableAmount().match(QStringLiteral("zwrot 1\u00A0990,86 zł, 2 osoby, 12 lat")).hasMatch());
}

// The print preview's settings window reads as the pages do: numbers with the decimal
// comma, no text cut.
TEST(DemoPages, ThePrintSettingsReadRight) {
    test::TempFolder folder;
    printing::ui::TForm14 dialog(nullptr, platform::UserSettings::InFile(folder.Path() / "ustawienia.ini"), 96);
    dialog.show();
    EXPECT_EQ(dialog.Horizontal()->text().toStdString(), "1,00");
    EXPECT_EQ(dialog.Vertical()->text().toStdString(), "1,00");
    QStringList faults;
    for (QWidget* child : dialog.findChildren<QWidget*>()) {
        if (!child->isVisible()) continue;
        if (const QString clipped = Clipped(child); !clipped.isEmpty())
            faults << TextOf(child).left(40) + QStringLiteral(" is cut: ") + clipped;
    }
    EXPECT_EQ(faults.join(QLatin1Char('\n')).toStdString(), "");
    QDir().mkpath(kPictures);
    dialog.grab().save(kPictures + QStringLiteral("/print-settings.png"));
}

}  // namespace
}  // namespace zeznik
