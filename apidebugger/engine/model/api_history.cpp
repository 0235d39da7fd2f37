/*
 * Builds history entries that can be stored without large texts or literal secrets, and converts
 * them to and from JSON. makeHistoryEntry works on a copy of the request: it empties oversized
 * texts, then blanks secrets in the authentication fields, headers, query rows and address.
 * from_json sends what it reads through the same function, so a stored entry is cleaned again on
 * load before its own id, date and results are put back.
 */
#include "apidebugger/engine/model/api_history.h"

#include "apidebugger/engine/model/api_text.h"
#include "apidebugger/engine/prepare/query_text.h"
#include "apidebugger/engine/prepare/request_headers.h"
#include "apidebugger/engine/prepare/variable_resolver.h"
#include "core/json.h"
#include "core/json_dates.h"
#include "core/json_reader.h"

namespace brimvale {

namespace {

// A placeholder template such as {{pw}} names a variable and reveals no value, so it stays.
bool blanksAsSecret(const QString& value) {
    return !value.isEmpty() && !isPlaceholderTemplate(value);
}

// Measures UTF-8 bytes, not characters: 40,000 letters of two bytes each make 80,000 and are
// dropped, while exactly 65,536 bytes are kept. The flag is set but not cleared, so one call after
// another can share it.
void dropIfLarge(QString& text, bool& omitted) {
    if (text.toUtf8().size() > kApiHistoryTextLimit) {
        text.clear();
        omitted = true;
    }
}

// Query items whose names mark them as secrets lose their values, in the address as in the rows.
QString withSensitiveQueryValuesBlanked(const QString& url) {
    // With token=abc&page=2&key={{k}} as the query, the result has token=&page=2&key={{k}}: the
    // first value goes, the second name is not sensitive, the third value is a template.
    const ApiSplitURL split = splitURLText(url);
    if (!split.query) {
        return url;
    }
    QStringList items;
    for (const QString& piece : split.query->split(u'&')) {
        const ApiQueryItem item = splitQueryItem(piece);
        // Other pieces are put back exactly as they were, so a bare name gains no equals sign.
        const bool hasValue = piece.contains(u'=');
        if (hasValue && isSensitiveHeaderName(item.key, {}) && blanksAsSecret(item.value)) {
            items.push_back(item.key + u'=');
        } else {
            items.push_back(piece);
        }
    }
    QString result = split.base + u'?' + items.join(u'&');
    if (split.fragment) {
        result += u'#' + *split.fragment;
    }
    return result;
}

}  // namespace

QString apiDateText(const QDateTime& date) {
    // ISODate leaves out milliseconds, so a date with a fraction of a second does not read back
    // equal.
    return date.toUTC().toString(Qt::ISODate);
}

ApiHistoryEntry makeHistoryEntry(const ApiRequest& request, std::optional<int> statusCode, const QString& summary,
                                 bool succeeded, std::optional<double> duration, std::optional<qint64> bytes,
                                 const QDateTime& date) {
    ApiHistoryEntry entry;
    entry.date = date;
    ApiRequest copy = request;
    dropIfLarge(copy.body.raw, entry.omittedLargeFields);
    dropIfLarge(copy.graphQL.query, entry.omittedLargeFields);
    dropIfLarge(copy.graphQL.variables, entry.omittedLargeFields);
    dropIfLarge(copy.grpc.message, entry.omittedLargeFields);
    dropIfLarge(copy.webSocket.message, entry.omittedLargeFields);

    for (QString* secret : {&copy.auth.token, &copy.auth.password, &copy.auth.apiKeyValue}) {
        if (blanksAsSecret(*secret)) {
            secret->clear();
        }
    }
    QSet<QString> extraNames;
    // The header carrying an API key can have any name, so the configured one joins the sensitive
    // names, and just for this kind of authentication.
    if (copy.auth.kind == ApiAuthKind::apiKey) {
        extraNames.insert(apiTrimBlanks(copy.auth.apiKeyName).toLower());
    }
    for (ApiKeyValue& row : copy.headers) {
        if (isSensitiveHeaderName(row.key, extraNames) && blanksAsSecret(row.value)) {
            row.value.clear();
        }
    }
    for (ApiKeyValue& row : copy.params) {
        if (isSensitiveHeaderName(row.key, {}) && blanksAsSecret(row.value)) {
            row.value.clear();
        }
    }
    // The address may repeat the parameters of the rows, so blanking the rows alone would leave
    // the same secret here.
    copy.url = withSensitiveQueryValuesBlanked(copy.url);

    entry.request = std::move(copy);
    entry.statusCode = statusCode;
    entry.summary = summary;
    entry.succeeded = succeeded;
    entry.duration = duration;
    entry.bytes = bytes;
    return entry;
}

void to_json(nlohmann::json& json, const ApiHistoryEntry& entry) {
    json = nlohmann::json{{"id", apiUuidText(entry.id)},
                          {"date", apiDateText(entry.date)},
                          {"request", entry.request},
                          {"summary", entry.summary},
                          {"succeeded", entry.succeeded},
                          {"omittedLargeFields", entry.omittedLargeFields}};
    // Absent results get no member at all, which from_json reads back as no value.
    json::writeIfPresent(json, "statusCode", entry.statusCode);
    json::writeIfPresent(json, "duration", entry.duration);
    json::writeIfPresent(json, "bytes", entry.bytes);
}

void from_json(const nlohmann::json& json, ApiHistoryEntry& entry) {
    json::requireObject(json, "");
    const ApiRequest request = json::read<ApiRequest>(json::requiredMember(json, "request"), "request");
    const QString summary = json::optional<QString>(json, "summary").value_or(QString());
    const bool succeeded = json::optional<bool>(json, "succeeded").value_or(false);
    // The results are passed as absent and set below. An entry without an id keeps the new one
    // made here, and one without a date gets the current time.
    entry = makeHistoryEntry(request, std::nullopt, summary, succeeded, std::nullopt, std::nullopt,
                             QDateTime::currentDateTimeUtc());
    if (const nlohmann::json* id = json::optionalMember(json, "id")) {
        entry.id = readApiUuid(*id, "id");
    }
    if (const nlohmann::json* date = json::optionalMember(json, "date")) {
        entry.date = json::readIso8601Date(*date, "date");
    }
    entry.statusCode = json::optional<int>(json, "statusCode");
    entry.duration = json::optional<double>(json, "duration");
    entry.bytes = json::optional<qint64>(json, "bytes");
    // The stored flag can add to the result but not take it away: texts emptied before saving are
    // no longer large, so without this the mark would be lost on reload.
    if (json::optional<bool>(json, "omittedLargeFields").value_or(false)) {
        entry.omittedLargeFields = true;
    }
}

}  // namespace brimvale
