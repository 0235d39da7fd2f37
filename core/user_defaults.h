#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

class QSettings;

namespace brimvale {

// Small settings kept in an INI file through QSettings: <config folder>/Brimvale.conf for the
// standard instance (see core/data_folder.h).
//
// Keys are stored exactly as callers spell them: dots, spaces and any character round-trip, and
// "/" is escaped so that QSettings does not take it for a group (which would also fold "a//b" and
// "/a"). Keys are case-sensitive.
//
// INI keeps no types, so each getter parses what it finds and returns the default when the key is
// absent or its value does not read as the asked type ("abc" as an integer): booleans are "true"
// or "false", integers and doubles their decimal text, byte arrays keep their bytes.
//
// Every change is written to the file at once. Thread-safe: each instance guards its QSettings
// with a mutex; two instances (or processes) on one file see each other's writes after their
// next change or on reload().
//
// A file that cannot be read whole (cut short by a crash, filled with garbage) is checked before
// QSettings sees it (SettingsFileCheck): it is set aside as "<name>.corrupt-<UUID>.<suffix>", the
// lines that can be read are written back as the new file, and takeSetAsideCopy() names the copy for
// the window to say so once. Values of the lines left out are back to their defaults. When the
// copy cannot be made, nothing is written to the file at all.
class UserDefaults {
public:
    // The instance on <config folder>/Brimvale.conf. It follows the environment: when the config
    // folder moves (a test's TemporaryHome), the next call uses the file in the new place.
    static UserDefaults& standard();

    // An instance on an explicit INI file, for tests and tools.
    explicit UserDefaults(const QString& iniPath);
    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    QString fileName() const;

    bool contains(const QString& key) const;
    // Every key that holds a value, spelled as it was set, in no particular order.
    QStringList allKeys() const;
    bool boolValue(const QString& key, bool defaultValue = false) const;
    std::int64_t integerValue(const QString& key, std::int64_t defaultValue = 0) const;
    double doubleValue(const QString& key, double defaultValue = 0) const;
    QString stringValue(const QString& key, const QString& defaultValue = {}) const;
    QStringList stringListValue(const QString& key, const QStringList& defaultValue = {}) const;
    QByteArray dataValue(const QString& key, const QByteArray& defaultValue = {}) const;

    // One name per type, so that a literal never lands in the wrong overload ("x" as a bool).
    void setBool(const QString& key, bool value);
    void setInteger(const QString& key, std::int64_t value);
    void setDouble(const QString& key, double value);
    void setString(const QString& key, const QString& value);
    void setStringList(const QString& key, const QStringList& value);
    void setData(const QString& key, const QByteArray& value);
    void remove(const QString& key);

    // Reads the file again, picking up what another process wrote.
    void reload();

    // Where the file was set aside when this instance opened it because it could not be read
    // whole; none when it read cleanly or when this was asked before, so the window says it once.
    std::optional<QString> takeSetAsideCopy();

    // Changes whose write failed (a full disk) are kept in memory, read back as set, and written
    // again by writeUnwritten(), the next change or reload(); a new file (the config folder
    // moved) starts with none.
    bool hasUnwrittenChanges() const;
    // True once nothing is left unwritten.
    bool writeUnwritten();
    // Told, on the thread of the change and outside the instance's lock, each time an instance
    // comes to hold unwritten changes (true) or to hold none (false), its destruction included.
    // Set once, at the start, before any other thread uses the settings.
    using UnwrittenWatcher = std::function<void(UserDefaults&, bool unwritten)>;
    static void watchUnwritten(UnwrittenWatcher watcher);

private:
    struct Standard {};
    explicit UserDefaults(Standard);

    // With mutex_ held: the QSettings on the current file.
    QSettings& settings() const;
    std::optional<QVariant> stored(const QString& key) const;
    void store(const QString& key, const QVariant& value);
    // With mutex_ held: writes `file`; a failure keeps `unwritten_` and drops the QSettings, whose
    // error stays once met, so that the next write starts fresh. Whether anything is left.
    bool syncHeld(QSettings& file) const;
    // Without the lock: tells the watcher when the unwritten state went from `before`.
    void tellUnwritten(bool before);

    // With mutex_ held, before QSettings reads the file: sets a damaged file aside.
    void checkFile() const;

    const bool followsEnvironment_;
    mutable std::mutex mutex_;
    mutable QString path_;
    mutable std::unique_ptr<QSettings> settings_;
    mutable std::optional<QString> setAside_;
    // A damaged file that could not be set aside is never written over.
    mutable bool readOnly_ = false;
    // Stored keys whose change is not on disk yet: the value, or none for a removal.
    mutable std::map<QString, std::optional<QVariant>> unwritten_;
};

}  // namespace brimvale
