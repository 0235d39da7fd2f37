#include "core/user_defaults.h"

#include "core/atomic_file.h"
#include "core/data_folder.h"
#include "core/file_error.h"
#include "core/logging.h"
#include "core/settings_file_check.h"

#include <QFileInfo>
#include <QSettings>

#include <utility>

namespace brimvale {
namespace {

// Far beyond any settings this application writes; a larger file is damage.
constexpr qint64 kMaxSettingsBytes = 16 * 1024 * 1024;

QString standardPath() {
    return configFolder() + QStringLiteral("/Brimvale.conf");
}

// QSettings reads "/" as a group separator; escaping it (and "%", so that escaped and literal
// forms never meet) keeps every key distinct and intact.
QString storedKey(const QString& key) {
    QString result;
    result.reserve(key.size());
    for (const QChar c : key) {
        if (c == QLatin1Char('%')) {
            result += QStringLiteral("%25");
        } else if (c == QLatin1Char('/')) {
            result += QStringLiteral("%2F");
        } else {
            result += c;
        }
    }
    return result;
}

// The key storedKey() was given. Every "%" of a stored key starts one of its two escapes.
QString keyFromStored(const QString& stored) {
    QString key;
    key.reserve(stored.size());
    for (qsizetype i = 0; i < stored.size(); ++i) {
        const QStringView escape = QStringView(stored).mid(i, 3);
        if (escape == QLatin1String("%25")) {
            key += QLatin1Char('%');
            i += 2;
        } else if (escape == QLatin1String("%2F")) {
            key += QLatin1Char('/');
            i += 2;
        } else {
            key += stored[i];
        }
    }
    return key;
}

// The text of a single value. Values written in this process are still typed in QSettings' cache
// while values read from the file are text, so both are taken through their text. A one-element
// list reads back from the file as a plain string and is treated as one here too.
std::optional<QString> scalarText(const QVariant& value) {
    if (value.typeId() == QMetaType::QStringList) {
        const QStringList list = value.toStringList();
        return list.size() == 1 ? std::optional(list.front()) : std::nullopt;
    }
    if (!value.isValid() || value.typeId() == QMetaType::QByteArray) {
        return std::nullopt;
    }
    return value.toString();
}

UserDefaults::UnwrittenWatcher& unwrittenWatcher() {
    static UserDefaults::UnwrittenWatcher watcher;
    return watcher;
}

}  // namespace

UserDefaults& UserDefaults::standard() {
    static UserDefaults instance{Standard{}};
    return instance;
}

UserDefaults::UserDefaults(const QString& iniPath) : followsEnvironment_(false), path_(iniPath) {}

UserDefaults::UserDefaults(Standard) : followsEnvironment_(true) {}

UserDefaults::~UserDefaults() {
    if (!unwritten_.empty() && unwrittenWatcher()) {
        unwrittenWatcher()(*this, false);
    }
}

void UserDefaults::watchUnwritten(UnwrittenWatcher watcher) {
    unwrittenWatcher() = std::move(watcher);
}

bool UserDefaults::hasUnwrittenChanges() const {
    const std::scoped_lock lock(mutex_);
    return !unwritten_.empty();
}

bool UserDefaults::writeUnwritten() {
    bool before = false;
    bool left = false;
    {
        const std::scoped_lock lock(mutex_);
        before = !unwritten_.empty();
        if (!before) {
            return true;
        }
        left = syncHeld(settings());
    }
    tellUnwritten(before);
    return !left;
}

bool UserDefaults::syncHeld(QSettings& file) const {
    file.sync();
    // A format error is of reading, said when the file was opened; only a failed write keeps.
    if (file.status() != QSettings::AccessError) {
        unwritten_.clear();
        return false;
    }
    qCWarning(lcCore) << "Could not save settings to" << path_ << "- kept in memory";
    settings_.reset();
    return !unwritten_.empty();
}

void UserDefaults::tellUnwritten(bool before) {
    const bool now = hasUnwrittenChanges();
    if (now != before && unwrittenWatcher()) {
        unwrittenWatcher()(*this, now);
    }
}

QSettings& UserDefaults::settings() const {
    if (followsEnvironment_) {
        if (QString path = standardPath(); path != path_) {
            path_ = std::move(path);
            settings_.reset();
            unwritten_.clear();
        }
    }
    if (!settings_) {
        try {
            ensureFolder(QFileInfo(path_).absolutePath(), kPrivateFolderMode);
        } catch (const FileError& error) {
            qCWarning(lcCore) << "Settings will not be saved:" << error.message();
        }
        checkFile();
        settings_ = std::make_unique<QSettings>(path_, QSettings::IniFormat);
        // With no thread, the sync QSettings would post to itself after each change is dropped:
        // it could run unguarded on another thread, and every change is synced here anyway.
        settings_->moveToThread(nullptr);
        // Changes a failed write left are read back as set, and go with the next write.
        for (const auto& [name, value] : unwritten_) {
            if (value) {
                settings_->setValue(name, *value);
            } else {
                settings_->remove(name);
            }
        }
    }
    return *settings_;
}

void UserDefaults::checkFile() const {
    setAside_.reset();
    readOnly_ = false;
    QByteArray readable;
    try {
        const std::optional<QByteArray> bytes = readFile(path_, kMaxSettingsBytes);
        if (!bytes) {
            return;
        }
        SettingsFileCheck check = SettingsFileCheck::of(*bytes);
        if (!check.damaged) {
            return;
        }
        readable = std::move(check.readable);
    } catch (const FileError& error) {
        // Unreadable as a whole (far too large, an I/O error): it may still hold what the user
        // chose, so it is moved aside rather than written over, and nothing of it is kept.
        qCWarning(lcCore).noquote() << error.message();
    }
    try {
        setAside_ = setAsideDamaged(path_);
        AtomicFile::write(path_, readable, AtomicFile::kOwnerOnly);
        qCWarning(lcCore).noquote() << "Settings that could not be read whole were set aside as"
                                    << *setAside_;
    } catch (const FileError& error) {
        qCWarning(lcCore).noquote() << error.message() << "- settings are not saved this time";
        readOnly_ = !setAside_.has_value();
    }
}

std::optional<QString> UserDefaults::takeSetAsideCopy() {
    const std::scoped_lock lock(mutex_);
    settings();
    return std::exchange(setAside_, std::nullopt);
}

std::optional<QVariant> UserDefaults::stored(const QString& key) const {
    const std::scoped_lock lock(mutex_);
    QSettings& file = settings();
    const QString name = storedKey(key);
    if (!file.contains(name)) {
        return std::nullopt;
    }
    return file.value(name);
}

void UserDefaults::store(const QString& key, const QVariant& value) {
    bool before = false;
    {
        const std::scoped_lock lock(mutex_);
        QSettings& file = settings();
        if (readOnly_) {
            qCWarning(lcCore) << "Not saved, the damaged settings file could not be set aside:" << key;
            return;
        }
        before = !unwritten_.empty();
        file.setValue(storedKey(key), value);
        unwritten_[storedKey(key)] = value;
        syncHeld(file);
    }
    tellUnwritten(before);
}

QString UserDefaults::fileName() const {
    const std::scoped_lock lock(mutex_);
    return settings().fileName();
}

bool UserDefaults::contains(const QString& key) const {
    return stored(key).has_value();
}

QStringList UserDefaults::allKeys() const {
    const std::scoped_lock lock(mutex_);
    QStringList keys = settings().allKeys();
    for (QString& key : keys) {
        key = keyFromStored(key);
    }
    return keys;
}

bool UserDefaults::boolValue(const QString& key, bool defaultValue) const {
    const auto value = stored(key);
    const auto text = value ? scalarText(*value) : std::nullopt;
    if (text == QLatin1String("true")) {
        return true;
    }
    if (text == QLatin1String("false")) {
        return false;
    }
    return defaultValue;
}

std::int64_t UserDefaults::integerValue(const QString& key, std::int64_t defaultValue) const {
    const auto value = stored(key);
    const auto text = value ? scalarText(*value) : std::nullopt;
    bool ok = false;
    const std::int64_t number = text ? text->toLongLong(&ok) : 0;
    return ok ? number : defaultValue;
}

double UserDefaults::doubleValue(const QString& key, double defaultValue) const {
    const auto value = stored(key);
    const auto text = value ? scalarText(*value) : std::nullopt;
    bool ok = false;
    const double number = text ? text->toDouble(&ok) : 0;
    return ok ? number : defaultValue;
}

QString UserDefaults::stringValue(const QString& key, const QString& defaultValue) const {
    const auto value = stored(key);
    const auto text = value ? scalarText(*value) : std::nullopt;
    return text.value_or(defaultValue);
}

QStringList UserDefaults::stringListValue(const QString& key, const QStringList& defaultValue) const {
    const auto value = stored(key);
    if (!value) {
        return defaultValue;
    }
    // QSettings writes an empty list as "@Invalid()", which reads back as an invalid value.
    if (!value->isValid()) {
        return {};
    }
    if (value->typeId() == QMetaType::QStringList) {
        return value->toStringList();
    }
    if (const auto text = scalarText(*value)) {
        return {*text};
    }
    return defaultValue;
}

QByteArray UserDefaults::dataValue(const QString& key, const QByteArray& defaultValue) const {
    const auto value = stored(key);
    if (!value || value->typeId() != QMetaType::QByteArray) {
        return defaultValue;
    }
    return value->toByteArray();
}

void UserDefaults::setBool(const QString& key, bool value) {
    store(key, value);
}

void UserDefaults::setInteger(const QString& key, std::int64_t value) {
    store(key, QVariant::fromValue(static_cast<qint64>(value)));
}

void UserDefaults::setDouble(const QString& key, double value) {
    store(key, value);
}

void UserDefaults::setString(const QString& key, const QString& value) {
    store(key, value);
}

void UserDefaults::setStringList(const QString& key, const QStringList& value) {
    store(key, value);
}

void UserDefaults::setData(const QString& key, const QByteArray& value) {
    store(key, value);
}

void UserDefaults::remove(const QString& key) {
    // QSettings::remove("") would clear the whole file; no value is stored under "" anyway.
    if (key.isEmpty()) {
        return;
    }
    bool before = false;
    {
        const std::scoped_lock lock(mutex_);
        QSettings& file = settings();
        if (readOnly_) {
            return;
        }
        before = !unwritten_.empty();
        file.remove(storedKey(key));
        unwritten_[storedKey(key)] = std::nullopt;
        syncHeld(file);
    }
    tellUnwritten(before);
}

void UserDefaults::reload() {
    bool before = false;
    {
        const std::scoped_lock lock(mutex_);
        before = !unwritten_.empty();
        syncHeld(settings());
    }
    tellUnwritten(before);
}

}  // namespace brimvale
