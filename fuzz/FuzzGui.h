// Painting text needs a QGuiApplication; the harnesses that paint make one, once,
// on the offscreen platform.
#pragma once

#include <QGuiApplication>

namespace zeznik::fuzz {

inline void EnsureGuiApplication() {
    if (QGuiApplication::instance() != nullptr) return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzzer";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
}

}  // namespace zeznik::fuzz
