/*
 * Turns a request into grpcurl argument lists and turns grpcurl's output back into structured
 * values. ApiGrpcurlCommand::make resolves variables once, and the argument builders then combine
 * the stored fields, with options first, then "--", then target, verb or method. The output parser
 * cuts incoming bytes into lines and groups them under the headings of verbose output, emitting an
 * event when a section or message ends; finish must follow the last feed to release what is still
 * buffered. Status and method details are read separately, from the exit code with standard error
 * and from "describe" text.
 */
#include "apidebugger/engine/grpc/grpcurl_command.h"

#include "apidebugger/engine/model/api_text.h"
#include "apidebugger/engine/prepare/request_headers.h"
#include "core/json.h"
#include "core/json_error.h"

#include <QStringDecoder>

namespace brimvale {

namespace {

// %g drops trailing zeros, so 10.0 becomes "10" and 2.5 stays "2.5".
QString formatSeconds(double seconds) {
    return QString::asprintf("%g", seconds);
}

// Invalid UTF-8 turns into replacement characters instead of failing. The parser calls this on
// whole lines or the final remainder, so a character split between two chunks is joined before
// decoding.
QString decodeLossy(const QByteArray& bytes) {
    return QString::fromUtf8(bytes);
}

// The position in the list is the numeric gRPC code, 0 to 16, and lookups go both ways, so the
// order must not change: index 5 is NotFound.
const QStringList& grpcCodeNames() {
    static const QStringList names{"OK",       "Canceled",          "Unknown",          "InvalidArgument",
                                   "DeadlineExceeded", "NotFound",   "AlreadyExists",    "PermissionDenied",
                                   "ResourceExhausted", "FailedPrecondition", "Aborted", "OutOfRange",
                                   "Unimplemented", "Internal",      "Unavailable",      "DataLoss",
                                   "Unauthenticated"};
    return names;
}

// Splits at the first colon, so "a: b:c" gives the value "b:c". The "(empty)" marker and lines
// without a colon are skipped; repeated names are kept in order.
ApiHeaderList parseHeaderLines(const QStringList& lines) {
    ApiHeaderList headers;
    for (const QString& line : lines) {
        if (line == QLatin1String("(empty)")) {
            continue;
        }
        const qsizetype colon = line.indexOf(u':');
        if (colon < 0) {
            continue;
        }
        headers.push_back({line.left(colon), apiTrimBlanks(line.mid(colon + 1))});
    }
    return headers;
}

// Bare scalars count as well: 42 is complete JSON, while "not json" is not.
bool isCompleteJSON(const QString& text) {
    try {
        json::parse(text.toUtf8());
        return true;
    } catch (const json::JsonError&) {
        return false;
    }
}

}  // namespace

// Codes outside the table, negative ones included, still get a readable label, such as "Code 17".
QString grpcStatusName(int code) {
    if (code >= 0 && code < grpcCodeNames().size()) {
        return grpcCodeNames().at(code);
    }
    return QStringLiteral("Code ") + QString::number(code);
}

QString ApiGrpcStatus::codeName() const {
    return grpcStatusName(code);
}

QString ApiGrpcurlCommand::normalizedTarget(const QString& text) {
    QString target = text.trimmed();
    const qsizetype scheme = target.indexOf(QLatin1String("://"));
    if (scheme >= 0) {
        target = target.mid(scheme + 3);
    }
    while (target.endsWith(u'/')) {
        target.chop(1);
    }
    return target;
}

ApiGrpcurlCommand ApiGrpcurlCommand::make(const ApiRequest& request, const ApiVariableResolver& resolver) {
    ApiGrpcurlCommand command;
    // Normalising comes after variable resolution, so a scheme or slash that a variable brings in
    // is removed too.
    command.target = normalizedTarget(resolveVariables(request.url, resolver));
    command.metadata = resolvedRows(request.headers, resolver);
    for (const QString& file : request.grpc.protoFiles) {
        const QString resolved = resolveVariables(file, resolver);
        // An entry whose variables resolve to nothing is dropped; it would otherwise become a flag
        // followed by an empty path.
        if (!resolved.isEmpty()) {
            command.protoFiles.push_back(resolved);
        }
    }
    for (const QString& path : request.grpc.importPaths) {
        const QString resolved = resolveVariables(path, resolver);
        if (!resolved.isEmpty()) {
            command.importPaths.push_back(resolved);
        }
    }
    // Zero or less means no limit: timeout stays empty and no timeout flag is produced.
    if (request.options.timeout > 0) {
        command.timeout = request.options.timeout;
    }
    command.security = request.grpc.security;
    command.source = request.grpc.source;
    command.emitDefaults = request.grpc.emitDefaults;
    return command;
}

QStringList ApiGrpcurlCommand::connectionArguments() const {
    QStringList arguments;
    // Full TLS adds no flag because it is grpcurl's default.
    if (security == ApiGrpcSecurity::plaintext) {
        arguments << QStringLiteral("-plaintext");
    } else if (security == ApiGrpcSecurity::insecureTLS) {
        arguments << QStringLiteral("-insecure");
    }
    for (const ApiHeader& header : metadata) {
        // Name and value travel as one argument, so spaces in a value need no quoting.
        arguments << QStringLiteral("-H") << header.name + QStringLiteral(": ") + header.value;
    }
    // The paths may be filled in even when reflection is the source, since make copies them
    // regardless; they are left out here in that case.
    if (source == ApiGrpcSource::protoFiles) {
        for (const QString& path : importPaths) {
            arguments << QStringLiteral("-import-path") << path;
        }
        for (const QString& file : protoFiles) {
            arguments << QStringLiteral("-proto") << file;
        }
    }
    if (timeout && *timeout > 0) {
        arguments << QStringLiteral("-connect-timeout") << formatSeconds(*timeout);
    }
    return arguments;
}

// Adds a limit on the whole run to the connection timeout. invocationArguments builds on
// connectionArguments instead, so a long stream is not cut off by this limit.
QStringList ApiGrpcurlCommand::inspectionArguments() const {
    QStringList arguments = connectionArguments();
    if (timeout && *timeout > 0) {
        arguments << QStringLiteral("-max-time") << formatSeconds(*timeout);
    }
    return arguments;
}

// "--" ends option parsing, so whatever follows is positional even if it starts with a dash. With
// proto files the schema comes from disk, and the server address is left out.
QStringList ApiGrpcurlCommand::targetArguments() const {
    QStringList arguments{QStringLiteral("--")};
    if (source == ApiGrpcSource::reflection) {
        arguments << target;
    }
    return arguments;
}

// The output flags match the readers below: -v prints the headings the parser looks for, and
// -format-error prints the JSON error that ApiGrpcStatus::status tries first. "-d @" makes grpcurl
// read the message from standard input. The target is included even with proto files, because a
// call needs a server.
QStringList ApiGrpcurlCommand::invocationArguments(const QString& method) const {
    QStringList arguments{QStringLiteral("-v"), QStringLiteral("-format"), QStringLiteral("json"),
                          QStringLiteral("-format-error")};
    if (emitDefaults) {
        arguments << QStringLiteral("-emit-defaults");
    }
    arguments << connectionArguments();
    arguments << QStringLiteral("-d") << QStringLiteral("@") << QStringLiteral("--") << target << method;
    return arguments;
}

QStringList ApiGrpcurlCommand::listServicesArguments() const {
    return inspectionArguments() + targetArguments() + QStringList{QStringLiteral("list")};
}

QStringList ApiGrpcurlCommand::listMethodsArguments(const QString& service) const {
    return inspectionArguments() + targetArguments() + QStringList{QStringLiteral("list"), service};
}

QStringList ApiGrpcurlCommand::describeArguments(const QString& method) const {
    // The method arrives as "pkg.A/Do" but is described by its symbol name, "pkg.A.Do". The copy
    // is needed because replace changes the string in place.
    return inspectionArguments() + targetArguments() +
           QStringList{QStringLiteral("describe"), QString(method).replace(u'/', u'.')};
}

QStringList ApiGrpcurlCommand::templateArguments(const QString& type) const {
    // The flag has to precede targetArguments, whose "--" would turn it into a positional
    // argument. The type is expected without a leading dot, as fromDescription returns it, since
    // one is added here.
    return inspectionArguments() + QStringList{QStringLiteral("-msg-template")} + targetArguments() +
           QStringList{QStringLiteral("describe"), u'.' + type};
}

// ---- Output parser ------------------------------------------------------------------------------

void ApiGrpcurlOutputParser::reset() {
    // pending_ is deliberately left alone: this runs in the middle of feed, when the buffer may
    // already hold the lines that follow.
    section_ = Section::none;
    lines_.clear();
    depth_ = 0;
    inString_ = false;
    escaped_ = false;
    started_ = false;
}

// Chunks may break anywhere. Bytes after the last newline wait in pending_ for the next call or
// for finish.
std::vector<ApiGrpcurlEvent> ApiGrpcurlOutputParser::feed(const QByteArray& chunk) {
    pending_.append(chunk);
    std::vector<ApiGrpcurlEvent> events;
    qsizetype newline;
    while ((newline = pending_.indexOf('\n')) >= 0) {
        QByteArray line = pending_.left(newline);
        // Without this, a heading ending in "\r\n" would not equal its plain text in processLine.
        if (line.endsWith('\r')) {
            line.chop(1);
        }
        pending_.remove(0, newline + 1);
        processLine(decodeLossy(line), events);
    }
    return events;
}

std::vector<ApiGrpcurlEvent> ApiGrpcurlOutputParser::finish() {
    std::vector<ApiGrpcurlEvent> events;
    // The last line may lack a newline, so it is processed before the open section is closed.
    if (!pending_.isEmpty()) {
        const QString rest = decodeLossy(pending_);
        pending_.clear();
        processLine(rest, events);
    }
    // A message whose brackets never closed is still handed over as received, so cut-off output
    // stays visible.
    if (section_ == Section::contents && started_) {
        events.push_back({ApiGrpcurlEvent::Kind::message, lines_.join(u'\n'), {}});
    } else {
        flushSection(events);
    }
    reset();
    return events;
}

void ApiGrpcurlOutputParser::flushSection(std::vector<ApiGrpcurlEvent>& events) {
    using Kind = ApiGrpcurlEvent::Kind;
    // Header sections produce an event even with no headers, so a reader can tell an empty section
    // from an absent one; an empty descriptor produces none. Contents has nothing to emit here,
    // because messages are emitted by processLine or finish.
    switch (section_) {
    case Section::descriptor:
        if (!lines_.isEmpty()) {
            events.push_back({Kind::descriptor, lines_.join(u'\n'), {}});
        }
        break;
    case Section::requestMetadata:
        events.push_back({Kind::requestMetadata, QString(), parseHeaderLines(lines_)});
        break;
    case Section::responseHeaders:
        events.push_back({Kind::responseHeaders, QString(), parseHeaderLines(lines_)});
        break;
    case Section::trailers:
        events.push_back({Kind::trailers, QString(), parseHeaderLines(lines_)});
        break;
    case Section::none:
    case Section::contents:
        break;
    }
    reset();
}

void ApiGrpcurlOutputParser::processLine(const QString& line, std::vector<ApiGrpcurlEvent>& events) {
    using Kind = ApiGrpcurlEvent::Kind;
    // Contents is handled before the headings, so a line inside a JSON message that happens to
    // look like a heading remains part of the message.
    if (section_ == Section::contents) {
        if (!started_) {
            const QString trimmed = apiTrimBlanks(line);
            if (trimmed.isEmpty()) {
                return;
            }
            // A response that is not an object or array is taken as a single line: 42 becomes a
            // message, "not json" becomes text, and the section ends either way.
            if (!trimmed.startsWith(u'{') && !trimmed.startsWith(u'[')) {
                events.push_back({isCompleteJSON(trimmed) ? Kind::message : Kind::text, line, {}});
                reset();
                return;
            }
        }
        lines_.push_back(line);
        started_ = true;
        // Tracks nesting across lines, ignoring brackets inside strings. For "{", then "\"list\":
        // [1, 2]", then "}", the depth is 1 after the first line, rises to 2 and returns to 1 on
        // the second, and reaches 0 on the third. Going byte by byte works because the bytes of
        // multi-byte UTF-8 characters never equal an ASCII quote, backslash or bracket.
        for (const char byte : line.toUtf8()) {
            if (inString_) {
                // The character after a backslash is skipped, so an escaped quote does not end the
                // string.
                if (escaped_) {
                    escaped_ = false;
                } else if (byte == '"') {
                    inString_ = false;
                } else if (byte == '\\') {
                    escaped_ = true;
                }
            } else if (byte == '"') {
                inString_ = true;
            } else if (byte == '{' || byte == '[') {
                ++depth_;
            } else if (byte == '}' || byte == ']') {
                --depth_;
            }
        }
        // Checked once the whole line is read, so anything after the closing bracket on that line
        // stays in the message.
        if (depth_ <= 0) {
            events.push_back({Kind::message, lines_.join(u'\n'), {}});
            reset();
        }
        return;
    }
    static const std::pair<const char*, Section> headings[] = {
        {"Resolved method descriptor:", Section::descriptor},
        {"Request metadata to send:", Section::requestMetadata},
        {"Response headers received:", Section::responseHeaders},
        {"Response contents:", Section::contents},
        {"Response trailers received:", Section::trailers},
    };
    for (const auto& [heading, section] : headings) {
        if (line == QLatin1String(heading)) {
            // The previous section is closed first, since a new heading may come without a blank
            // line between.
            flushSection(events);
            section_ = section;
            return;
        }
    }
    // Closes the open section but reports nothing itself.
    if (line.startsWith(QLatin1String("Estimated response size:"))) {
        flushSection(events);
        return;
    }
    // The summary can directly follow the trailers, so it has to be recognised before the line
    // would be collected as a trailer.
    if (line.startsWith(QLatin1String("Sent ")) && line.contains(QLatin1String(" and received "))) {
        flushSection(events);
        events.push_back({Kind::summary, line, {}});
        return;
    }
    if (section_ != Section::none) {
        if (line.isEmpty()) {
            flushSection(events);
        } else {
            lines_.push_back(line);
        }
        return;
    }
    if (!line.isEmpty()) {
        events.push_back({Kind::text, line, {}});
    }
}

// ---- Status and method information -------------------------------------------------------------

std::optional<ApiGrpcStatus> ApiGrpcStatus::status(int exitCode, const QString& standardError) {
    // A zero exit code means OK whatever standard error holds. Otherwise the sources are tried
    // from most to least detailed: JSON, "Code:" and "Message:" lines, then the exit code; nullopt
    // means none of them gave a status.
    if (exitCode == 0) {
        return ApiGrpcStatus{};
    }
    // Taking the first "{" to the last "}" cuts away text around the object, such as a leading
    // "ERROR:". Parse or conversion errors fall through to the text form.
    const qsizetype open = standardError.indexOf(u'{');
    const qsizetype close = standardError.lastIndexOf(u'}');
    if (open >= 0 && close > open) {
        try {
            const nlohmann::json object = json::parse(standardError.mid(open, close - open + 1).toUtf8());
            if (object.is_object() && object.contains("code")) {
                const nlohmann::json& code = object["code"];
                std::optional<int> number;
                // The code may be a number or a name. An unknown name leaves number empty, so the
                // later forms get their turn.
                if (code.is_number_integer()) {
                    number = code.get<int>();
                } else if (code.is_string()) {
                    const qsizetype index = grpcCodeNames().indexOf(QString::fromStdString(code.get<std::string>()));
                    if (index >= 0) {
                        number = int(index);
                    }
                }
                if (number) {
                    ApiGrpcStatus status;
                    status.code = *number;
                    if (object.contains("message") && object["message"].is_string()) {
                        status.message = QString::fromStdString(object["message"].get<std::string>());
                    }
                    if (object.contains("details") && object["details"].is_array() && !object["details"].empty()) {
                        status.details = QString::fromUtf8(json::dumpPretty(object["details"]));
                    }
                    return status;
                }
            }
        } catch (const std::exception&) {
        }
    }
    const QStringList lines = standardError.split(u'\n');
    std::optional<QString> codeText;
    QString message;
    bool messageFound = false;
    for (const QString& raw : lines) {
        const QString line = apiTrimBlanks(raw);
        // The first line of each sort wins; 6 and 9 are the lengths of the prefixes cut off.
        if (!codeText && line.startsWith(QLatin1String("Code: "))) {
            codeText = line.mid(6);
        }
        if (!messageFound && line.startsWith(QLatin1String("Message: "))) {
            message = line.mid(9);
            messageFound = true;
        }
    }
    if (codeText) {
        ApiGrpcStatus status;
        const qsizetype index = grpcCodeNames().indexOf(*codeText);
        bool ok = false;
        const int number = codeText->toInt(&ok);
        // A known name comes first, then a number, then 2 (Unknown): "NotFound" gives 5, "14"
        // gives 14 and "Teapot" gives 2.
        status.code = index >= 0 ? int(index) : (ok ? number : 2);
        status.message = message;
        return status;
    }
    // grpcurl exits with 64 plus the gRPC code, so 66 means code 2, and 65 to 80 cover codes 1 to
    // 16.
    if (exitCode >= 65 && exitCode <= 80) {
        return ApiGrpcStatus{exitCode - 64, standardError.trimmed(), std::nullopt};
    }
    return std::nullopt;
}

// Groups 1 and 3 capture the optional "stream" keywords, groups 2 and 4 the type names without
// their leading dot. fromDescription depends on this numbering.
const QRegularExpression& grpcSignaturePattern() {
    static const QRegularExpression pattern(QStringLiteral(
        "rpc\\s+\\w+\\s*\\(\\s*(stream\\s+)?\\.?([\\w.]+)\\s*\\)\\s*returns\\s*\\(\\s*(stream\\s+)?\\.?([\\w.]+)\\s*\\)"));
    return pattern;
}

std::optional<ApiGrpcMethodInfo> ApiGrpcMethodInfo::fromDescription(const QString& text) {
    const QRegularExpressionMatch match = grpcSignaturePattern().match(text);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    ApiGrpcMethodInfo info;
    info.requestType = match.captured(2);
    info.responseType = match.captured(4);
    // capturedStart is -1 for a group that took no part in the match, which here means no "stream"
    // keyword.
    info.clientStreaming = match.capturedStart(1) >= 0;
    info.serverStreaming = match.capturedStart(3) >= 0;
    info.definition = text.trimmed();
    return info;
}

}  // namespace brimvale
