#pragma once

#include <QWidget>

class QPushButton;
class QToolButton;

namespace brimvale {

class WrappedSentence;

// The status message of a capture page: an info symbol, the message (looked up as a key, at most
// four lines, selectable, whole as its tooltip), "Show in Files" when the message names a file the
// user can be shown, and a button that dismisses it.
class UtilityMessageRow : public QWidget {
    Q_OBJECT

public:
    explicit UtilityMessageRow(QWidget* parent = nullptr);

    // `offersReveal`: the message names a file, which "Show in Files" asks to show.
    void setMessage(const QString& message, bool offersReveal = false);
    QString shownText() const;

Q_SIGNALS:
    void dismissed();
    void revealRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    WrappedSentence* text_;
    QPushButton* reveal_;
    QToolButton* dismiss_;
    // While shown, at least as high as the message's lines at the row's width: the page's status
    // line, a stack of one-line rows, asks its rows for their size alone, not for their height at
    // a width.
    void keepLinesInRoom();
};

}  // namespace brimvale
