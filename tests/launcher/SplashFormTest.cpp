// The launcher window on the offscreen platform: its size and notice, offline mode
// after the timer, the logo bands, the update event; a screenshot for review.
#include <QAccessible>
#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTextEdit>
#include <QtTest>

#include "engine/PackArchive.h"
#include "launcher/ui/splash_form.h"
#include "tests/launcher/LauncherTestSupport.h"

namespace zeznik::launcher {

// Qt Test runs the private slots in the order declared; each case builds its own Fixture.
class SplashFormTest : public QObject {
    Q_OBJECT

private:
    // An installation with a wizard of version 13.7 and packs 5 and 12, and settings whose every
    // address is port 1 on the local host, where nothing is expected to answer.
    struct Fixture {
        Fixture() {
            folder.Write(WizardProgram({}).string(), test::VersionBlockBytes(13, 7, "Zeznik 2016"));
            folder.Write("patterns.pak", BuildPack(5, {}));
            folder.Write("scripts.pak", BuildPack(12, {}));
            settings.updateServer = QStringLiteral("http://127.0.0.1:1");
            settings.connectionAddresses = {QStringLiteral("127.0.0.1:1")};
        }
        // URL opens and error texts go into the fixture's lists instead of the desktop or a
        // dialog, so the tests can count them.
        std::unique_ptr<TForm8> Form(QStringList arguments) {
            auto form = std::make_unique<TForm8>(http, ping, folder.Path(), settings, serials, std::move(arguments));
            form->SetUrlOpener([this](const QUrl& url) { opened.push_back(url); });
            form->SetErrorReporter([this](const QString& text) { errors.push_back(text); });
            return form;
        }
        test::TempFolder folder;
        LauncherSettings settings;
        test::MemorySerialStore serials;
        platform::QtHttpClient http;
        test::RecordingPing ping;
        QList<QUrl> opened;
        QStringList errors;
    };

    // Shows the window and waits until the timer has put it in offline mode.
    static bool ShowOffline(TForm8& form) {
        // Button 2 becomes enabled only once the timer has finished the start, so waiting for it
        // waits for offline mode.
        form.show();
        return QTest::qWaitForWindowExposed(&form) && QTest::qWaitFor([&] { return form.Button(2)->isEnabled(); });
    }

private slots:
    // Test mode moves QStandardPaths locations to test folders, so the tests leave the user's own
    // settings alone.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void windowShowsNoticeAndGoesOffline() {
        Fixture fixture;
        auto form = fixture.Form({QStringLiteral("-noupdate")});
        // Checked before show, so the size and the frameless flag come from the form itself.
        QCOMPARE(form->size(), QSize(545, 576));
        QVERIFY(form->windowFlags() & Qt::FramelessWindowHint);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        // The version joins wizard 13.7 with pack versions 5 and 12; Offline follows from
        // -noupdate.
        QCOMPARE(form->windowTitle(), QStringLiteral("Zeznik 2016 ver 13.7.5.12 Offline"));
        // The start ping is sent once even though updating is skipped.
        QCOMPARE(fixture.ping.sent.size(), std::size_t{1});
        QTRY_COMPARE(form->MemoText(),
                     QStringLiteral("Aktualizacja pominięta (program uruchomiono z opcją -noupdate)."));
        // Under -noupdate button 1 stays disabled while buttons 2 to 4 are enabled.
        QVERIFY(!form->Button(1)->isEnabled());
        QVERIFY(form->Button(2)->isEnabled());
        QVERIFY(form->Button(3)->isEnabled());
        QVERIFY(form->Button(4)->isEnabled());
        QCOMPARE(form->GaugeText(), QStringLiteral("Postęp aktualizacji 0%"));

        // The notice must match line for line, joined with newlines, the text of the read-only
        // rich text box.
        const QStringList notice = TForm8::NoticeLines();
        QCOMPARE(notice.size(), 24);
        QCOMPARE(notice.first(), QStringLiteral("Szanowni Państwo, "));
        QCOMPARE(notice.last(), QStringLiteral("swojego zeznania podatkowego, za które odpowiada."));
        const auto* rich = form->findChild<QTextEdit*>();
        QVERIFY(rich && rich->isReadOnly());
        QCOMPARE(rich->toPlainText(), notice.join(QLatin1Char('\n')));
        // The text boxes that the Tab reaches are heard by names of their own.
        for (QWidget* box : {static_cast<QWidget*>(form->findChild<QTextEdit*>()),
                             static_cast<QWidget*>(form->findChild<QPlainTextEdit*>())}) {
            // Each box must have a focusable accessibility interface with a non-empty name; the
            // class name labels a failing box.
            QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(box);
            QVERIFY(heard && heard->state().focusable);
            QVERIFY2(!heard->text(QAccessible::Name).isEmpty(), box->metaObject()->className());
        }

        // The pictures are there, each at its size.
        const auto labels = form->findChildren<QLabel*>();
        // Gathered as a set of sizes, so the checks depend neither on the order nor the number of
        // labels.
        QSet<QSize> pictureSizes;
        for (const QLabel* label : labels)
            if (!label->pixmap().isNull()) pictureSizes.insert(label->pixmap().size());
        QVERIFY(pictureSizes.contains(QSize(545, 102)));
        QVERIFY(pictureSizes.contains(QSize(545, 100)));
        QVERIFY(pictureSizes.contains(QSize(114, 196)));

        // Saved under ZEZNIK_SCREENSHOT_DIR for looking at; the save itself must succeed.
        const QString shot = QStringLiteral(ZEZNIK_SCREENSHOT_DIR "/launcher_window.png");
        QVERIFY(form->grab().save(shot));
        QVERIFY(fixture.errors.isEmpty());
    }

    // Rows of x, y and the expected band: bands span x 1 to 113, band 1 ends at y 29, y 30 is a
    // gap, band 4 ends at y 194, and x 0 or 114 lies outside every band whatever y is.
    void logoBands_data() {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("band");
        QTest::newRow("band 1 top") << 1 << 1 << 1;
        QTest::newRow("band 1 bottom") << 113 << 29 << 1;
        QTest::newRow("gap") << 50 << 30 << 0;
        QTest::newRow("band 2") << 50 << 54 << 2;
        QTest::newRow("band 3") << 50 << 134 << 3;
        QTest::newRow("band 4") << 50 << 194 << 4;
        QTest::newRow("below") << 50 << 195 << 0;
        QTest::newRow("x 0") << 0 << 10 << 0;
        QTest::newRow("x 114") << 114 << 10 << 0;
        QTest::newRow("x 0 band 4") << 0 << 160 << 0;
        QTest::newRow("x 114 band 3") << 114 << 120 << 0;
    }

    void logoBands() {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, band);
        // BandAt is static, so the table is checked without any window.
        QCOMPARE(TLogos::BandAt(x, y), band);
    }

    void logoClicksOpenPagesAndCursorShowsBands() {
        Fixture fixture;
        auto form = fixture.Form({QStringLiteral("-noupdate")});
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        auto* logos = form->findChild<TLogos*>();
        QVERIFY(logos);
        // Of these five clicks, y 40 falls outside the bands (the arrow cursor below shows it) and
        // x 0 lies left of them, so only three open a page.
        QTest::mouseClick(logos, Qt::LeftButton, {}, QPoint(20, 10));
        QTest::mouseClick(logos, Qt::LeftButton, {}, QPoint(20, 40));
        QTest::mouseClick(logos, Qt::LeftButton, {}, QPoint(20, 120));
        QTest::mouseClick(logos, Qt::LeftButton, {}, QPoint(20, 170));
        QTest::mouseClick(logos, Qt::LeftButton, {}, QPoint(0, 170));
        QCOMPARE(fixture.opened.size(), 3);
        // Neighbouring bands open different addresses.
        QVERIFY(fixture.opened[0] != fixture.opened[1]);
        QVERIFY(fixture.opened[1] != fixture.opened[2]);
        QTest::mouseMove(logos, QPoint(20, 10));
        // The hand cursor marks a point in a band and the arrow one outside; QTRY_COMPARE retries
        // until the move has been handled.
        QTRY_COMPARE(logos->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseMove(logos, QPoint(20, 40));
        QTRY_COMPARE(logos->cursor().shape(), Qt::ArrowCursor);
    }

    // The guide picture and the logos are reached with Tab and opened with Enter or Space.
    void picturesOpenFromTheKeyboard() {
        Fixture fixture;
        auto form = fixture.Form({QStringLiteral("-noupdate")});
        QVERIFY(ShowOffline(*form));
        QApplication::setActiveWindow(form.get());
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        // Presses Tab from the focused widget, or the form if none, up to 30 times until a widget
        // with the given accessible name has focus; false if it is never reached.
        const auto tabTo = [&](const QString& name) {
            for (int i = 0; i < 30; ++i) {
                QWidget* focus = QApplication::focusWidget();
                if (focus && focus->accessibleName() == name) return true;
                QTest::keyClick(focus ? focus : form.get(), Qt::Key_Tab);
            }
            return false;
        };
        QVERIFY(tabTo(QStringLiteral("Poradnik PIT 2016")));
        // Enter on the guide picture and Space on a logo both open their page.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(tabTo(QStringLiteral("Organizacje pozarządowe")));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QVERIFY(tabTo(QStringLiteral("Kwerda – strona gazety")));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Three keys open three pages, in the order they were pressed.
        QCOMPARE(fixture.opened.size(), 3);
        QCOMPARE(fixture.opened[0].toString(), QStringLiteral("https://www.example.com/poradnik-pit-2016"));
        QCOMPARE(fixture.opened[1].toString(), QStringLiteral("https://www.example.net/"));
        QCOMPARE(fixture.opened[2].toString(), QStringLiteral("https://www.example.com/"));
        // The save result is not checked; the picture only records how focus looks.
        form->grab().save(QStringLiteral(ZEZNIK_SCREENSHOT_DIR "/launcher-keyboard-focus.png"));
    }

    void updateEventRunsTheUpdate() {
        Fixture fixture;
        auto form = fixture.Form({QStringLiteral("-noupdate")});
        QVERIFY(ShowOffline(*form));
        // Posting kUpdateEvent makes the form run the update from its event loop.
        QCoreApplication::postEvent(form.get(), new QEvent(kUpdateEvent));
        // The server does not answer: the update reports it and gives the buttons back.
        QTRY_COMPARE(form->MemoText(), QStringLiteral("Sprawdzanie dostępnych wersji...\nBłąd aktualizacji!"));
        QVERIFY(form->Button(1)->isEnabled());
        QVERIFY(form->Button(2)->isEnabled());
    }

    void missingWizardKeepsTheLauncherOpen() {
        Fixture fixture;
        auto form = fixture.Form({QStringLiteral("-noupdate")});
        QVERIFY(ShowOffline(*form));
        form->Button(2)->click();  // the stand-in wizard file is no program
        // Exactly one error goes through the reporter, and the form stays visible.
        QCOMPARE(fixture.errors.size(), 1);
        QVERIFY(form->isVisible());
        // Button 4 hides the form.
        form->Button(4)->click();
        QVERIFY(!form->isVisible());
    }
};

}  // namespace zeznik::launcher

// Generates main, which runs SplashFormTest's private slots; the moc include supplies the
// meta-object code that a Q_OBJECT class defined in a .cpp needs.
QTEST_MAIN(zeznik::launcher::SplashFormTest)
#include "SplashFormTest.moc"
