#pragma once

#include <QByteArray>

namespace brimvale {

// A settings file as QSettings writes it (INI, UTF-8, every line ended by a line feed), checked
// before QSettings reads it: QSettings takes a file cut short or filled with garbage without a
// word, keeps a value cut in half for good (a cut "@ByteArray(" comes back as text) and writes the
// little it understood over the file at its next change. `readable` holds the lines that can be
// taken as they are ("[group]" headers, comments and whole "key=value" lines); `damaged` tells
// whether anything was left out: a last line without its line feed, NUL bytes, bytes that are not
// UTF-8, a line that is neither a header nor a key, a value whose quotes or "@Type(…)" form is not
// closed.
struct SettingsFileCheck {
    QByteArray readable;
    bool damaged = false;

    static SettingsFileCheck of(const QByteArray& bytes);
};

}  // namespace brimvale
