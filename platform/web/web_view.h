#pragma once

#include <QKeyEvent>
#include <QWebEngineView>

#include <functional>
#include <memory>
#include <vector>

namespace brimvale {

// The application's web view. Its page answers a Tab in its own process, some time after the key:
// when Tab passes the page's last element, the page hands the keyboard back and the view moves
// it to the next control in the window. By then the keyboard may have gone elsewhere (a click, a
// shortcut, another section shown while the page's process was still starting); the hand-back
// then moves nothing, instead of pushing the keyboard on from wherever it is now.
//
// Tab (or Shift+Tab) into the view takes the keyboard to the page's first (or last) control. The
// first time a view is shown its page is not ready for that when the keyboard arrives, and took
// it as a whole, a stop of its own before its first control: the view then enters it once more.
// A page with nothing to take the keyboard (a preview of words) keeps it as a whole, once.
//
// A page's script answers still owed as it ends come then, also when the page is the view's own
// child and ends after the view's own parts: they find the view closing and do nothing.
class WebView : public QWebEngineView {
    Q_OBJECT

public:
    explicit WebView(QWidget* parent = nullptr);
    ~WebView() override;

    // While the view has yet to learn where its page put the keyboard it was given by Tab: until
    // then it may enter the page once more.
    bool findingWhereTheKeyboardLanded() const { return checking_ == entry_; }
    // Asks the page to put its keyboard into its document where the user left it (the caret, the
    // selected cell, shape or topic), or at its start: the page's window.enterDocument(), if it
    // has one. The window's keeper calls this as the keyboard comes to the view in any way but
    // the user's Tab or a click.
    Q_INVOKABLE void enterDocument();
    // Runs `script` in the page, which changes what it shows (a file handed over); the keys typed
    // at the view from now until the script has run are held and then given to the page in their
    // order, so that none reaches it before the script could make it hold them itself.
    void runHoldingKeys(const QString& script);
    // Holds the keys typed at the view from now (a page being made anew for the next document):
    // they are given to its page in their order once the call returned is made (once; later calls
    // do nothing, also after the view ended) or `mostMs` passed.
    std::function<void()> holdKeys(int mostMs);
    // `watch` sees every key press, click and input method's text as the view hands it to its
    // page (a key held meanwhile as it is handed on), before the page's process has it.
    void watchInput(std::function<void(const QEvent&)> watch) { inputWatch_ = std::move(watch); }

protected:
    bool focusNextPrevChild(bool next) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void noteFocus(QEvent* event);
    // Gives the view's name to `input`, the page's own widget that takes the keyboard for it.
    void carryNameTo(QWidget* input);
    // Enters the page once more if the keyboard's entry `entry` left it on the page as a whole.
    void checkEntry(quint64 entry, Qt::FocusReason reason, int checksLeft);

    // Counts the keyboard's entries, so an answer about an earlier one is not taken for this one.
    void releaseKeys();

    quint64 entry_ = 0;
    quint64 checking_ = ~quint64{0};  // the entry being asked about, if it is still the current one
    bool enteringAgain_ = false;
    int entriesAgain_ = 0;  // since the keyboard last came from outside
    int keyHolds_ = 0;
    std::vector<std::unique_ptr<QKeyEvent>> heldKeys_;
    std::function<void(const QEvent&)> inputWatch_;
    // False from the start of the view's end: the script answers hold it and read it, never the
    // view (a QPointer to it is still set while the QWidget part ends the page).
    std::shared_ptr<bool> open_ = std::make_shared<bool>(true);
};

}  // namespace brimvale
