#include "canvas/office_key_journal.h"

#include "canvas/canvas_message_fields.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <unistd.h>

namespace brimvale {

namespace {

using nlohmann::json;

constexpr const char* kFormat = "brimvale.officeKeys";
const QString kSuffix = QStringLiteral(".draft-keys");
// Where a journal is written before it takes the place of the last one.
const QString kAside = QStringLiteral(".new");
// A journal read back is at most its keys and their lines, with room for long texts.
constexpr qint64 kMostJournalBytes = qint64{4} * 1024 * 1024;

bool printable(const QString& text) {
    if (text.isEmpty()) {
        return false;
    }
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format) {
            return false;
        }
    }
    return true;
}

}  // namespace

OfficeKeyJournal::OfficeKeyJournal(QString folder) : folder_(std::move(folder)) {}

OfficeKeyJournal::~OfficeKeyJournal() { closeFile(); }

QString OfficeKeyJournal::fileName(const QString& id) { return id + kSuffix; }

OfficeKeyJournal::Key OfficeKeyJournal::fromKeyPress(int key, Qt::KeyboardModifiers modifiers, const QString& text) {
    switch (key) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_Meta:
        case Qt::Key_Super_L:
        case Qt::Key_Super_R:
        case Qt::Key_Hyper_L:
        case Qt::Key_Hyper_R:
        case Qt::Key_CapsLock:
        case Qt::Key_NumLock:
            // Changes what the next keys write, which their own text already says.
            return {Key::Kind::none, {}};
        default:
            break;
    }
    const Qt::KeyboardModifiers commands = modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (commands == Qt::ControlModifier && key == Qt::Key_S) {
        return {Key::Kind::none, {}};  // a save changes no text
    }
    if (commands != Qt::NoModifier) {
        return {Key::Kind::stop, {}};
    }
    const bool shifted = modifiers.testFlag(Qt::ShiftModifier);
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return shifted ? Key{Key::Kind::stop, {}} : Key{Key::Kind::named, "Enter"};
        case Qt::Key_Backspace:
            return {Key::Kind::named, "Backspace"};
        case Qt::Key_Delete:
            return {Key::Kind::named, "Delete"};
        case Qt::Key_Left:
            return shifted ? Key{Key::Kind::stop, {}} : Key{Key::Kind::named, "ArrowLeft"};
        case Qt::Key_Right:
            return shifted ? Key{Key::Kind::stop, {}} : Key{Key::Kind::named, "ArrowRight"};
        default:
            break;
    }
    return printable(text) ? Key{Key::Kind::text, text.toStdString()} : Key{Key::Kind::stop, {}};
}

void OfficeKeyJournal::setFolder(const QString& folder) {
    if (folder == folder_) {
        return;
    }
    closeFile();
    folder_ = folder;
    id_.clear();
    afterSave_.reset();
}

void OfficeKeyJournal::begin() {
    closeFile();
    afterSave_.reset();
    counting_ = true;
    count_ = 0;
    id_.clear();
    since_.clear();
    // The journals of drafts that went (a kill between a draft's going and its journal's).
    if (folder_.isEmpty()) {
        return;
    }
    const QDir drafts(folder_);
    for (const QString& name : drafts.entryList({QStringLiteral("*") + kSuffix}, QDir::Files | QDir::Hidden)) {
        const QString owner = name.chopped(kSuffix.size());
        if (!QFile::exists(drafts.filePath(owner + QStringLiteral(".json")))) {
            ::unlink(QFile::encodeName(drafts.filePath(name)).constData());
        }
    }
}

void OfficeKeyJournal::end() {
    closeFile();
    afterSave_.reset();
    counting_ = false;
    id_.clear();
    since_.clear();
}

void OfficeKeyJournal::key(const Key& key) {
    if (!counting_) {
        return;
    }
    ++count_;
    // Past the bound the numbers run on without their keys: a replay ends at the gap.
    if (since_.size() >= kMostKeys) {
        return;
    }
    since_.push_back({count_, key});
    append(since_.back());
    afterTheSave(since_.back());
}

void OfficeKeyJournal::stop() {
    if (!counting_ || since_.size() >= kMostKeys) {
        return;
    }
    // After the key before it: it ends a replay from any draft that holds that key or fewer.
    since_.push_back({count_, {Key::Kind::stop, {}}});
    append(since_.back());
    afterTheSave(since_.back());
}

void OfficeKeyJournal::savedOver(const QString& id, std::uint64_t held, std::function<bool()> keep) {
    afterSave_.reset();
    if (folder_.isEmpty() || id.isEmpty() || !counting_) {
        return;
    }
    afterSave_ = AfterSave{id, held, std::move(keep)};
    // Keys handed to the page before it said the save was done may already be beyond it.
    const std::deque<Entry> before = since_;
    for (const Entry& entry : before) {
        if (!afterSave_) {
            return;
        }
        afterTheSave(entry);
    }
}

void OfficeKeyJournal::leftSaved() {
    afterSave_.reset();
}

void OfficeKeyJournal::afterTheSave(const Entry& entry) {
    if (!afterSave_) {
        return;
    }
    if (entry.key.kind == Key::Kind::stop) {
        // It ends a replay from the save: nothing after it is typed again.
        if (entry.number >= afterSave_->held) {
            afterSave_.reset();
        }
        return;
    }
    if (entry.number <= afterSave_->held) {
        return;
    }
    // Only a key that changes the text makes a draft worth offering; arrows before it are typed
    // again with it.
    const bool changesText = entry.key.kind == Key::Kind::text ||
                             (entry.key.kind == Key::Kind::named && entry.key.value != "ArrowLeft" &&
                              entry.key.value != "ArrowRight");
    if (!changesText) {
        return;
    }
    AfterSave waited = std::move(*afterSave_);
    afterSave_.reset();
    if (waited.keep && waited.keep()) {
        landed(waited.id, waited.held);
    }
}

namespace {

json lineOf(std::uint64_t number, const OfficeKeyJournal::Key& key) {
    using Kind = OfficeKeyJournal::Key::Kind;
    switch (key.kind) {
        case Kind::text:
            return {{"n", number}, {"text", key.value}};
        case Kind::named:
            return {{"n", number}, {"key", key.value}};
        case Kind::stop:
            return {{"after", number}, {"stop", true}};
        case Kind::none:
            break;
    }
    return {{"n", number}};
}

}  // namespace

void OfficeKeyJournal::append(const Entry& entry) {
    if (fd_ < 0) {
        return;
    }
    const std::string line = lineOf(entry.number, entry.key).dump() + '\n';
    // One write for the line: a kill leaves it whole or not at all in the file's pages.
    if (::write(fd_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
        closeFile();  // a full disk: the next draft's landing writes the journal anew
    }
}

void OfficeKeyJournal::closeFile() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

void OfficeKeyJournal::landed(const QString& id, std::optional<std::uint64_t> held) {
    if (folder_.isEmpty() || id.isEmpty()) {
        return;
    }
    closeFile();
    afterSave_.reset();
    id_ = id;
    const QString path = QDir(folder_).filePath(fileName(id));
    // A draft that does not say what it holds: nothing can be typed again after it.
    if (!held) {
        since_.clear();
        ::unlink(QFile::encodeName(path).constData());
        return;
    }
    // What the draft holds goes from the journal.
    std::erase_if(since_, [&](const Entry& entry) {
        return entry.key.kind == Key::Kind::stop ? entry.number < *held : entry.number <= *held;
    });
    std::string text =
        json{{"format", kFormat}, {"draft", id.toStdString()}, {"held", held ? json(*held) : json(nullptr)}}.dump() +
        '\n';
    for (const Entry& entry : since_) {
        text += lineOf(entry.number, entry.key).dump() + '\n';
    }
    // Written aside and put in place in one step, so a kill leaves this journal or the last one.
    // It is not synced: it outlives the process, not the machine (the draft itself is synced),
    // and a landing comes with every pause in typing, on the main thread.
    const QByteArray aside = QFile::encodeName(path + kAside);
    const int fd = ::open(aside.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) {
        return;  // the draft landed and holds its keys; only those beyond it have no journal now
    }
    if (::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()) ||
        ::rename(aside.constData(), QFile::encodeName(path).constData()) != 0) {
        ::close(fd);
        ::unlink(aside.constData());
        return;
    }
    // The open file is the journal now: the next keys are appended to it.
    fd_ = fd;
}

void OfficeKeyJournal::forget(const QString& id) {
    if (id.isEmpty() || folder_.isEmpty()) {
        return;
    }
    if (id == id_) {
        closeFile();
        id_.clear();
    }
    if (afterSave_ && afterSave_->id == id) {
        afterSave_.reset();
    }
    const QString path = QDir(folder_).filePath(fileName(id));
    ::unlink(QFile::encodeName(path).constData());
    ::unlink(QFile::encodeName(path + kAside).constData());
}

json OfficeKeyJournal::replay(const QString& id, std::optional<std::uint64_t> held) const {
    json keys = json::array();
    if (folder_.isEmpty() || id.isEmpty() || !held) {
        return keys;
    }
    QFile file(QDir(folder_).filePath(fileName(id)));
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMostJournalBytes) {
        return keys;
    }
    const QList<QByteArray> lines = file.readAll().split('\n');
    const json header = json::parse(lines.value(0).toStdString(), nullptr, false);
    // Only the journal of that very landing: a draft written since without one, or over another
    // count, holds other keys. Each value's kind is checked first: a damaged line may hold a
    // number where text belongs.
    if (!header.is_object() || canvas_message_fields::optionalString(header, "format") != QLatin1String(kFormat) ||
        canvas_message_fields::optionalString(header, "draft") != id || !header.contains("held") ||
        !header["held"].is_number_unsigned() || header["held"].get<std::uint64_t>() != *held) {
        return keys;
    }
    std::uint64_t next = *held + 1;
    for (qsizetype at = 1; at < lines.size() && keys.size() < kMostKeys; ++at) {
        // A line the kill cut short, or damaged: nothing after it is known.
        const json line = json::parse(lines.at(at).toStdString(), nullptr, false);
        if (!line.is_object()) {
            break;
        }
        if (line.contains("stop")) {
            const auto after = line.find("after");
            if (after == line.end() || !after->is_number_unsigned() || after->get<std::uint64_t>() >= *held) {
                break;
            }
            continue;
        }
        const auto number = line.find("n");
        if (number == line.end() || !number->is_number_unsigned() || number->get<std::uint64_t>() != next) {
            break;
        }
        ++next;
        if (const auto text = line.find("text"); text != line.end() && text->is_string()) {
            keys.push_back({{"text", *text}});
        } else if (const auto name = line.find("key"); name != line.end() && name->is_string()) {
            keys.push_back({{"key", *name}});
        }
    }
    return keys;
}

}  // namespace brimvale
