// Every key of the table recorded in xterm 379 under Xvfb (xterm_other_keys.tsv, made by
// testing/desktop/record-xterm-keys --modify-other-keys 1 and 2) gives the engine's bytes for the
// same key at the same modifyOtherKeys level: each key reaches the engine as the surface hands it
// over on a US keyboard.
#include "platform/terminal_engine/libvterm_terminal_engine.h"

#include <QFile>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <optional>

namespace brimvale {
namespace {

// The bytes `cat -v` wrote as `shown`, from the table's escapes (\t, \n, \\) and cat's ^X.
QByteArray bytesOf(const QByteArray& shown) {
    QByteArray unescaped;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (shown[i] == '\\' && i + 1 < shown.size()) {
            const char escaped = shown[++i];
            unescaped += escaped == 't' ? '\t' : escaped == 'n' ? '\n' : escaped;
        } else {
            unescaped += shown[i];
        }
    }
    QByteArray bytes;
    for (qsizetype i = 0; i < unescaped.size(); ++i) {
        if (unescaped[i] == '^' && i + 1 < unescaped.size() && unescaped[i + 1] != '\t') {
            const char c = unescaped[++i];
            bytes += c == '?' ? '\x7f' : static_cast<char>(c ^ 0x40);
        } else {
            bytes += unescaped[i];
        }
    }
    return bytes;
}

struct Press {
    std::optional<TerminalKey> key;
    char32_t character = 0;
    TerminalModifiers modifiers;
};

// An xdotool key name ("ctrl+alt+question") as the surface gives it to the engine: a key of no
// character with its modifiers; with Ctrl the key's character (a letter lower case, a sign as
// Shift makes it); without, the character typed. Shift is named where the sign needs it.
std::optional<Press> pressOf(const QString& name) {
    static const QMap<QString, QChar> signs{
        {"space", ' '},       {"grave", '`'},        {"minus", '-'},       {"equal", '='},
        {"bracketleft", '['}, {"bracketright", ']'}, {"backslash", '\\'},  {"semicolon", ';'},
        {"apostrophe", '\''}, {"comma", ','},        {"period", '.'},      {"slash", '/'}};
    static const QMap<QString, QChar> shiftedSigns{
        {"at", '@'},         {"asciicircum", '^'}, {"underscore", '_'}, {"question", '?'},
        {"asciitilde", '~'}, {"braceleft", '{'},   {"braceright", '}'}, {"bar", '|'},
        {"exclam", '!'},     {"numbersign", '#'},  {"dollar", '$'},     {"percent", '%'},
        {"ampersand", '&'},  {"asterisk", '*'},    {"parenleft", '('},  {"parenright", ')'},
        {"plus", '+'},       {"colon", ':'},       {"quotedbl", '"'},   {"less", '<'},
        {"greater", '>'}};
    static const QMap<QChar, QChar> shifted{{'1', '!'}, {'2', '@'}, {'[', '{'}, {'`', '~'},
                                            {'/', '?'}, {',', '<'}, {'\'', '"'}, {' ', ' '}};
    static const QMap<QString, TerminalKey> keys{{"Return", TerminalKey::enter},
                                                 {"Tab", TerminalKey::tab},
                                                 {"BackSpace", TerminalKey::backspace},
                                                 {"Escape", TerminalKey::escape}};
    QStringList parts = name.split(u'+');
    const QString base = parts.takeLast();
    Press press;
    press.modifiers = {parts.contains("shift"), parts.contains("alt"), parts.contains("ctrl")};
    if (keys.contains(base)) {
        press.key = keys[base];
        return press;
    }
    QChar c;
    if (base.size() == 1 && (base[0].isLower() || base[0].isDigit())) {
        c = base[0];
    } else if (signs.contains(base)) {
        c = signs[base];
    } else if (shiftedSigns.contains(base)) {
        c = shiftedSigns[base];
        press.modifiers.shift = true;
    } else {
        return std::nullopt;
    }
    if (parts.contains("shift")) {
        if (c.isLower()) {
            c = press.modifiers.control ? c : c.toUpper();
        } else if (shifted.contains(c)) {
            c = shifted[c];
        } else {
            return std::nullopt;
        }
    }
    press.character = c.unicode();
    return press;
}

TEST(XtermOtherKeys, EveryRecordedKeySendsWhatXtermSendsAtEachLevel) {
    QFile file(QString::fromUtf8(XTERM_OTHER_KEYS));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << XTERM_OTHER_KEYS;
    int rows = 0;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() != 3) {
            continue;
        }
        const QString name = QString::fromLatin1(fields[0]);
        const std::optional<Press> press = pressOf(name);
        ASSERT_TRUE(press.has_value()) << "no key for " << name.toStdString();
        ++rows;
        for (int level = 1; level <= 2; ++level) {
            QByteArray sent;
            TerminalEngine::Events events;
            events.shellBytes = [&sent](const QByteArray& bytes) { sent += bytes; };
            const auto engine = makeLibvtermTerminalEngine(5, 20, std::move(events));
            engine->feed(QByteArray("\x1b[>4;") + QByteArray::number(level) + 'm');
            if (press->key) {
                engine->key(*press->key, press->modifiers);
            } else {
                engine->text(press->character, press->modifiers);
            }
            EXPECT_EQ(sent.toStdString(), bytesOf(fields[level]).toStdString())
                << name.toStdString() << " at level " << level;
        }
    }
    EXPECT_GT(rows, 180);
}

}  // namespace
}  // namespace brimvale
