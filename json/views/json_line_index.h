#pragma once

#include <QString>
#include <QStringView>

#include <vector>

namespace brimvale {

// Where the lines of a text start, in UTF-16 offsets, strictly ascending and always beginning
// with 0. Breaks are the line feed, CR LF (counted once) and a lone carriage return. An edit
// rescans only the edited range and shifts the later entries, so typing in a large text never
// reads the whole text again.
class JSONLineIndex {
public:
    JSONLineIndex() = default;
    explicit JSONLineIndex(QStringView text) { rebuild(text); }

    // Every start of `text`; for a new text.
    void rebuild(QStringView text);
    // Starts found elsewhere (off the main thread) for the text about to be shown.
    void assign(std::vector<qsizetype> starts) {
        shared_ = nullptr;
        starts_ = starts.empty() ? std::vector<qsizetype>{0} : std::move(starts);
    }
    // Reads `starts` where they are, without a copy; the owner keeps them alive and unchanged
    // while this index uses them. The first edit takes a copy of its own.
    void share(const std::vector<qsizetype>* starts) {
        shared_ = starts != nullptr && !starts->empty() ? starts : nullptr;
        starts_ = shared_ != nullptr ? std::vector<qsizetype>{} : std::vector<qsizetype>{0};
    }
    // `text` is the text after an edit at `location` that left `length` new units where
    // `length - change` units were.
    void edited(QStringView text, qsizetype location, qsizetype length, qsizetype change);

    const std::vector<qsizetype>& starts() const { return shared_ != nullptr ? *shared_ : starts_; }
    qsizetype count() const { return static_cast<qsizetype>(starts().size()); }
    // The 1-based line holding `offset`.
    qsizetype lineOf(qsizetype offset) const;
    // The 0-based index of the line holding `offset`.
    qsizetype indexOf(qsizetype offset) const { return lineOf(offset) - 1; }
    // The end of line `index` without its break.
    qsizetype contentEnd(QStringView text, qsizetype index) const;

    // The line starts in [from, to) of `text`, reading from one unit before `from` so that a
    // break ending exactly there is found. `from` is at least 1.
    static std::vector<qsizetype> scan(QStringView text, qsizetype from, qsizetype to);

private:
    const std::vector<qsizetype>* shared_ = nullptr;
    std::vector<qsizetype> starts_{0};
};

}  // namespace brimvale
