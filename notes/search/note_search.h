#pragma once

#include "notes/vault/local_note_vault.h"

#include <QString>

#include <vector>

namespace brimvale {

// Finds text in every note of the vault, letter case and Unicode normalisation ignored: notes are
// found by walking the folders from the vault's open root descriptor and read by descriptor,
// hidden items and links passed over. Runs on
// the host's reader queue; the vault's lease is checked between files, so a sign-out or a folder
// switch stops a long search at the next note.
class NoteSearch {
public:
    struct Hit {
        QString path;     // vault-relative
        int line = 0;     // 1-based
        QString snippet;  // the line around the match, at most about 160 characters
    };
    struct Result {
        std::vector<Hit> hits;
        bool truncated = false;  // more hits exist than the limit let through
    };

    static constexpr int kDefaultLimit = 500;

    // An empty query finds nothing. Notes that are not UTF-8 or vanish meanwhile are passed over.
    static Result search(const LocalNoteVault& vault, const QString& query, int limit = kDefaultLimit);
};

}  // namespace brimvale
