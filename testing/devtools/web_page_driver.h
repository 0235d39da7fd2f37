#pragma once

#include <QString>
#include <QWebSocket>

#include <nlohmann/json.hpp>

#include <chrono>
#include <map>
#include <optional>

namespace brimvale::testing {

// Drives a web page of another process over Chromium's DevTools protocol on loopback (the
// process started with QTWEBENGINE_REMOTE_DEBUGGING=127.0.0.1:<port>): finds the page by the start
// of its address, evaluates script in it and types into it as an input method commits text. For
// tests of the real executable, which has no other way in. Main thread of the test.
class WebPageDriver {
public:
    explicit WebPageDriver(quint16 port) : port_(port) {}

    // A port for the process to be started with, that no other test takes before it binds it
    // (testing::reservedLoopbackPort).
    static quint16 freePort();

    // Connects to the first page whose address starts with `prefix`, waiting for one to appear.
    bool attach(const QString& prefix, std::chrono::milliseconds patience);
    // The value of `expression` with its promise awaited, as JSON; none when it threw.
    std::optional<nlohmann::json> evaluate(const QString& expression);
    // `text` as an input method commits it where the page's caret is.
    bool insertText(const QString& text);
    // A press and release of the left button at `x`, `y` of the page's viewport, as the pointer
    // gives them: the element there takes them, and the focus when it takes focus.
    bool click(double x, double y);

private:
    std::optional<nlohmann::json> call(const char* method, const nlohmann::json& params);

    quint16 port_;
    QWebSocket socket_;
    int next_ = 1;
    std::map<int, nlohmann::json> replies_;
};

}  // namespace brimvale::testing
