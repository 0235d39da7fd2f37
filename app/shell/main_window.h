#pragma once

#include "app/shell/tolm_model.h"
#include "app/shell/tolm_view.h"

#include <QMainWindow>

#include <functional>
#include <memory>
#include <optional>

namespace brimvale {

// The one main window of the application ("main"): it holds the login gate and, inside it, the
// content with the sidebar and the page of the selected section.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    static constexpr QSize kMinimumSize{880, 620};

    // Makes the content: a new view (on "control", with new tool models) each time it is called.
    using ContentFactory = std::function<TolmView*(QWidget* parent)>;
    // Wraps the content in the login gate: shows the content while an account is signed in and
    // the sign-in screen otherwise, making the content afresh at each sign-in. The default shows
    // the content at once.
    using ContentGate = std::function<QWidget*(ContentFactory makeContent, QWidget* parent)>;

    // With the application's lifetime objects; none is owned.
    MainWindow(TolmServices services, TolmView::OpenWindow openWindow, ContentGate gate = {},
               QWidget* parent = nullptr);
    // With lifetime objects that never connect and tools that take nothing, for tests.
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // The content while the gate shows it, else null.
    TolmView* content() const;

    // Shows the section with this identifier ("utility.textDiff"); false when the content is not
    // shown or the identifier names no page of its own (remote devices are shown then).
    bool select(const QString& identifier);
    QWidget* currentPage() const;

private:
    struct OwnedServices;

    void build(TolmServices services, TolmView::OpenWindow openWindow, ContentGate gate);

    std::unique_ptr<OwnedServices> owned_;
};

}  // namespace brimvale
