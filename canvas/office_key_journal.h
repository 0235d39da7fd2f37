#pragma once

#include <QString>
#include <Qt>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>

namespace brimvale {

// The keys the application handed a Word page since its last draft landed, kept beside that draft
// ("<id>.draft-keys" in the drafts' folder), so a kill while the page is still behind the keyboard
// loses none of them: the window takes each key from the window system before the web engine
// hands it to the page's process, which on a loaded machine may take seconds to get to it.
//
// The page counts the keys it was given as the application does (every key press from the moment
// it says so, "office.keys"), and each draft says how many it holds ("keys"). A draft landing
// writes the journal anew with the keys beyond it; a key later is appended at once (a write, no
// sync: a kill of the process leaves it, a power cut may not, as the draft itself outlives both).
// At the next start, a restored draft gets the keys beyond it that can be typed again: text,
// Return, Backspace, Delete, Left and Right, up to the first key or click that cannot (a shortcut,
// a click, an input method), which ends what is replayed. Bounded: past kMostKeys keys beyond a
// draft the journal ends there until the next draft lands.
class OfficeKeyJournal {
public:
    // What a key press does when it is typed again.
    struct Key {
        enum class Kind { none, text, named, stop } kind = Kind::none;
        std::string value;  // the text, or the key's name as the page's key events name it
    };
    static constexpr std::size_t kMostKeys = 4096;

    explicit OfficeKeyJournal(QString folder = {});
    ~OfficeKeyJournal();
    OfficeKeyJournal(const OfficeKeyJournal&) = delete;
    OfficeKeyJournal& operator=(const OfficeKeyJournal&) = delete;

    // The drafts' folder moved.
    void setFolder(const QString& folder);
    // The page counts from now: its first key is 1. Until it says so (a page loading) keys are not
    // counted, and nothing typed before is replayed after a later draft.
    void begin();
    // The page is gone or loading again: nothing is counted until the next begin.
    void end();
    // A key press handed to the page.
    void key(const Key& key);
    // Something the journal cannot replay reached the page (a click, an input method's text).
    void stop();
    // The draft `id` landed holding the page's first `held` keys (none known: nothing is replayed
    // after it).
    void landed(const QString& id, std::optional<std::uint64_t> held);
    // The draft `id` went.
    void forget(const QString& id);
    // The draft `id` went with a save whose file holds the page's first `held` keys. Keys typed
    // beyond them reach no draft until the page's next one lands: the first of them that changes
    // text calls `keep`, which writes in `id` a draft of no edits over the saved file (true once
    // on disk), and the journal then stands beside it as beside any draft, so a kill before the
    // page drafts them leaves them to be typed again. A key or click that ends a replay before
    // it, another draft landing, the page leaving the document (leftSaved) or starting again end
    // the wait.
    void savedOver(const QString& id, std::uint64_t held, std::function<bool()> keep);
    void leftSaved();
    // The keys to type again after draft `id` as read, which says it holds `held` keys: those the
    // journal kept beyond exactly that landing, in their order, up to the first that ends it.
    nlohmann::json replay(const QString& id, std::optional<std::uint64_t> held) const;

    static QString fileName(const QString& id);
    // A key press as the window hands it to the page (Qt's key, modifiers and text).
    static Key fromKeyPress(int key, Qt::KeyboardModifiers modifiers, const QString& text);

private:
    struct Entry {
        std::uint64_t number;
        Key key;
    };
    void append(const Entry& entry);
    void closeFile();
    // A key or stop beyond the save waited on: keeps its draft, ends the wait, or neither.
    void afterTheSave(const Entry& entry);

    QString folder_;
    bool counting_ = false;
    std::uint64_t count_ = 0;
    // The draft the keys go after, once one landed in this page's life.
    QString id_;
    int fd_ = -1;
    // Keys since the last draft landed: those it did not hold are written with the next one.
    std::deque<Entry> since_;
    bool full_ = false;
    struct AfterSave {
        QString id;
        std::uint64_t held = 0;
        std::function<bool()> keep;
    };
    std::optional<AfterSave> afterSave_;
};

}  // namespace brimvale
