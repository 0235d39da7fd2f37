#pragma once

#include "link/wire/focused_text_wire.h"
#include "sharing/assistant/focused_text_target.h"

#include <QRectF>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

namespace brimvale {

// The host's side of the focused-text bridge: reads the focused field for a controller with a
// token, and later replaces it whole only when it is the same field still holding the same text.
// One per host session, main thread. Field texts never reach the log.
class FocusedTextEditor {
public:
    using TargetPointer = std::shared_ptr<FocusedTextTarget>;
    using TargetLookup = std::function<TargetPointer()>;

    struct Perform {
        FocusedTextWire reply;
        TargetPointer target;
        QString current;
        QString replacement;
    };
    using ReplaceDecision = std::variant<FocusedTextWire, Perform>;

    // `lookup` finds the focused field of the streamed area; `isFrontmost` tells whether a
    // process is in front (a scoped session answers only for its own app in front).
    struct Scope {
        bool scoped = false;
        std::optional<std::int64_t> processID;
        TargetLookup lookup;
        std::function<bool(std::int64_t)> isFrontmost;
    };

    std::optional<FocusedTextWire> handle(const FocusedTextWire& request, const Scope& scope);
    std::optional<FocusedTextWire> handleUnavailable(const FocusedTextWire& request);
    std::optional<FocusedTextWire> handle(const FocusedTextWire& request, const TargetLookup& target);
    ReplaceDecision decideReplace(const FocusedTextWire& request, const TargetPointer& target);
    FocusedTextWire complete(FocusedTextWire reply, bool succeeded);

    bool hasEdit() const { return edit_.has_value(); }
    // Forgets the pending edit and the last completed reply (the session's stream changed).
    void reset() {
        edit_.reset();
        completed_.reset();
    }

private:
    struct Edit {
        QString id;
        QString token;
        TargetPointer target;
        QString original;
    };

    ReplaceDecision decideReplaceWith(const FocusedTextWire& request, const TargetLookup& lookup);
    std::optional<FocusedTextWire> respond(const FocusedTextWire& request, const TargetLookup& lookup);
    FocusedTextWire begin(const FocusedTextWire& request, const TargetPointer& target);

    std::optional<Edit> edit_;
    std::optional<FocusedTextWire> completed_;
};

}  // namespace brimvale
