#include "account/api/account_environment.h"
#include "app/shell/main_window.h"
#include "archives/private_temporary_folder.h"
#include "foundation/localization/app_language_model.h"
#include "foundation/theme/app_theme_controller.h"
#include "platform/appearance/portal_color_scheme_source.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDBusConnection>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QTimer>
#include <QWindow>

namespace {

Q_LOGGING_CATEGORY(lcApp, "brimvale.App")

// Which service the session talks to, said once, so a run against a stand-in is never mistaken
// for one against production.
void logServiceEnvironment() {
    const auto& environment = brimvale::AccountEnvironment::current();
    qCInfo(lcApp).noquote() << "account service:" << environment.name << environment.originText();
    if (const auto& authorities = brimvale::AccountEnvironment::trustedAuthorityFile()) {
        qCInfo(lcApp).noquote() << "account service trusts the authorities in" << *authorities;
    }
}

// --smoke: leave with 0 once the window system has really exposed the main window, 1 when it
// never does, so a test can start the application without hanging.
void exitWhenExposed(QWidget& window) {
    auto* poll = new QTimer(&window);
    auto* clock = new QElapsedTimer;
    clock->start();
    QObject::connect(poll, &QTimer::timeout, &window, [&window, poll, clock] {
        const QWindow* handle = window.windowHandle();
        if (handle != nullptr && handle->isExposed() && window.isVisible()) {
            poll->stop();
            delete clock;
            QApplication::exit(0);
        } else if (clock->elapsed() > 30000) {
            poll->stop();
            delete clock;
            QApplication::exit(1);
        }
    });
    poll->start(20);
}

}  // namespace

int main(int argc, char** argv) {
    // Before any thread starts: the environment is not safe to change once one runs.
    brimvale::archives::usePrivateTemporaryFolder();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brimvale"));
    QApplication::setOrganizationName(QStringLiteral("Brimvale"));
    QApplication::setApplicationVersion(QStringLiteral(BRIMVALE_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Brimvale"));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption smoke(QStringLiteral("smoke"),
                                   QStringLiteral("Exit with status 0 once the main window is shown."));
    parser.addOption(smoke);
    parser.process(app);
    logServiceEnvironment();

    // The chosen language and theme apply before the first window is made.
    brimvale::AppLanguageModel language;
    brimvale::AppThemeController theme(
        std::make_unique<brimvale::PortalColorSchemeSource>(QDBusConnection::sessionBus()));

    brimvale::MainWindow window;
    window.show();
    if (parser.isSet(smoke)) {
        exitWhenExposed(window);
    }
    return QApplication::exec();
}
