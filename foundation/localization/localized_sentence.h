#pragma once

#include <QString>
#include <QStringList>

#include <span>

namespace brimvale {

// Sentences kept as an English format with numbered places and the values that fill them (see
// core's sentence_format.h), said in the app language of the moment. Any thread.

// `format` looked up, its places filled with `values` as they are.
QString localizedSentence(const QString& format, const QStringList& values);

// `text` in the app language when it is one of `formats` filled (the values kept as they are),
// else `text` itself.
QString localizedSentence(const QString& text, std::span<const char* const> formats);

}  // namespace brimvale
