/*
 * A button that draws itself and opens a menu on press. The constructor wires each entry: a
 * protocol entry makes a fresh request of its kind and opens it through the model, and the last
 * entry runs the callback it was given. No choice is stored in the button.
 */
#include "apidebugger/workspace/api_new_request_menu.h"

#include "apidebugger/workspace/api_debugger_model.h"
#include "foundation/localization/localizer.h"
#include "tasks/symbol_painter.h"
#include "tasks/tasks_palette.h"

#include <QMenu>
#include <QPainter>
#include <QPointer>

namespace brimvale {

ApiNewRequestMenu::ApiNewRequestMenu(ApiDebuggerModel& model, std::function<void()> importCurl,
                                     const char* nameKey, QWidget* parent)
    : QToolButton(parent) {
    setObjectName(QStringLiteral("apiNewRequest"));
    setToolTip(Localizer::tr("New Request"));
    setAccessibleName(Localizer::tr(nameKey));
    setPopupMode(QToolButton::InstantPopup);
    setFixedSize(28, 28);
    auto* menu = new QMenu(this);
    // Becomes null when the model is destroyed, so an entry chosen after that does nothing.
    QPointer<ApiDebuggerModel> guarded(&model);
    // The titles are only marked for translation here and stay lookup keys until Localizer::tr in
    // the loop.
    const std::pair<const char*, ApiProtocolKind> kinds[] = {
        {QT_TRANSLATE_NOOP("Localizable", "HTTP Request"), ApiProtocolKind::http},
        {QT_TRANSLATE_NOOP("Localizable", "GraphQL Request"), ApiProtocolKind::graphQL},
        {QT_TRANSLATE_NOOP("Localizable", "gRPC Request"), ApiProtocolKind::grpc},
        {QT_TRANSLATE_NOOP("Localizable", "WebSocket Request"), ApiProtocolKind::webSocket},
    };
    for (const auto& [title, kind] : kinds) {
        QAction* action = menu->addAction(Localizer::tr(title));
        action->setObjectName(QStringLiteral("apiNew_") + apiRawValue(kind));
        // `kind = kind` copies the value into the lambda, which runs long after this local array
        // is gone.
        connect(action, &QAction::triggered, this, [guarded, kind = kind] {
            if (guarded) {
                guarded->openTab(ApiRequest::make(kind));
            }
        });
    }
    menu->addSeparator();
    QAction* import = menu->addAction(Localizer::tr("Import cURL…"));
    import->setObjectName(QStringLiteral("apiImportCurl"));
    connect(import, &QAction::triggered, this, [importCurl = std::move(importCurl)] {
        // An empty std::function would throw when called, so the entry then does nothing.
        if (importCurl) {
            importCurl();
        }
    });
    setMenu(menu);
}

// The base class is not called, so the style draws no frame or menu arrow. The rounded background
// is therefore the one sign of hover, press and keyboard focus.
void ApiNewRequestMenu::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (underMouse() || isDown() || hasFocus()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(tasksControlBackground.resolved());
        painter.drawRoundedRect(QRectF(rect()), 6, 6);
    }
    paintSymbol(painter, u"plus", QRectF(rect()), tasksPrimaryText.resolved(), 15, true);
}

}  // namespace brimvale
