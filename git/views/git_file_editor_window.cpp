/*
 * Opens, raises and closes the separate window and moves the text view in and out of it. show
 * raises a window that is already open or builds a new one around a detached pane, which then
 * takes the text view. A close by the user or by close() reaches closing() through the window's
 * close event; there the place is recorded, the text view released and the model told, in that
 * order. The view must leave before the window is destroyed, because Qt deletes child widgets with
 * their parent.
 */
#include "git/views/git_file_editor_window.h"

#include "core/path_bytes.h"
#include "foundation/controls/work_area_fit.h"
#include "foundation/theme/app_theme.h"
#include "git/views/git_file_editor_pane.h"
#include "git/views/git_file_editor_surface.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

namespace brimvale {

namespace {

// Deletes itself once closed. The controller is told before the base class handles the event,
// while the geometry can still be read and the text view taken out.
class GitFileEditorTopLevel : public QWidget {
public:
    explicit GitFileEditorTopLevel(GitFileEditorWindow& controller) : controller_(controller) {
        setObjectName(QStringLiteral("gitFileEditorWindow"));
        setAttribute(Qt::WA_DeleteOnClose);
    }

protected:
    void closeEvent(QCloseEvent* event) override {
        controller_.closing();
        QWidget::closeEvent(event);
    }

private:
    GitFileEditorWindow& controller_;
};

}  // namespace

GitFileEditorWindow::GitFileEditorWindow(GitFileEditorModel& editor, GitFileEditorSurface& surface)
    : editor_(editor), surface_(surface) {}

GitFileEditorWindow::~GitFileEditorWindow() {
    if (window_) {
        // The text view belongs to the model, never to a window that goes away.
        if (surface_.window() == window_) {
            surface_.setParent(nullptr);
        }
        // Direct deletion does not run closeEvent above, so the model gets no windowClosed call
        // and no place is recorded.
        delete window_.data();
    }
}

void GitFileEditorWindow::show() {
    if (window_) {
        window_->raise();
        window_->activateWindow();
        return;
    }
    // Read before the new window exists, as it could become the active one itself. With no active
    // window the primary screen is used.
    owner_ = QApplication::activeWindow();
    QScreen* screen = owner_ ? owner_->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    // On an available area of 1366 × 600 the window opens at 920 × 600.
    const QSize size =
        screen ? QSize(std::min(available.width(), 920), std::min(available.height(), 630)) : QSize(920, 630);
    auto* window = new GitFileEditorTopLevel(*this);
    window->setMinimumSize(475, 300);
    window->resize(size);
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, AppTheme::pageBackground.resolved());
    window->setPalette(palette);
    window->setAutoFillBackground(true);
    auto* column = new QVBoxLayout(window);
    column->setContentsMargins(0, 0, 0, 0);
    auto* pane = new GitFileEditorPane(editor_, surface_, true, window);
    column->addWidget(pane);
    // Must be set before updateTitle, which does nothing without a window.
    window_ = window;
    updateTitle();
    // The whole old frame has to fit the screen of the current owner, so a place on another screen
    // is not reused. The frame is what is tested, but setGeometry takes the contents without
    // decorations, hence the two rectangles.
    if (screen && previousFrame_ && previousPlace_ && available.contains(*previousFrame_)) {
        window->setGeometry(*previousPlace_);
        WorkAreaFit::keepWithin(window, WorkAreaFit::Placement::asPlaced);
    } else {
        // Centred by its frame, which the window manager adds only once the window is shown.
        WorkAreaFit::keepWithin(window, WorkAreaFit::Placement::centred);
    }
    pane->adoptSurface();
    window->show();
    window->raise();
    window->activateWindow();
    surface_.setFocus();
}

void GitFileEditorWindow::close(bool activateOwner) {
    // Handed over in a member because window_->close() runs closing() before it returns. Reset to
    // true below, so a later close by the user brings the owner forward.
    activateOwner_ = activateOwner;
    if (window_) {
        window_->close();
    }
    activateOwner_ = true;
}

void GitFileEditorWindow::closing() {
    if (!window_) {
        return;
    }
    previousFrame_ = window_->frameGeometry();
    previousPlace_ = window_->geometry();
    // The text view leaves with the document for the workspace pane before the window goes.
    if (surface_.window() == window_) {
        // Hidden first, because without a parent the view counts as a window of its own.
        surface_.hide();
        surface_.setParent(nullptr);
    }
    const bool activate = activateOwner_;
    // Cleared before the model is told, so if the model calls back, close and updateTitle find no
    // window and do nothing.
    window_ = nullptr;
    editor_.windowClosed(activate);
    // The owner may have been destroyed meanwhile; its guarded pointer is then null.
    if (activate && owner_) {
        owner_->raise();
        owner_->activateWindow();
    }
}

void GitFileEditorWindow::updateTitle() {
    if (!window_ || !editor_.document()) {
        return;
    }
    window_->setWindowTitle(visiblePath(editor_.document()->displayName() + QStringLiteral(" \u2014 ") +
                                        editor_.document()->repository));
}

}  // namespace brimvale
