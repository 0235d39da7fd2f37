#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QMenu;
class QStackedWidget;

namespace brimvale {

class ApiAddressBar;
class ApiDebuggerModel;
class ApiPanesSplitter;
class ApiNotice;
class ApiRequestSession;
class TasksElidedLabel;

// One open tab: its title and saved state with Save and the request menu, the address bar, the
// undefined-variable warning, then the request editor beside or above the response.
class ApiSessionView : public QWidget {
    Q_OBJECT

public:
    ApiSessionView(ApiDebuggerModel& model, ApiRequestSession& session, bool sideBySide, QWidget* parent = nullptr);

    // "Import cURL…" of the request menu.
    std::function<void()> importCurl;

    void setSideBySide(bool sideBySide);
    // A short status line beside the title ("Copied", or a failure in red), gone after 2 seconds
    // (4 for a failure) unless another text replaced it.
    void showNotice(const QString& text, bool failed);
    QLabel* noticeLabel() const { return notice_; }
    // The request as a curl command on the clipboard; one that carries a credential is marked so
    // that clipboard histories leave it out.
    void copyAsCurl();
    // Stores the tab in the library: at once when it is saved already, else after asking a name.
    void save();
    // The keyboard goes to the address, where Return and Ctrl+Enter send.
    void focusAddress();

private:
    void refresh();
    // The editor and response of the request's kind; made again when the kind changes.
    void buildPanes();
    void fillMenu(QMenu* menu);

    ApiDebuggerModel& model_;
    ApiRequestSession& session_;
    TasksElidedLabel* title_;
    QLabel* unsaved_;
    QLabel* notice_;
    ApiNotice* unresolved_;
    ApiAddressBar* addressBar_;
    ApiPanesSplitter* splitter_;
    int builtKind_ = -1;
};

}  // namespace brimvale
