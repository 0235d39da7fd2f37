#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QResizeEvent;
class QScrollArea;
class QVBoxLayout;
class QStackedWidget;
class QProgressBar;
class QTreeWidget;

namespace brimvale {

class ApiAddressLine;
class ApiNotice;
class ApiResponseHeader;
class ApiSegmentedPicker;
class ApiRequestSession;
class ApiStatusPill;
class ApiTextViewer;
class ApiTabStrip;
class ApiTimingView;
class TasksSeparator;

// The HTTP or GraphQL response of a tab: the status pill, duration and size, then the body,
// the response headers, the phase timings, the redirects and the headers that went out. What a
// server sent is shown as plain text.
class ApiResponseView : public QWidget {
    Q_OBJECT

public:
    explicit ApiResponseView(ApiRequestSession& session, QWidget* parent = nullptr);

    // Steps to the next or previous match, wrapping around.
    void stepMatch(int delta);
    // The body on the clipboard: the image in preview, the pretty text when it is whole, else the
    // body decoded as text (or the formatted raw text, or nothing).
    void copyBody();
    // Asks where to save the whole body (never the shown text) and writes it off the main thread.
    void saveBody();
    // Writes the body to the path; a failure is shown in a message box.
    void saveBodyTo(const QString& path);

Q_SIGNALS:
    // The end of a save: the file is written, or the sentence shown in the message box.
    void bodySaved();
    void bodySaveFailed(const QString& failure);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void showMatchCount();
    // Copy and Save keep their titles while the toolbar has room for them beside the search at its
    // minimum; with less they show their symbols alone.
    void fitToolbar();
    void showPane();
    void showBody();
    void showGraphQLErrors();
    void showRedirectsNote();

    ApiRequestSession& session_;
    QLabel* title_;
    QWidget* waiting_;
    QWidget* placeholder_;
    QWidget* failureRoom_;
    QLabel* noRedirects_;
    QWidget* summary_;
    ApiStatusPill* status_;
    ApiStatusPill* incomplete_;
    QLabel* duration_;
    QLabel* size_;
    ApiNotice* failure_;
    ApiTabStrip* panes_;
    ApiResponseHeader* header_;
    QProgressBar* titleBusy_;
    QStackedWidget* pages_;
    ApiTextViewer* body_;
    ApiSegmentedPicker* presentation_;
    QPushButton* copy_;
    QPushButton* save_;
    QStackedWidget* bodyContent_;
    QWidget* viewerPage_;
    QLabel* bodyNote_;
    QScrollArea* imageScroll_;
    QLabel* image_;
    QLabel* formatting_;
    QLabel* emptyBody_;
    QWidget* errorIcon_;
    QLabel* errorCount_;
    QWidget* errorsBox_;
    QScrollArea* errorsScroll_;
    QWidget* errorsList_ = nullptr;
    QWidget* searchBar_;
    QLineEdit* search_;
    QLabel* searchCount_;
    QWidget* previousMatch_;
    QWidget* nextMatch_;
    int matchIndex_ = 0;
    QTreeWidget* headers_;
    ApiTimingView* timing_;
    QScrollArea* redirects_;
    QTreeWidget* sent_;
    QLabel* noHeaders_;
    QLabel* noSent_;
    ApiAddressLine* address_;
    TasksSeparator* addressRule_;
};

}  // namespace brimvale
