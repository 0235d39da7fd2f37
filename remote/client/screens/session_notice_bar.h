#pragma once

#include "remote/client/screens/session_notice.h"

#include <QWidget>

class QLabel;
class QPushButton;

namespace brimvale {

// The strip at the top of a session window that shows what the host reports (its notices, the
// state of its desktop, a failed stream) and the controller's errors, in the desktop's words.
// "Dismiss" hides the text shown; a different text shows it again. Main thread.
class SessionNoticeBar : public QWidget {
    Q_OBJECT

public:
    explicit SessionNoticeBar(QWidget* parent = nullptr);

    void setNotice(const SessionNotice& notice);
    // The text on screen; empty while the bar is hidden.
    QString shownText() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void follow();

    QLabel* text_;
    QPushButton* dismiss_;
    SessionNotice notice_;
    std::optional<QString> dismissed_;
};

}  // namespace brimvale
