#include "sharing/assistant/focused_text_editor.h"

#include "core/text_measures.h"
#include "link/wire/app_actions_wire.h"

#include <QUuid>

namespace brimvale {
namespace {

bool readable(const QString& text) {
    return text::graphemeCount(text) <= 2000 && text::utf8Length(text) <= 16384;
}

FocusedTextWire snapshotReply(const QString& id, const QString& status) {
    return FocusedTextWire{QStringLiteral("snapshot"), id, {}, status, {}};
}

}  // namespace

std::optional<FocusedTextWire> FocusedTextEditor::handle(const FocusedTextWire& request, const Scope& scope) {
    const TargetLookup lookup = [&scope]() -> TargetPointer {
        const bool allowed = !scope.scoped || !scope.processID || (scope.isFrontmost && scope.isFrontmost(*scope.processID));
        return allowed && scope.lookup ? scope.lookup() : nullptr;
    };
    return respond(request, lookup);
}

std::optional<FocusedTextWire> FocusedTextEditor::handleUnavailable(const FocusedTextWire& request) {
    return respond(request, [] { return TargetPointer(); });
}

std::optional<FocusedTextWire> FocusedTextEditor::handle(const FocusedTextWire& request, const TargetLookup& target) {
    return respond(request, target);
}

std::optional<FocusedTextWire> FocusedTextEditor::respond(const FocusedTextWire& request, const TargetLookup& lookup) {
    if (!isCanonicalUuidText(request.id)) {
        return std::nullopt;
    }
    if (request.op == QLatin1String("begin")) {
        edit_.reset();
        completed_.reset();
        return begin(request, lookup());
    }
    if (request.op == QLatin1String("replace")) {
        // The lookup runs only once the edit is known to match, as the decision does.
        auto decision = decideReplaceWith(request, lookup);
        if (auto* reply = std::get_if<FocusedTextWire>(&decision)) {
            return *reply;
        }
        auto& perform = std::get<Perform>(decision);
        const bool written = perform.target->replace(perform.replacement);
        return complete(perform.reply, written);
    }
    if (request.op == QLatin1String("cancel")) {
        if (edit_ && edit_->id == request.id) {
            edit_.reset();
        }
        if (completed_ && completed_->id == request.id) {
            completed_.reset();
        }
    }
    return std::nullopt;
}

FocusedTextWire FocusedTextEditor::begin(const FocusedTextWire& request, const TargetPointer& target) {
    if (!target) {
        return snapshotReply(request.id, QStringLiteral("unavailable"));
    }
    const auto text = target->text();
    if (!text) {
        return snapshotReply(request.id, QStringLiteral("unavailable"));
    }
    if (!readable(*text)) {
        return snapshotReply(request.id, QStringLiteral("tooLong"));
    }
    const QString token = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    edit_ = Edit{request.id, token, target, *text};
    return FocusedTextWire{QStringLiteral("snapshot"), request.id, token, QStringLiteral("ready"), target->visibleText(*text)};
}

FocusedTextEditor::ReplaceDecision FocusedTextEditor::decideReplace(const FocusedTextWire& request,
                                                                    const TargetPointer& target) {
    return decideReplaceWith(request, [&target] { return target; });
}

FocusedTextEditor::ReplaceDecision FocusedTextEditor::decideReplaceWith(const FocusedTextWire& request,
                                                                        const TargetLookup& lookup) {
    if (completed_ && completed_->id == request.id && completed_->token == request.token) {
        return *completed_;
    }
    FocusedTextWire reply{QStringLiteral("result"), request.id, request.token, QStringLiteral("stale"), {}};
    if (!edit_ || edit_->id != request.id || !request.token || *request.token != edit_->token) {
        return reply;
    }
    const Edit edit = std::move(*edit_);
    edit_.reset();
    if (!request.text || text::utf8Length(*request.text) > 16384) {
        reply.status = QStringLiteral("failed");
        completed_ = reply;
        return reply;
    }
    const TargetPointer current = lookup();
    const auto currentText = current ? current->text() : std::nullopt;
    if (!current || !edit.target->isSame(*current) || !currentText || !readable(*currentText) ||
        *currentText != edit.original) {
        completed_ = reply;
        return reply;
    }
    return Perform{reply, current, *currentText, *request.text};
}

FocusedTextWire FocusedTextEditor::complete(FocusedTextWire reply, bool succeeded) {
    reply.status = succeeded ? QStringLiteral("ok") : QStringLiteral("failed");
    completed_ = reply;
    return reply;
}

}  // namespace brimvale
