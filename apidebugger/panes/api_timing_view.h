#pragma once

#include "apidebugger/engine/http/http_response.h"

#include <QWidget>

#include <optional>
#include <vector>

namespace brimvale {

// Where the time of one response went: a bar per phase on a common scale (the total), the
// total, and the connection's protocol, remote address and reuse.
class ApiTimingView : public QWidget {
    Q_OBJECT

public:
    struct Bar {
        qreal x = 0;
        qreal width = 0;
        friend bool operator==(const Bar&, const Bar&) = default;
    };

    explicit ApiTimingView(QWidget* parent = nullptr);

    void setResponse(const std::optional<ApiTiming>& timing);
    // The bar of each of the six phases in a track `trackWidth` wide; none for an absent phase.
    // A phase starts where the ones before it end (absent ones count 0); the start is held inside
    // the track, the width is not; a present phase is at least 2 wide.
    static std::vector<std::optional<Bar>> bars(const ApiTiming& timing, qreal trackWidth);

private:
    void rebuild();

    std::optional<ApiTiming> timing_;
};

}  // namespace brimvale
