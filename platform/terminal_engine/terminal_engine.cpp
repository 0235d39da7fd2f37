/*
 * Holds the engine code that does not depend on a particular backend, plus helpers for the input,
 * links and settings around a terminal. The factory passes its arguments to the libvterm engine,
 * so callers need not name that backend. The helpers keep no state between calls, and the parsing
 * ones report unusable input as an empty optional.
 */
#include "platform/terminal_engine/terminal_engine.h"

#include "platform/terminal_engine/libvterm_terminal_engine.h"

#include <QRegularExpression>

#include <algorithm>

namespace brimvale {

QString TerminalCell::text() const {
    // A non-empty cluster takes precedence over chars, which is read up to its first zero; a cell
    // with neither gives an empty string.
    if (!cluster.isEmpty()) {
        return cluster;
    }
    QString result;
    for (const char32_t c : chars) {
        if (c == 0) {
            break;
        }
        result += QString::fromUcs4(&c, 1);
    }
    return result;
}

void TerminalEngine::text(const QString& value) {
    // Going through UCS-4 sends a character outside the BMP as one code point and not as two
    // surrogates.
    for (const char32_t c : value.toUcs4()) {
        text(c, {});
    }
}

std::unique_ptr<TerminalEngine> makeTerminalEngine(int rows, int columns, TerminalEngine::Events events) {
    return makeLibvtermTerminalEngine(rows, columns, std::move(events));
}

bool isUnsafePaste(const QString& text, bool bracketed) {
    // This sequence ends a bracketed paste, so text after it would reach the program as if typed.
    // It therefore counts even when bracketed is true, whereas line breaks count only without
    // brackets.
    if (text.contains(QStringLiteral("\x1b[201~"))) {
        return true;
    }
    return !bracketed && (text.contains(u'\n') || text.contains(u'\r'));
}

TerminalGridSize gridSizeForPixels(int widthPixels, int heightPixels, int cellWidthPixels,
                                   int cellHeightPixels) {
    // Cell sizes below 1 are raised to 1 to avoid dividing by zero, and the grid has at least one
    // column and one row. A width of 805 with cells of 8 gives 100 columns; the partial cell is
    // dropped.
    const int cw = std::max(1, cellWidthPixels);
    const int ch = std::max(1, cellHeightPixels);
    return {std::max(1, widthPixels / cw), std::max(1, heightPixels / ch)};
}

std::optional<QUrl> openableUrl(const QString& text) {
    // Control, format and line-separating characters are refused before parsing, since they can be
    // invisible or change how the address is displayed.
    for (const QChar c : text) {
        const auto category = c.category();
        if (category == QChar::Other_Control || category == QChar::Other_Format ||
            category == QChar::Separator_Line || category == QChar::Separator_Paragraph || c == u'\n' ||
            c == u'\r') {
            return std::nullopt;
        }
    }
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid()) {
        return std::nullopt;
    }
    const QString scheme = url.scheme().toLower();
    if (scheme != QStringLiteral("http") && scheme != QStringLiteral("https")) {
        return std::nullopt;
    }
    // A host is required, and an address carrying a user name or password is refused.
    if (url.host().isEmpty() || !url.userName().isEmpty() || !url.password().isEmpty()) {
        return std::nullopt;
    }
    return url;
}

std::optional<TerminalBindingAction> parseBindingAction(const QString& name) {
    using Kind = TerminalBindingAction::Kind;
    if (name == QStringLiteral("copy_to_clipboard")) {
        return TerminalBindingAction{Kind::copy, 0};
    }
    if (name == QStringLiteral("paste_from_clipboard")) {
        return TerminalBindingAction{Kind::paste, 0};
    }
    if (name == QStringLiteral("reset_font_size")) {
        return TerminalBindingAction{Kind::resetFontSize, 0};
    }
    const struct {
        const char* prefix;
        Kind kind;
    } valued[] = {{"set_font_size:", Kind::setFontSize},
                  {"increase_font_size:", Kind::increaseFontSize},
                  {"decrease_font_size:", Kind::decreaseFontSize}};
    for (const auto& v : valued) {
        const QString prefix = QString::fromLatin1(v.prefix);
        if (name.startsWith(prefix)) {
            bool ok = false;
            const double value = name.mid(prefix.size()).toDouble(&ok);
            // "set_font_size:12.5" yields 12.5, while a missing number, zero or a negative one
            // makes the whole action invalid.
            if (!ok || value <= 0) {
                return std::nullopt;
            }
            return TerminalBindingAction{v.kind, value};
        }
    }
    return std::nullopt;
}

std::optional<QString> urlAround(const QString& line, int column) {
    static const QRegularExpression pattern(QStringLiteral(R"(https?://[^\s<>"'`]+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    auto matches = pattern.globalMatch(line);
    while (matches.hasNext()) {
        const auto match = matches.next();
        // The column is compared with string offsets, end excluded. The test uses the match before
        // trimming, so a column on the full stop after a link still finds that link.
        if (column >= match.capturedStart() && column < match.capturedEnd()) {
            QString url = match.captured();
            // Sentence punctuation after a link is rarely part of it.
            while (!url.isEmpty() && QStringLiteral(".,;:!?)]}").contains(url.back())) {
                url.chop(1);
            }
            return url;
        }
    }
    return std::nullopt;
}

}  // namespace brimvale
