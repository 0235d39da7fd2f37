#pragma once

#include <QByteArray>
#include <QString>

#include <nlohmann/json.hpp>

// How Qt's text types meet nlohmann::json. Include this (core/json.h and core/json_reader.h do)
// wherever a QString or QByteArray goes into or comes out of a JSON value.
//
// QString converts as UTF-8 text both ways: `nlohmann::json j = text;` and `j.get<QString>()`,
// which throws brimvale::json::JsonError ("The value must be a string.") for anything that is not a
// string. A QString holding a lone surrogate is written with "?" in its place, as QString does.
//
// QByteArray has no conversion on purpose: bytes travel either as base64 or as UTF-8 text, and the
// caller must say which (`ba.toBase64()`, `QString::fromUtf8(ba)`, json::read<QByteArray> for UTF-8).
// Without this, nlohmann would accept a QByteArray through its `const char*` conversion and cut it
// at the first zero byte.

namespace brimvale::json::detail {
[[noreturn]] void throwNotAString();
}  // namespace brimvale::json::detail

namespace nlohmann {

template <>
struct adl_serializer<QString> {
    template <typename BasicJson>
    static void to_json(BasicJson& value, const QString& text) {
        value = text.toStdString();
    }

    template <typename BasicJson>
    static void from_json(const BasicJson& value, QString& text) {
        if (!value.is_string()) {
            brimvale::json::detail::throwNotAString();
        }
        text = QString::fromStdString(value.template get_ref<const typename BasicJson::string_t&>());
    }
};

template <>
struct adl_serializer<QByteArray> {
    template <typename BasicJson>
    static void to_json(BasicJson& value, const QByteArray& bytes) = delete;
    template <typename BasicJson>
    static void from_json(const BasicJson& value, QByteArray& bytes) = delete;
};

}  // namespace nlohmann
