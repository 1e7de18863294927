// Shared pieces of the window tests: answering a modal window as a user would.
#pragma once

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <functional>

namespace zeznik::wizard::ui {

// Answers the next modal window of type T with the action, as a user would.
template <typename T>
void AnswerNext(const std::function<void(T&)>& answer) {
    auto* poll = new QTimer();
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer] {
        if (auto* window = dynamic_cast<T*>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            answer(*window);
        }
    });
    poll->start(20);
}

// Answers the next file dialog as a user would: the path typed into its name field,
// then Return.
inline void AnswerFileDialog(const QString& path) {
    AnswerNext<QFileDialog>([path](QFileDialog& dialog) {
        QApplication::setActiveWindow(&dialog);
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QTest::mouseClick(name, Qt::LeftButton);
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(name, path);
        QTest::keyClick(name, Qt::Key_Return);
    });
}

}  // namespace zeznik::wizard::ui
