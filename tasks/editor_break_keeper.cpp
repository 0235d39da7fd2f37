#include "tasks/editor_break_keeper.h"

#include <QHash>

#include <algorithm>
#include <cstring>

namespace brimvale {
namespace {

constexpr QChar kEditorBlockSeparator(0x2029);
// Enough states for a long run of undo steps over pasted text; each costs a byte per line, and
// all of them at most this many bytes (eight states of two million lines).
constexpr std::size_t kRememberedStates = 64;
constexpr std::size_t kRememberedBytes = 16u << 20;

char letterOfBreak(const QString& lineBreak) {
    if (lineBreak.isEmpty()) {
        return 'e';
    }
    if (lineBreak == u"\r\n") {
        return 'c';
    }
    if (lineBreak == u"\r") {
        return 'r';
    }
    return lineBreak == u"\u2029" ? 'p' : 'n';
}

QString breakOfLetter(char letter) {
    switch (letter) {
        case 'c':
            return QStringLiteral("\r\n");
        case 'r':
            return QStringLiteral("\r");
        case 'p':
            return QStringLiteral("\u2029");
        case 'e':
            return {};
        default:
            return QStringLiteral("\n");
    }
}

std::size_t hashOfRaw(const QString& raw) {
    return qHash(raw, 0x62726d76);
}

qsizetype blockSeparatorsIn(QStringView text) {
    return text.count(kEditorBlockSeparator);
}

// How many units `a` and `b` share from their starts: whole stretches compared with memcmp, as a
// unit-by-unit loop over a 10 MB text cost a typed key tens of milliseconds.
qsizetype commonPrefix(QStringView a, QStringView b) {
    constexpr qsizetype kStretch = 4'096;
    const qsizetype shorter = std::min(a.size(), b.size());
    qsizetype at = 0;
    while (at + kStretch <= shorter &&
           std::memcmp(a.data() + at, b.data() + at, kStretch * sizeof(QChar)) == 0) {
        at += kStretch;
    }
    while (at < shorter && a[at] == b[at]) {
        ++at;
    }
    return at;
}

// How many units `a` and `b` share at their ends, at most `limit`, compared the same way.
qsizetype commonSuffix(QStringView a, QStringView b, qsizetype limit) {
    constexpr qsizetype kStretch = 4'096;
    qsizetype at = 0;
    while (at + kStretch <= limit &&
           std::memcmp(a.data() + a.size() - at - kStretch, b.data() + b.size() - at - kStretch,
                       kStretch * sizeof(QChar)) == 0) {
        at += kStretch;
    }
    while (at < limit && a[a.size() - 1 - at] == b[b.size() - 1 - at]) {
        ++at;
    }
    return at;
}

// `raw` with each block separator written as the next of `letters`' breaks, from `next` on.
void appendWithBreaks(QString& out, QStringView raw, const EditorBreakLetters& letters, std::size_t next) {
    qsizetype from = 0;
    while (from < raw.size()) {
        const qsizetype separator = raw.indexOf(kEditorBlockSeparator, from);
        if (separator < 0) {
            out += raw.mid(from);
            return;
        }
        out += raw.mid(from, separator - from);
        out += next < letters.size() ? breakOfLetter(letters[next++]) : QString(kEditorBlockSeparator);
        from = separator + 1;
    }
}

}  // namespace

QString EditorBreakKeeper::editorForm(const EditorLineBreaks& split) {
    QString form;
    for (std::size_t i = 0; i < split.lines.size(); ++i) {
        if (i > 0) {
            form += QLatin1Char('\n');
        }
        form += split.lines[i];
    }
    return form;
}

EditorBreakLetters EditorBreakKeeper::lettersOf(const std::vector<QString>& breaks) {
    EditorBreakLetters letters;
    letters.reserve(breaks.size());
    for (const QString& each : breaks) {
        letters += letterOfBreak(each);
    }
    return letters;
}

int EditorBreakKeeper::kindOf(char letter) {
    switch (letter) {
        case 'c':
            return kCrLf;
        case 'r':
            return kCr;
        case 'p':
            return kParagraph;
        case 'e':
            return kPart;
        default:
            return kLineFeed;
    }
}

void EditorBreakKeeper::recount() {
    counts_.fill(0);
    for (const char letter : letters_) {
        ++counts_[static_cast<std::size_t>(kindOf(letter))];
    }
}

QString EditorBreakKeeper::breakAt(std::size_t index) const {
    return index < letters_.size() ? breakOfLetter(letters_[index]) : QString();
}

void EditorBreakKeeper::reset(const QString& raw, std::vector<QString> breaks) {
    reset(raw, lettersOf(breaks));
}

void EditorBreakKeeper::reset(const QString& raw, EditorBreakLetters letters, const std::optional<QString>& text) {
    editStart_.reset();
    editStartBlock_.reset();
    incoming_.reset();
    raw_ = raw;
    letters_ = std::move(letters);
    letters_.resize(static_cast<std::size_t>(blockSeparatorsIn(raw_)), 'n');
    recount();
    if (text && text->size() == raw_.size() + extraUnits(0, letters_.size())) {
        text_ = *text;
    } else {
        text_ = builtText();
    }
    // The history the remembered states served is gone with the undo history.
    history_.clear();
    historyBytes_ = 0;
    rememberBreaks();
}

void EditorBreakKeeper::noteEditStart(int position, std::optional<int> block) {
    if (!editStart_ || position < *editStart_) {
        editStart_ = position;
        editStartBlock_ = block;
    }
}

qsizetype EditorBreakKeeper::extraUnits(std::size_t from, std::size_t to) const {
    to = std::min(to, letters_.size());
    from = std::min(from, to);
    // Counted over the shorter of the range and the rest: a key at the end of two million lines
    // looks at a few letters.
    const auto inRange = [this](std::size_t begin, std::size_t end) {
        qsizetype extra = 0;
        for (std::size_t i = begin; i < end; ++i) {
            extra += letters_[i] == 'c' ? 1 : letters_[i] == 'e' ? -1 : 0;
        }
        return extra;
    };
    if (to - from <= letters_.size() / 2) {
        return inRange(from, to);
    }
    const auto total = static_cast<qsizetype>(counts_[kCrLf]) - static_cast<qsizetype>(counts_[kPart]);
    return total - inRange(0, from) - inRange(to, letters_.size());
}

QString EditorBreakKeeper::builtText() const {
    // Every break one unit long (line feeds, mostly): the raw text with each separator written
    // over in place, one pass, instead of two million appends.
    if (counts_[kCrLf] == 0 && counts_[kPart] == 0) {
        QString out = raw_;
        QChar* unit = out.data();
        QChar* const end = unit + out.size();
        std::size_t next = 0;
        for (; unit != end && next < letters_.size(); ++unit) {
            if (*unit == kEditorBlockSeparator) {
                *unit = breakOfLetter(letters_[next++]).front();
            }
        }
        return out;
    }
    return withBreaks(-1, {});
}

QString EditorBreakKeeper::withBreaks(qsizetype insertAt, const QString& inserted) const {
    QString out;
    out.reserve(raw_.size() + extraUnits(0, letters_.size()) + inserted.size());
    const QStringView raw(raw_);
    if (insertAt >= 0 && insertAt < raw.size()) {
        const QStringView before = raw.left(insertAt);
        appendWithBreaks(out, before, letters_, 0);
        out += inserted;
        appendWithBreaks(out, raw.mid(insertAt), letters_,
                         static_cast<std::size_t>(blockSeparatorsIn(before)));
    } else {
        appendWithBreaks(out, raw, letters_, 0);
        if (insertAt >= raw.size()) {
            out += inserted;
        }
    }
    return out;
}

qsizetype EditorBreakKeeper::textPosition(qsizetype editorPosition) const {
    qsizetype extra = 0;
    std::size_t next = 0;
    const qsizetype end = std::min(editorPosition, raw_.size());
    for (qsizetype i = 0; i < end; ++i) {
        if (raw_[i] == kEditorBlockSeparator && next < letters_.size()) {
            extra += breakOfLetter(letters_[next++]).size() - 1;
        }
    }
    return editorPosition + extra;
}

qsizetype EditorBreakKeeper::editorPosition(qsizetype textPosition) const {
    qsizetype text = 0;
    std::size_t next = 0;
    for (qsizetype i = 0; i < raw_.size(); ++i) {
        qsizetype width = 1;
        if (raw_[i] == kEditorBlockSeparator && next < letters_.size()) {
            width = breakOfLetter(letters_[next++]).size();
        }
        if (text + width > textPosition) {
            return i;
        }
        text += width;
    }
    return raw_.size();
}

void EditorBreakKeeper::rememberBreaks() {
    if (counts_[kLineFeed] == letters_.size()) {
        return;
    }
    RememberedBreaks state{hashOfRaw(raw_), raw_.size(), letters_};
    std::erase_if(history_, [this, &state](const RememberedBreaks& each) {
        const bool same = each.hash == state.hash && each.length == state.length;
        if (same) {
            historyBytes_ -= each.letters.size();
        }
        return same;
    });
    historyBytes_ += state.letters.size();
    history_.push_back(std::move(state));
    while (history_.size() > 1 && (history_.size() > kRememberedStates || historyBytes_ > kRememberedBytes)) {
        historyBytes_ -= history_.front().letters.size();
        history_.erase(history_.begin());
    }
}

bool EditorBreakKeeper::recallBreaks(const QString& raw) {
    if (history_.empty()) {
        return false;
    }
    const std::size_t hash = hashOfRaw(raw);
    std::optional<qsizetype> separators;
    for (auto each = history_.rbegin(); each != history_.rend(); ++each) {
        if (each->hash != hash || each->length != raw.size()) {
            continue;
        }
        if (!separators) {
            separators = blockSeparatorsIn(raw);
        }
        if (static_cast<qsizetype>(each->letters.size()) == *separators) {
            letters_ = each->letters;
            return true;
        }
    }
    return false;
}

bool EditorBreakKeeper::patchEdit(const QString& raw, EditorBreakLetters inserted) {
    const qsizetype shorter = std::min(raw.size(), raw_.size());
    qsizetype prefix = 0;
    std::size_t first = 0;
    if (editStart_ && editStartBlock_ && *editStart_ >= 0 && *editStart_ <= shorter && *editStartBlock_ >= 0) {
        // The document says where its edit began: nothing before it changed.
        prefix = *editStart_;
        first = static_cast<std::size_t>(*editStartBlock_);
    } else {
        prefix = commonPrefix(raw, raw_);
        if (editStart_) {
            prefix = std::min<qsizetype>(prefix, std::max(0, *editStart_));
        }
        first = static_cast<std::size_t>(blockSeparatorsIn(QStringView(raw_).left(prefix)));
    }
    const qsizetype suffix = commonSuffix(raw, raw_, shorter - prefix);
    const QStringView added = QStringView(raw).mid(prefix, raw.size() - suffix - prefix);
    const auto removedCount = static_cast<std::size_t>(
        blockSeparatorsIn(QStringView(raw_).mid(prefix, raw_.size() - suffix - prefix)));
    const auto addedCount = static_cast<std::size_t>(blockSeparatorsIn(added));
    if (first + removedCount > letters_.size()) {
        return false;
    }
    const qsizetype textPrefix = prefix + extraUnits(0, first);
    const qsizetype textSuffix = suffix + extraUnits(first + removedCount, letters_.size());
    const QString& before = text_;
    if (textPrefix + textSuffix > before.size()) {
        return false;
    }
    // The edited stretch starts where the insertion did, so its breaks come first in it.
    inserted.resize(addedCount, 'n');
    for (std::size_t i = first; i < first + removedCount; ++i) {
        --counts_[static_cast<std::size_t>(kindOf(letters_[i]))];
    }
    for (const char letter : inserted) {
        ++counts_[static_cast<std::size_t>(kindOf(letter))];
    }
    letters_.replace(first, removedCount, inserted);
    raw_ = raw;
    if (counts_[kCr] > 0) {
        // Only the breaks around the edit can have come together: from the separator before it.
        const bool changed =
            first > 0 ? keepBreaksApart(first - 1, raw_.lastIndexOf(kEditorBlockSeparator, std::max<qsizetype>(0, prefix - 1)),
                                        first + addedCount + 1)
                      : keepBreaksApart(0, raw_.indexOf(kEditorBlockSeparator), addedCount + 1);
        if (changed) {
            recount();
            text_ = builtText();
            return true;
        }
    }
    QString text;
    text.reserve(textPrefix + added.size() + static_cast<qsizetype>(addedCount) + textSuffix);
    text += QStringView(before).left(textPrefix);
    appendWithBreaks(text, added, letters_, first);
    text += QStringView(before).right(textSuffix);
    text_ = std::move(text);
    return true;
}

void EditorBreakKeeper::documentChanged(const QString& raw) {
    const bool inserting = inserted_.has_value();
    EditorBreakLetters inserted = inserting ? std::move(*inserted_) : EditorBreakLetters{};
    inserted_.reset();
    bool whole = true;
    if (incoming_) {
        letters_ = std::move(*incoming_);
        incoming_.reset();
    } else if (!inserting && recallBreaks(raw)) {
        // A state the editor had before (undo, redo, or an edit taken back): its own breaks.
    } else {
        // The edited stretch, by the edit's start and the common suffix; breaks inside it are
        // replaced by those typed, which are line feeds.
        whole = !patchEdit(raw, std::move(inserted));
        if (whole) {
            letters_.clear();
        }
    }
    editStart_.reset();
    editStartBlock_.reset();
    if (whole) {
        raw_ = raw;
        // Guard against any drift: one break per block boundary.
        letters_.resize(static_cast<std::size_t>(blockSeparatorsIn(raw_)), 'n');
        keepBreaksApart();
        recount();
        text_ = builtText();
    }
    rememberBreaks();
}

// A line feed right after a lone carriage return would read back as one CR LF break, and the
// owner would see one line fewer than the editor shows. That happens when an edit empties the
// line between them or puts a new line there; such a line feed becomes CR LF. Looks at the breaks
// from `index` (the separator at raw position `at`) to before `end`.
bool EditorBreakKeeper::keepBreaksApart(std::size_t index, qsizetype at, std::size_t end) {
    end = std::min(end, letters_.size());
    bool changed = false;
    qsizetype previousSeparator = -2;
    for (; at >= 0 && index < end; at = raw_.indexOf(kEditorBlockSeparator, at + 1)) {
        if (previousSeparator == at - 1 && letters_[index - 1] == 'r' && letters_[index] == 'n') {
            letters_[index] = 'c';
            changed = true;
        }
        previousSeparator = at;
        ++index;
    }
    return changed;
}

bool EditorBreakKeeper::keepBreaksApart() {
    if (std::find(letters_.begin(), letters_.end(), 'r') == letters_.end()) {
        return false;
    }
    return keepBreaksApart(0, raw_.indexOf(kEditorBlockSeparator), letters_.size());
}

}  // namespace brimvale
