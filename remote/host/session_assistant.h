#pragma once

#include "core/cancellation_token.h"
#include "platform/accessibility/accessible_element.h"
#include "platform/accessibility/gated_accessibility.h"
#include "sharing/assistant/accessibility_helpers.h"
#include "sharing/assistant/antigravity_text_scanner.h"
#include "sharing/assistant/app_action_scanner.h"
#include "sharing/assistant/app_actions_host.h"
#include "sharing/assistant/focused_text_editor.h"
#include "sharing/assistant/screenshot_composer_scanner.h"
#include "sharing/assistant/screenshot_paste_host.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace brimvale {

class Accessibility;
class InputInjector;

// Where an app's accessibility focus stood: its focused window and element and the process in
// front. A composer replacement goes ahead only while the focus stays where it was when the text
// was read. Two absent elements are equal; present and absent are not.
struct AssistantTextFocus {
    AccessibleElement window;
    AccessibleElement element;
    std::optional<std::int64_t> frontmostProcess;

    friend bool operator==(const AssistantTextFocus&, const AssistantTextFocus&) = default;
};

// One composer replacement in flight; later requests of the session wait for its end, so two
// replacements never write at once.
class AssistantReplacementRun : public QObject {
    Q_OBJECT

public:
    bool finished() const { return finished_; }
    void finish() {
        finished_ = true;
        Q_EMIT done();
    }

Q_SIGNALS:
    void done();

private:
    bool finished_ = false;
};

// The assistant-app side features of one host session: the focused-text editor and composer
// scanner, the app-action host and scanner, the screenshot paste host and its composer scanner,
// and the state of the composer requests. Held by the session; main thread.
//
// Tasks of the session keep it alive, and its scanners run on queues of their own, but the
// desktop's accessibility is only lent to the session: everything here reaches it through
// `accessibility`, which the session closes when it ends, waiting for the reads in flight.
struct SessionAssistant {
    SessionAssistant(Accessibility& desktop, InputInjector* injector,
                     AccessibilityTextTarget::IdentifierOfProcess identifierOfProcess)
        : accessibility(desktop),
          helpers(accessibility, injector),
          antigravity(helpers, identifierOfProcess),
          actionScanner(helpers),
          screenshots(systemUptime),
          composerScanner(helpers),
          identifierOfProcess(std::move(identifierOfProcess)) {}

    struct TextRequest {
        QString id;
        CancellationSource cancel;
    };

    GatedAccessibility accessibility;
    AccessibilityHelpers helpers;
    FocusedTextEditor editor;
    AntigravityTextScanner antigravity;
    AppActionsHost appActions;
    AppActionScanner actionScanner;
    ScreenshotPasteHost screenshots;
    ScreenshotComposerScanner composerScanner;
    AccessibilityTextTarget::IdentifierOfProcess identifierOfProcess;

    std::optional<TextRequest> textRequest;
    std::shared_ptr<AssistantReplacementRun> textReplacement;
    std::optional<AssistantTextFocus> textFocus;
};

}  // namespace brimvale
