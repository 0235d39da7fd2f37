#include "app/shell/main_window.h"

#include "app/lifetime/host_controller.h"
#include "app/lifetime/remote_client_controller.h"
#include "app/lifetime/shell_utilities.h"
#include "app/routing/external_file_router.h"
#include "app/shell/null_tolm_tools.h"
#include "foundation/connections/computer_name.h"

#include <QGuiApplication>
#include <QOpenGLWidget>

namespace brimvale {

struct MainWindow::OwnedServices {
    NullMacHostController host;
    NullRemoteClientController client;
    NullShellUtilities utilities;
    ExternalFileRouter externalFiles;
    NullTolmTools tools;
};

MainWindow::MainWindow(TolmServices services, TolmView::OpenWindow openWindow, ContentGate gate,
                       QWidget* parent)
    : QMainWindow(parent) {
    build(services, std::move(openWindow), std::move(gate));
}

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent), owned_(std::make_unique<OwnedServices>()) {
    build({owned_->host, owned_->client, owned_->utilities, owned_->externalFiles, owned_->tools}, {}, {});
}

// The content goes first: its models and pages must not outlive the objects they were given.
MainWindow::~MainWindow() {
    delete takeCentralWidget();
}

void MainWindow::build(TolmServices services, TolmView::OpenWindow openWindow, ContentGate gate) {
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QStringLiteral("Brimvale"));
    setMinimumSize(kMinimumSize);
    resize(1100, 720);
    // The web views of the pages draw through OpenGL, and Qt makes a window that holds no such
    // widget anew when the first one joins it: a new X window, which the window manager places
    // again (and the dialogs it owned lose it). A hidden OpenGL widget gives the window that
    // surface from its start, on the desktops' platforms (the tests' offscreen one has no such
    // surfaces, and would fail to draw the window at all).
    if (const QString platform = QGuiApplication::platformName();
        platform == u"xcb" || platform.startsWith(u"wayland")) {
        auto* surface = new QOpenGLWidget(this);
        surface->setObjectName(QStringLiteral("mainWindowGraphicsSurface"));
        surface->hide();
    }
    ContentFactory makeContent = [services, openWindow](QWidget* parent) {
        return new TolmView(services, openWindow, localComputerName(), parent);
    };
    if (!gate) {
        gate = [](ContentFactory make, QWidget* parent) -> QWidget* { return make(parent); };
    }
    setCentralWidget(gate(std::move(makeContent), this));
}

TolmView* MainWindow::content() const {
    if (auto* direct = qobject_cast<TolmView*>(centralWidget())) {
        return direct;
    }
    return centralWidget() != nullptr ? centralWidget()->findChild<TolmView*>() : nullptr;
}

bool MainWindow::select(const QString& identifier) {
    auto* view = content();
    return view != nullptr && view->select(identifier);
}

QWidget* MainWindow::currentPage() const {
    auto* view = content();
    return view != nullptr ? view->currentPage() : nullptr;
}

}  // namespace brimvale
