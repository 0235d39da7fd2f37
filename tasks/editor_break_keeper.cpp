#include "tasks/editor_break_keeper.h"

#include <QHash>

#include <algorithm>
#include <cstring>

namespace brimvale {
namespace {

constexpr QChar kEditorBlockSeparator(0x2029);
// Enough states for a long run of undo steps over pasted text; each costs a byte per line.
constexpr std::size_t kRememberedStates = 64;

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
            return QString(QChar(0x2029));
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

void EditorBreakKeeper::reset(const QString& raw, std::vector<QString> breaks) {
    editStart_.reset();
    incoming_.reset();
    raw_ = raw;
    breaks_ = std::move(breaks);
    breaks_.resize(static_cast<std::size_t>(blockSeparatorsIn(raw_)), QStringLiteral("\n"));
    // The history the remembered states served is gone with the undo history.
    history_.clear();
    rememberBreaks();
}

void EditorBreakKeeper::noteEditStart(int position) {
    editStart_ = editStart_ ? std::min(*editStart_, position) : position;
}

QString EditorBreakKeeper::withBreaks(qsizetype insertAt, const QString& inserted) const {
    // Every break one unit long (line feeds, mostly): the raw text with each separator written
    // over in place, one pass, instead of two million appends.
    const bool oneUnitEach =
        std::all_of(breaks_.begin(), breaks_.end(), [](const QString& each) { return each.size() == 1; });
    if (insertAt < 0 && oneUnitEach) {
        QString out = raw_;
        QChar* unit = out.data();
        QChar* const end = unit + out.size();
        std::size_t next = 0;
        for (; unit != end && next < breaks_.size(); ++unit) {
            if (*unit == kEditorBlockSeparator) {
                *unit = breaks_[next++].front();
            }
        }
        return out;
    }
    QString out;
    out.reserve(raw_.size() + static_cast<qsizetype>(breaks_.size()) + inserted.size());
    const QStringView raw(raw_);
    // From separator to separator, the stretches between them copied whole.
    const auto appendPlain = [&out, raw](qsizetype from, qsizetype to, std::size_t& next,
                                         const std::vector<QString>& breaks) {
        while (from < to) {
            qsizetype separator = raw.indexOf(kEditorBlockSeparator, from);
            if (separator < 0 || separator >= to) {
                out += raw.mid(from, to - from);
                return;
            }
            out += raw.mid(from, separator - from);
            out += next < breaks.size() ? breaks[next++] : QString(kEditorBlockSeparator);
            from = separator + 1;
        }
    };
    std::size_t next = 0;
    if (insertAt >= 0 && insertAt < raw.size()) {
        appendPlain(0, insertAt, next, breaks_);
        out += inserted;
        appendPlain(insertAt, raw.size(), next, breaks_);
    } else {
        appendPlain(0, raw.size(), next, breaks_);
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
        if (raw_[i] == kEditorBlockSeparator && next < breaks_.size()) {
            extra += breaks_[next++].size() - 1;
        }
    }
    return editorPosition + extra;
}

qsizetype EditorBreakKeeper::editorPosition(qsizetype textPosition) const {
    qsizetype text = 0;
    std::size_t next = 0;
    for (qsizetype i = 0; i < raw_.size(); ++i) {
        qsizetype width = 1;
        if (raw_[i] == kEditorBlockSeparator && next < breaks_.size()) {
            width = breaks_[next++].size();
        }
        if (text + width > textPosition) {
            return i;
        }
        text += width;
    }
    return raw_.size();
}

void EditorBreakKeeper::rememberBreaks() {
    const bool allLineFeeds =
        std::all_of(breaks_.begin(), breaks_.end(), [](const QString& each) { return each == u"\n"; });
    if (allLineFeeds) {
        return;
    }
    RememberedBreaks state{hashOfRaw(raw_), raw_.size(), QByteArray()};
    state.letters.reserve(static_cast<qsizetype>(breaks_.size()));
    for (const QString& each : breaks_) {
        state.letters += letterOfBreak(each);
    }
    std::erase_if(history_, [&state](const RememberedBreaks& each) {
        return each.hash == state.hash && each.length == state.length;
    });
    if (history_.size() >= kRememberedStates) {
        history_.erase(history_.begin());
    }
    history_.push_back(std::move(state));
}

bool EditorBreakKeeper::recallBreaks(const QString& raw) {
    const std::size_t hash = hashOfRaw(raw);
    const auto separators = blockSeparatorsIn(raw);
    for (auto each = history_.rbegin(); each != history_.rend(); ++each) {
        if (each->hash == hash && each->length == raw.size() && each->letters.size() == separators) {
            breaks_.clear();
            breaks_.reserve(static_cast<std::size_t>(separators));
            for (const char letter : each->letters) {
                breaks_.push_back(breakOfLetter(letter));
            }
            return true;
        }
    }
    return false;
}

void EditorBreakKeeper::documentChanged(const QString& raw) {
    const bool inserting = inserted_.has_value();
    std::vector<QString> inserted = inserting ? std::move(*inserted_) : std::vector<QString>{};
    inserted_.reset();
    if (incoming_) {
        breaks_ = std::move(*incoming_);
        incoming_.reset();
    } else if (!inserting && recallBreaks(raw)) {
        // A state the editor had before (undo, redo, or an edit taken back): its own breaks.
    } else {
        // Find the edited stretch by common prefix and suffix; breaks inside it are replaced by
        // those typed, which are line feeds.
        qsizetype prefix = commonPrefix(raw, raw_);
        const qsizetype shorter = std::min(raw.size(), raw_.size());
        if (editStart_) {
            prefix = std::min<qsizetype>(prefix, std::max(0, *editStart_));
        }
        qsizetype suffix = 0;
        while (suffix < shorter - prefix && raw[raw.size() - 1 - suffix] == raw_[raw_.size() - 1 - suffix]) {
            ++suffix;
        }
        const auto first = static_cast<std::size_t>(blockSeparatorsIn(QStringView(raw_).left(prefix)));
        const auto removed = static_cast<std::size_t>(
            blockSeparatorsIn(QStringView(raw_).mid(prefix, raw_.size() - suffix - prefix)));
        const auto added = static_cast<std::size_t>(
            blockSeparatorsIn(QStringView(raw).mid(prefix, raw.size() - suffix - prefix)));
        const auto begin = breaks_.begin() + static_cast<std::ptrdiff_t>(std::min(first, breaks_.size()));
        const auto end = begin + static_cast<std::ptrdiff_t>(
                                     std::min(removed, static_cast<std::size_t>(breaks_.end() - begin)));
        const auto at = breaks_.erase(begin, end);
        // The edited stretch starts where the insertion did, so its breaks come first in it.
        inserted.resize(added, QStringLiteral("\n"));
        breaks_.insert(at, inserted.begin(), inserted.end());
    }
    editStart_.reset();
    raw_ = raw;
    // Guard against any drift: one break per block boundary.
    breaks_.resize(static_cast<std::size_t>(blockSeparatorsIn(raw_)), QStringLiteral("\n"));
    keepBreaksApart();
    rememberBreaks();
}

// A line feed right after a lone carriage return would read back as one CR LF break, and the
// owner would see one line fewer than the editor shows. That happens when an edit empties the
// line between them or puts a new line there; such a line feed becomes CR LF.
void EditorBreakKeeper::keepBreaksApart() {
    if (std::none_of(breaks_.begin(), breaks_.end(), [](const QString& each) { return each == u"\r"; })) {
        return;
    }
    qsizetype previousSeparator = -2;
    std::size_t index = 0;
    for (qsizetype i = raw_.indexOf(kEditorBlockSeparator); i >= 0 && index < breaks_.size();
         i = raw_.indexOf(kEditorBlockSeparator, i + 1)) {
        if (index > 0 && previousSeparator == i - 1 && breaks_[index - 1] == u"\r" && breaks_[index] == u"\n") {
            breaks_[index] = QStringLiteral("\r\n");
        }
        previousSeparator = i;
        ++index;
    }
}

}  // namespace brimvale
