#pragma once

#include <QWebEngineView>

namespace brimvale {

// The application's web view. Its page answers a Tab in its own process, some time after the key:
// when Tab passes the page's last element, the page hands the keyboard back and the view moves
// it to the next control in the window. By then the keyboard may have gone elsewhere (a click, a
// shortcut, another section shown while the page's process was still starting); the hand-back
// then moves nothing, instead of pushing the keyboard on from wherever it is now.
class WebView : public QWebEngineView {
    Q_OBJECT

public:
    explicit WebView(QWidget* parent = nullptr);

protected:
    bool focusNextPrevChild(bool next) override;
};

}  // namespace brimvale
