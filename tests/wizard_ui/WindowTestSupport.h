// Shared pieces of the window tests: answering a modal window as a user would.
#pragma once

#include <QApplication>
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

}  // namespace zeznik::wizard::ui
