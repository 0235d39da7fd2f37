#pragma once

#include <QWidget>

class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QToolButton;

namespace brimvale {

class ApiRequestSession;
class TasksButton;

// The row under a tab's header: protocol, method (or GraphQL's fixed POST, or gRPC's transport
// security), the address, and the one action button (Send, Invoke, Connect; Cancel, Disconnect).
// Return in the address and Ctrl+Enter anywhere in the tab start the request unless it is busy.
// Where the row leaves the address less room than its example address needs, the address takes a
// row of its own under the controls.
class ApiAddressBar : public QWidget {
    Q_OBJECT

public:
    explicit ApiAddressBar(ApiRequestSession& session, QWidget* parent = nullptr);

    // Whether the tab is running something the button would cancel.
    bool isBusy() const;
    // Sends, invokes or connects when idle.
    void start();
    // Puts the keyboard in the address field.
    void focusAddress();
    // Applies a typed custom method: trimmed of spaces and tabs and upper-cased; empty text or
    // text holding a space is ignored.
    void applyCustomMethod(const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void arrange();
    void pressAction();
    void askCustomMethod();

    ApiRequestSession& session_;
    QToolButton* protocol_;
    QToolButton* method_;
    QWidget* fixedMethod_;
    QComboBox* security_;
    QLineEdit* address_;
    TasksButton* action_;
    QHBoxLayout* controls_;
    QHBoxLayout* addressRow_;
    bool addressOwnRow_ = false;
};

}  // namespace brimvale
