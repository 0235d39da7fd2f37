#pragma once

#include <QString>
#include <QStringList>

#include <mutex>
#include <set>

namespace brimvale {

// The hidden working names (".brimvale-save-…", ".brimvale-rename-…") that some operation of
// this process may still use. Leftover recovery leaves these alone however old they are. One per
// process; the lock is held only around one lookup or change.
class NoteTransientNames {
public:
    static NoteTransientNames& shared();

    void add(const QString& name);
    void remove(const QStringList& names);
    bool contains(const QString& name);

private:
    std::mutex lock_;
    std::set<QString> names_;
};

}  // namespace brimvale
