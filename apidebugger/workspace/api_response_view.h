#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QStackedWidget;
class QTabBar;
class QTreeWidget;

namespace brimvale {

class ApiNotice;
class ApiRequestSession;
class ApiStatusPill;
class ApiTextViewer;
class ApiTimingView;

// The HTTP or GraphQL response of a tab: the status pill, duration and size, then the body,
// the response headers, the phase timings, the redirects and the headers that went out. What a
// server sent is shown as plain text.
class ApiResponseView : public QWidget {
    Q_OBJECT

public:
    explicit ApiResponseView(ApiRequestSession& session, QWidget* parent = nullptr);

    // Steps to the next or previous match, wrapping around.
    void stepMatch(int delta);

private:
    void refresh();
    void showMatchCount();
    void showPane();

    ApiRequestSession& session_;
    QLabel* placeholder_;
    QWidget* summary_;
    ApiStatusPill* status_;
    QLabel* duration_;
    QLabel* size_;
    ApiNotice* failure_;
    QTabBar* panes_;
    QStackedWidget* pages_;
    ApiTextViewer* body_;
    QWidget* searchBar_;
    QLineEdit* search_;
    QLabel* searchCount_;
    int matchIndex_ = 0;
    QTreeWidget* headers_;
    ApiTimingView* timing_;
    QTreeWidget* redirects_;
    QTreeWidget* sent_;
};

}  // namespace brimvale
