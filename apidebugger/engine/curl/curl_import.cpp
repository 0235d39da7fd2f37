/*
 * Reads a pasted curl command into an ApiRequest. The text is first split into words by shell
 * quoting rules, then scanCommand walks the words and collects what they say in a CurlScan.
 * Payloads and headers stay unprocessed there until the whole command is known, because a later
 * option can change what an earlier one means. importCommand then settles the address, body,
 * method and headers, in that order. filesReadOnImport runs the same scan but only lists the files
 * whose contents an import would read, so the two have to agree on which values name a file.
 */
#include "apidebugger/engine/curl/curl_import.h"

#include "apidebugger/engine/model/api_text.h"
#include "apidebugger/engine/prepare/prepare_error.h"
#include "apidebugger/engine/prepare/query_text.h"
#include "core/json.h"
#include "core/json_error.h"

#include <QFile>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>
#include <optional>
#include <vector>

namespace brimvale {

namespace {

// ---- Tokenizing -------------------------------------------------------------------------------

bool isHexDigitChar(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Decodes the escape whose letter is at `text[i]` (after the backslash); moves `i` past what it
// used.
QString decodeAnsiCEscape(const QString& text, qsizetype& i) {
    // The caller guarantees that a character follows the backslash, so this read stays in range.
    const QChar letter = text[i++];
    int maxDigits = 0;
    switch (letter.unicode()) {
    case 'n':
        return QStringLiteral("\n");
    case 't':
        return QStringLiteral("\t");
    case 'r':
        return QStringLiteral("\r");
    case 'e':
    case 'E':
        return QString(QChar(27));
    case 'x':
        maxDigits = 2;
        break;
    case 'u':
        maxDigits = 4;
        break;
    case 'U':
        maxDigits = 8;
        break;
    default:
        return QString(letter);
    }
    // Stops at the digit limit or the first other character: \x413 takes 41, giving "A", and
    // leaves the 3 as ordinary text.
    QString digits;
    while (digits.size() < maxDigits && i < text.size() && isHexDigitChar(text[i])) {
        digits += text[i++];
    }
    bool ok = false;
    const qulonglong value = digits.toULongLong(&ok, 16);
    // Surrogates and values above 0x10FFFF are not Unicode scalars. They fall through, as does an
    // escape without digits, and the escape comes back as typed.
    if (!digits.isEmpty() && ok && value <= 0x10FFFF && !(value >= 0xD800 && value <= 0xDFFF)) {
        const char32_t scalar = char32_t(value);
        return QString::fromUcs4(&scalar, 1);
    }
    return u'\\' + QString(letter) + digits;
}

}  // namespace

// Walks the text once, adding to the current word until a blank outside quotes ends it. Adjacent
// pieces join, so 'it'\''s' yields the single word it's. Variables are not expanded: $HOME stays
// as text. A quote left open throws unterminatedQuote.
QStringList tokenizeCommand(const QString& input) {
    // With CRLF turned into LF, a backslash at the end of a Windows line is still seen as a line
    // continuation.
    const QString text = input.trimmed().replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList words;
    QString word;
    // Kept apart from word, because '' is a real argument although it adds no characters. Testing
    // word for emptiness would lose it.
    bool started = false;
    const auto unterminated = [] { return ApiCurlError(ApiCurlError::Kind::unterminatedQuote); };
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c == u'\\') {
            if (i + 1 < text.size()) {
                // A backslash before a newline joins two lines and adds nothing, so it doesn't
                // start a word either.
                if (text[i + 1] != u'\n') {
                    word += text[i + 1];
                    started = true;
                }
            }
            // For a lone backslash at the very end this steps one past the size; the loop
            // condition copes with that and the backslash is dropped.
            i += 2;
        } else if (c == u'$' && i + 1 < text.size() && text[i + 1] == u'\'') {
            started = true;
            i += 2;
            bool closed = false;
            while (i < text.size()) {
                const QChar q = text[i];
                if (q == u'\'') {
                    closed = true;
                    ++i;
                    break;
                }
                if (q == u'\\') {
                    // Keeps decodeAnsiCEscape from reading beyond the text. The quote can't be
                    // closed any more, so the throw below follows.
                    if (i + 1 >= text.size()) {
                        word += q;
                        ++i;
                        continue;
                    }
                    ++i;
                    word += decodeAnsiCEscape(text, i);
                    continue;
                }
                word += q;
                ++i;
            }
            if (!closed) {
                throw unterminated();
            }
        } else if (c == u'\'') {
            // Single quotes know no escapes, so the next quote ends the piece whatever stands
            // before it.
            const qsizetype end = text.indexOf(u'\'', i + 1);
            if (end < 0) {
                throw unterminated();
            }
            word += QStringView(text).mid(i + 1, end - i - 1);
            started = true;
            i = end + 1;
        } else if (c == u'"') {
            started = true;
            ++i;
            bool closed = false;
            while (i < text.size()) {
                const QChar q = text[i];
                if (q == u'"') {
                    closed = true;
                    ++i;
                    break;
                }
                // Inside double quotes a backslash is special only before these five characters.
                // In "a\nb" both the backslash and the n are kept, while "\$x" gives $x.
                if (q == u'\\' && i + 1 < text.size() &&
                    QStringView(u"\"\\$`\n").contains(text[i + 1])) {
                    if (text[i + 1] != u'\n') {
                        word += text[i + 1];
                    }
                    i += 2;
                    continue;
                }
                word += q;
                ++i;
            }
            if (!closed) {
                throw unterminated();
            }
        } else if (c == u' ' || c == u'\t' || c == u'\n') {
            // A run of blanks ends one word at most, as started is false again after the first.
            if (started) {
                words.push_back(word);
                word.clear();
                started = false;
            }
            ++i;
        } else {
            word += c;
            started = true;
            ++i;
        }
    }
    // The last word has no blank behind it to end it.
    if (started) {
        words.push_back(word);
    }
    return words;
}

namespace {

// ---- Option scan --------------------------------------------------------------------------------

enum class PayloadKind { data, raw, urlencode, binary, json };

// One data option, held in command order with its kind. The kind decides later whether a leading
// "@" names a file and how the value is joined to the others.
struct Payload {
    PayloadKind kind;
    QString value;
};

// Short options that take a value, which tells scanCommand where a cluster of letters ends. Each
// letter must also appear with its dash in valueOptions or skippedValueOptions; otherwise its
// value would not be consumed.
const QSet<QChar>& valueShortOptions() {
    static const QSet<QChar> letters = [] {
        QSet<QChar> set;
        for (const QChar c : QStringLiteral("XHdFuAebmTowxUEcrKzYyPDCQt")) {
            set.insert(c);
        }
        return set;
    }();
    return letters;
}

const QSet<QString>& skippedValueOptions() {
    static const QSet<QString> options{
        "-o", "--output", "--output-dir", "-w", "--write-out", "-D", "--dump-header", "-x", "--proxy",
        "-U", "--proxy-user", "--proxy-header", "--preproxy", "--noproxy", "--socks4", "--socks4a",
        "--socks5", "--socks5-hostname", "--resolve", "--connect-to", "--cacert", "--capath",
        "--crlfile", "--pinnedpubkey", "-E", "--cert", "--key", "--cert-type", "--key-type", "--pass",
        "--ciphers", "--tls13-ciphers", "--curves", "--tls-max", "-c", "--cookie-jar", "--retry",
        "--retry-delay", "--retry-max-time", "-r", "--range", "-C", "--continue-at",
        "--connect-timeout", "-Y", "--speed-limit", "-y", "--speed-time", "--limit-rate", "--rate",
        "--interface", "--dns-servers", "--dns-interface", "--dns-ipv4-addr", "--dns-ipv6-addr",
        "--doh-url", "-K", "--config", "--max-redirs", "--trace", "--trace-ascii", "--trace-config",
        "--stderr", "--libcurl", "--unix-socket", "--abstract-unix-socket", "-z", "--time-cond",
        "--proto", "--proto-redir", "--proto-default", "--aws-sigv4", "--max-filesize",
        "--expect100-timeout", "--happy-eyeballs-timeout-ms", "--keepalive-time", "--keepalive-cnt",
        "--local-port", "-P", "--ftp-port", "-Q", "--quote", "-t", "--telnet-option",
        "--request-target", "--alt-svc", "--hsts", "--etag-save", "--etag-compare", "--netrc-file",
        "--create-file-mode", "--variable", "--ip-tos", "--login-options", "--sasl-authzid",
        "--service-name", "--mail-from", "--mail-rcpt", "--mail-auth", "--tlsuser", "--tlspassword",
        "--tlsauthtype", "--haproxy-clientip", "--delegation", "--krb", "--pubkey", "--hostpubmd5",
        "--hostpubsha256", "--ech", "--ftp-account", "--ftp-method", "--ftp-alternative-to-user",
        "--ftp-ssl-ccc-mode", "--tftp-blksize", "--ipfs-gateway", "--proxy-cacert", "--proxy-capath",
        "--proxy-cert", "--proxy-cert-type", "--proxy-key", "--proxy-key-type", "--proxy-pass",
        "--proxy-ciphers", "--proxy-tls13-ciphers", "--proxy-crlfile", "--proxy-pinnedpubkey",
        "--proxy-service-name", "--proxy-tlsuser", "--proxy-tlspassword", "--proxy-tlsauthtype",
        "--socks5-gssapi-service", "--engine", "--egd-file", "--random-file"};
    return options;
}

// Options whose value reaches applyValueOption. A name added here needs a branch there, or its
// value is consumed without effect.
const QSet<QString>& valueOptions() {
    static const QSet<QString> options{
        "-X", "--request", "-H", "--header", "-d", "--data", "--data-ascii", "--data-raw",
        "--data-binary", "--data-urlencode", "--json", "-F", "--form", "--form-string", "-u",
        "--user", "-A", "--user-agent", "-e", "--referer", "-b", "--cookie", "--oauth2-bearer",
        "-m", "--max-time", "-T", "--upload-file", "--url", "--url-query"};
    return options;
}

// Everything the options said, before it is combined. The optionals separate "not given" from
// "given but empty", and the lists keep command order.
struct CurlScan {
    ApiRequest request = [] {
        ApiRequest r = ApiRequest::make(ApiProtocolKind::http);
        // curl follows redirects only when told to, so this starts off and -L switches it on.
        r.options.followRedirects = false;
        return r;
    }();
    std::optional<QString> url;
    std::optional<QString> method;
    ApiTextPairs headers;
    std::vector<Payload> payloads;
    std::vector<ApiKeyValue> formRows;
    QStringList urlQueries;
    std::optional<QString> uploadFile;
    bool get = false;
    bool head = false;
};

void addHeaderValue(CurlScan& scan, const QString& value) {
    const qsizetype colon = value.indexOf(u':');
    if (colon >= 0) {
        const QString name = apiTrimBlanks(value.left(colon));
        if (!name.isEmpty()) {
            scan.headers.emplace_back(name, apiTrimBlanks(value.mid(colon + 1)));
        }
        return;
    }
    // "X-Empty;" is curl's way to send a header without a value. Text with neither a colon nor a
    // final semicolon is ignored.
    if (value.endsWith(u';')) {
        const QString name = apiTrimBlanks(value.chopped(1));
        if (!name.isEmpty()) {
            scan.headers.emplace_back(name, QString());
        }
    }
}

void addFormValue(CurlScan& scan, const QString& option, const QString& value) {
    const qsizetype equals = value.indexOf(u'=');
    if (equals < 0) {
        return;
    }
    QString content = value.mid(equals + 1);
    bool isFile = false;
    // --form-string takes its value literally, so "@x" stays text there, while -F makes it a file
    // row.
    if (option != QLatin1String("--form-string") && (content.startsWith(u'@') || content.startsWith(u'<'))) {
        content.remove(0, 1);
        qsizetype cut = content.size();
        // The markers can come in either order, so the earliest one ends the path:
        // "@a.png;filename=b;type=image/png" gives a.png.
        for (const QLatin1String marker : {QLatin1String(";type="), QLatin1String(";filename=")}) {
            const qsizetype at = content.indexOf(marker);
            if (at >= 0) {
                cut = std::min(cut, at);
            }
        }
        content.truncate(cut);
        isFile = true;
    }
    scan.formRows.push_back(ApiKeyValue::make(value.left(equals), content, isFile));
}

// Switches not listed here, such as -s or --compressed, pass through without effect rather than
// failing the import.
void applySwitch(CurlScan& scan, const QString& option) {
    if (option == QLatin1String("-L") || option == QLatin1String("--location")) {
        scan.request.options.followRedirects = true;
    } else if (option == QLatin1String("-k") || option == QLatin1String("--insecure")) {
        scan.request.options.allowInsecureTLS = true;
    } else if (option == QLatin1String("-G") || option == QLatin1String("--get")) {
        scan.get = true;
    } else if (option == QLatin1String("-I") || option == QLatin1String("--head")) {
        scan.head = true;
    }
}

// Single settings such as the method, address or timeout are overwritten when repeated, while
// headers, payloads, form rows and queries accumulate. The caller passes only names from
// valueOptions.
void applyValueOption(CurlScan& scan, const QString& option, const QString& value) {
    const auto is = [&](const char* a, const char* b = nullptr, const char* c = nullptr) {
        return option == QLatin1String(a) || (b && option == QLatin1String(b)) ||
               (c && option == QLatin1String(c));
    };
    if (is("-X", "--request")) {
        scan.method = value;
    } else if (is("-H", "--header")) {
        addHeaderValue(scan, value);
    } else if (is("-d", "--data", "--data-ascii")) {
        scan.payloads.push_back({PayloadKind::data, value});
    } else if (is("--data-raw")) {
        scan.payloads.push_back({PayloadKind::raw, value});
    } else if (is("--data-binary")) {
        scan.payloads.push_back({PayloadKind::binary, value});
    } else if (is("--data-urlencode")) {
        scan.payloads.push_back({PayloadKind::urlencode, value});
    } else if (is("--json")) {
        scan.payloads.push_back({PayloadKind::json, value});
    } else if (is("-F", "--form", "--form-string")) {
        addFormValue(scan, option, value);
    } else if (is("-u", "--user")) {
        ApiAuth& auth = scan.request.auth;
        auth.kind = ApiAuthKind::basic;
        // Only the first colon separates, so "u:a:b" gives user u and password a:b.
        const qsizetype colon = value.indexOf(u':');
        auth.username = colon < 0 ? value : value.left(colon);
        if (colon >= 0) {
            auth.password = value.mid(colon + 1);
        }
    } else if (is("-A", "--user-agent")) {
        scan.headers.emplace_back(QStringLiteral("User-Agent"), value);
    } else if (is("-e", "--referer")) {
        scan.headers.emplace_back(QStringLiteral("Referer"), value);
    } else if (is("-b", "--cookie")) {
        // Without "=" curl treats the value as the name of a cookie file, which is not a header
        // value, so it is passed over.
        if (value.contains(u'=')) {
            scan.headers.emplace_back(QStringLiteral("Cookie"), value);
        }
    } else if (is("--oauth2-bearer")) {
        scan.request.auth.kind = ApiAuthKind::bearer;
        scan.request.auth.token = value;
    } else if (is("-m", "--max-time")) {
        bool ok = false;
        const double seconds = value.toDouble(&ok);
        // A value that isn't a number, or has blanks around it, leaves the timeout unchanged. The
        // empty check must precede front() and back().
        if (ok && !value.isEmpty() && !value.front().isSpace() && !value.back().isSpace()) {
            scan.request.options.timeout = seconds;
        }
    } else if (is("-T", "--upload-file")) {
        scan.uploadFile = value;
    } else if (is("--url")) {
        scan.url = value;
    } else if (is("--url-query")) {
        scan.urlQueries.push_back(value);
    }
}

// Sorts each word after the program name into an option with a value, a switch or the address.
// Throws notCurl when the first word isn't curl, and passes on the tokenizer's errors.
CurlScan scanCommand(const QString& text) {
    QStringList words = tokenizeCommand(text);
    // A path such as /usr/bin/curl is accepted too. The empty check comes first because front()
    // needs an element.
    if (words.isEmpty() || !(words.front() == QLatin1String("curl") || words.front().endsWith(QLatin1String("/curl")))) {
        throw ApiCurlError(ApiCurlError::Kind::notCurl);
    }
    words.removeFirst();
    CurlScan scan;
    for (qsizetype cursor = 0; cursor < words.size(); ++cursor) {
        const QString& word = words[cursor];
        QString option = word;
        std::optional<QString> attached;
        // Takes apart joined short options. In "-sXPOST", s is applied as a switch, then X ends
        // the walk with POST attached. A two-character word like "-d" is already a single option
        // and skips this.
        if (word.startsWith(u'-') && !word.startsWith(QLatin1String("--")) && word.size() >= 3) {
            for (qsizetype i = 1; i < word.size(); ++i) {
                option = QStringLiteral("-") + word[i];
                if (valueShortOptions().contains(word[i])) {
                    if (i + 1 < word.size()) {
                        attached = word.mid(i + 1);
                    }
                    break;
                }
                // The last letter is left in option for the code after the loop, so it isn't
                // applied twice: for "-sL" s is handled here and L below.
                if (i + 1 < word.size()) {
                    applySwitch(scan, option);
                }
            }
        }
        const bool takesValue = valueOptions().contains(option) || skippedValueOptions().contains(option);
        if (takesValue) {
            QString value;
            // An attached value wins over the next word, which then stays in line to be read on
            // its own.
            if (attached) {
                value = *attached;
            } else if (cursor + 1 < words.size()) {
                value = words[++cursor];
            } else {
                // This applies to skipped options as well: a command ending in "-o" is reported as
                // missing its value.
                throw ApiCurlError(ApiCurlError::Kind::missingValue, option);
            }
            if (valueOptions().contains(option)) {
                applyValueOption(scan, option, value);
            }
            continue;
        }
        if (option.startsWith(u'-') && option.size() > 1) {
            applySwitch(scan, option);
            continue;
        }
        // Only the first bare word can become the address, and not if --url has already set one; a
        // later --url still replaces it.
        if (!scan.url) {
            scan.url = word;
        }
    }
    return scan;
}

// ---- Building the request -----------------------------------------------------------------------

QString readImportFile(const QString& pathAsWritten) {
    // Reads the whole file as UTF-8 text. Errors carry the path as the user wrote it, not the
    // expanded one.
    QFile file(apiExpandTilde(pathAsWritten));
    if (!file.open(QIODevice::ReadOnly)) {
        throw ApiPrepareError(ApiPrepareError::Kind::unreadableFile, pathAsWritten);
    }
    const QByteArray bytes = file.readAll();
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    // readAll has no failure result of its own, so the file's error state is checked next to the
    // decoder's. Bytes that aren't valid UTF-8 fail the import instead of being altered silently.
    if (decoder.hasError() || file.error() != QFileDevice::NoError) {
        throw ApiPrepareError(ApiPrepareError::Kind::unreadableFile, pathAsWritten);
    }
    return text;
}

// The file an "--data-urlencode" or "--url-query" value names, if it names one.
std::optional<QString> urlencodeFile(const QString& value) {
    // "=" is tested before "@", as in encodeUrlencodeItem: "a=@b" is the literal content @b, while
    // "a@b" names the file b. If the two orders differed, filesReadOnImport would list the wrong
    // files.
    if (value.contains(u'=')) {
        return std::nullopt;
    }
    const qsizetype at = value.indexOf(u'@');
    if (at < 0) {
        return std::nullopt;
    }
    return value.mid(at + 1);
}

// Only the content is encoded; the name is kept as written. "q=a b" becomes q=a%20b, "=a b"
// becomes a%20b without a name, and "q@f" encodes the text of file f. Throws ApiPrepareError when
// that file can't be read.
QString encodeUrlencodeItem(const QString& value) {
    qsizetype separator = value.indexOf(u'=');
    QString name;
    QString content = value;
    if (separator >= 0) {
        name = value.left(separator);
        content = value.mid(separator + 1);
    } else if ((separator = value.indexOf(u'@')) >= 0) {
        name = value.left(separator);
        content = readImportFile(value.mid(separator + 1));
    }
    const QString encoded = QString::fromLatin1(content.toUtf8().toPercentEncoding("-._~"));
    return name.isEmpty() ? encoded : name + u'=' + encoded;
}

QString appendQueryString(const QString& url, const QString& piece) {
    if (piece.isEmpty()) {
        return url;
    }
    const ApiSplitURL split = splitURLText(url);
    QString result = split.base;
    if (!split.query) {
        result += u'?' + piece;
    } else if (split.query->isEmpty()) {
        result += u'?' + piece;
    } else {
        result += u'?' + *split.query + u'&' + piece;
    }
    if (split.fragment) {
        result += u'#' + *split.fragment;
    }
    return result;
}

bool curlHeaderNamed(const std::pair<QString, QString>& header, const char* name) {
    return header.first.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

bool hasCurlHeader(const ApiTextPairs& headers, const char* name) {
    return std::any_of(headers.begin(), headers.end(),
                       [&](const auto& h) { return curlHeaderNamed(h, name); });
}

ApiRawFormat detectRawFormat(const std::optional<QString>& contentType, const QString& text) {
    // The comparisons are case-sensitive, so the type must arrive in lower case, as
    // applyPayloadBody passes it. The order matters too: "application/xhtml+xml" contains both xml
    // and html and counts as XML.
    if (contentType) {
        if (contentType->contains(QLatin1String("json"))) {
            return ApiRawFormat::json;
        }
        if (contentType->contains(QLatin1String("xml"))) {
            return ApiRawFormat::xml;
        }
        if (contentType->contains(QLatin1String("html"))) {
            return ApiRawFormat::html;
        }
        if (contentType->contains(QLatin1String("javascript"))) {
            return ApiRawFormat::javascript;
        }
        return ApiRawFormat::text;
    }
    const QString trimmed = text.trimmed();
    // Without a header the text decides. A leading bracket alone isn't enough; if parsing fails,
    // the body ends up as plain text.
    if (trimmed.startsWith(u'{') || trimmed.startsWith(u'[')) {
        try {
            json::parse(trimmed.toUtf8());
            return ApiRawFormat::json;
        } catch (const json::JsonError&) {
        }
    }
    return trimmed.startsWith(u'<') ? ApiRawFormat::xml : ApiRawFormat::text;
}

// Stores the joined data as form rows where the type allows it and the text parses as pairs, and
// as raw text otherwise. Both paths set a body mode, which importCommand relies on when it picks
// the method.
void applyPayloadBody(CurlScan& scan, const QString& bodyText) {
    ApiRequest& request = scan.request;
    std::optional<QString> contentType;
    // With several Content-Type headers the last one counts.
    for (const auto& header : scan.headers) {
        if (curlHeaderNamed(header, "Content-Type")) {
            contentType = header.second.toLower();
        }
    }
    if (!contentType || contentType->startsWith(QLatin1String("application/x-www-form-urlencoded"))) {
        if (const auto pairs = parseFormURLEncodedPairs(bodyText)) {
            request.body.mode = ApiBodyMode::urlEncoded;
            for (const auto& [key, value] : *pairs) {
                request.body.urlEncoded.push_back(ApiKeyValue::make(key, value));
            }
            // The urlEncoded mode now says what this header said, so the row is removed.
            if (contentType) {
                std::erase_if(scan.headers, [](const auto& h) { return curlHeaderNamed(h, "Content-Type"); });
            }
            return;
        }
    }
    request.body.mode = ApiBodyMode::raw;
    request.body.raw = bodyText;
    request.body.rawFormat = detectRawFormat(contentType, bodyText);
    // curl labels such data as a form whatever it holds. Writing the header out keeps that, where
    // a raw body could otherwise get a type from its format.
    if (!contentType) {
        scan.headers.emplace_back(QStringLiteral("Content-Type"),
                                  QStringLiteral("application/x-www-form-urlencoded"));
    }
}

}  // namespace

// Lists the paths as written, without opening them. Files named by -d, --data-binary, --json, -F
// or -T are left out, because an import stores just their path.
QStringList filesReadOnImport(const QString& text) {
    QStringList files;
    try {
        const CurlScan scan = scanCommand(text);
        for (const QString& query : scan.urlQueries) {
            // A leading "+" marks text that importCommand appends as it is, so an "@" in it names
            // no file.
            if (!query.startsWith(u'+')) {
                if (const auto file = urlencodeFile(query)) {
                    files.push_back(*file);
                }
            }
        }
        for (const Payload& payload : scan.payloads) {
            if (payload.kind == PayloadKind::urlencode) {
                if (const auto file = urlencodeFile(payload.value)) {
                    files.push_back(*file);
                }
            }
        }
    } catch (const ApiCurlError&) {
        // A command that can't be parsed reads no files, so the result is an empty list and not an
        // error; importCommand is where the error surfaces.
        return {};
    }
    return files;
}

// Throws ApiCurlError for a command that can't be read or has no address, and ApiPrepareError when
// a file to be encoded can't be read.
ApiRequest importCommand(const QString& text) {
    CurlScan scan = scanCommand(text);
    if (!scan.url || scan.url->isEmpty()) {
        throw ApiCurlError(ApiCurlError::Kind::missingURL);
    }
    QString url = *scan.url;
    // Runs before the -G step below, so these queries come ahead of any data moved into the
    // address.
    for (const QString& query : scan.urlQueries) {
        url = appendQueryString(url, query.startsWith(u'+') ? query.mid(1) : encodeUrlencodeItem(query));
    }

    QString body;
    std::optional<QString> dataFile;
    // Joins pieces the way curl does: "-d a=1 -d b=2" gives a=1&b=2.
    const auto appendWithAmpersand = [&](const QString& value) {
        if (!body.isEmpty()) {
            body += u'&';
        }
        body += value;
    };
    for (const Payload& payload : scan.payloads) {
        switch (payload.kind) {
        case PayloadKind::data:
        case PayloadKind::binary:
            if (payload.value.startsWith(u'@')) {
                dataFile = payload.value.mid(1);
            } else {
                appendWithAmpersand(payload.value);
            }
            break;
        case PayloadKind::raw:
            // --data-raw gives "@" no special meaning, so the value isn't checked for a file.
            appendWithAmpersand(payload.value);
            break;
        case PayloadKind::urlencode:
            appendWithAmpersand(encodeUrlencodeItem(payload.value));
            break;
        case PayloadKind::json:
            // Headers from the user win wherever they stood in the command, as all were collected
            // before this loop. A repeated --json finds the first one's headers and adds none.
            if (!hasCurlHeader(scan.headers, "Content-Type")) {
                scan.headers.emplace_back(QStringLiteral("Content-Type"), QStringLiteral("application/json"));
            }
            if (!hasCurlHeader(scan.headers, "Accept")) {
                scan.headers.emplace_back(QStringLiteral("Accept"), QStringLiteral("application/json"));
            }
            if (payload.value.startsWith(u'@')) {
                dataFile = payload.value.mid(1);
            } else {
                // curl joins --json pieces without a separator, so '{"a":' followed by '1}' makes
                // one document.
                body += payload.value;
            }
            break;
        }
    }

    ApiRequest& request = scan.request;
    // The first matching branch decides the body. With -G the data moves into the query and no
    // branch below sets a body.
    if (scan.get && !body.isEmpty()) {
        url = appendQueryString(url, body);
    } else if (!scan.formRows.empty()) {
        request.body.mode = ApiBodyMode::multipart;
        request.body.multipart = scan.formRows;
        // A pasted multipart type carries the boundary of the old body, which wouldn't match a
        // body built anew from the rows.
        std::erase_if(scan.headers, [](const auto& h) {
            return curlHeaderNamed(h, "Content-Type") && h.second.toLower().startsWith(QLatin1String("multipart/"));
        });
    } else if (dataFile) {
        request.body.mode = ApiBodyMode::binary;
        request.body.binaryPath = *dataFile;
    } else if (scan.uploadFile) {
        request.body.mode = ApiBodyMode::binary;
        request.body.binaryPath = *scan.uploadFile;
    } else if (!scan.payloads.empty()) {
        applyPayloadBody(scan, body);
    }

    // Must follow the body step, because the last branch reads body.mode: none gives GET, anything
    // else POST.
    if (scan.head) {
        request.method = QStringLiteral("HEAD");
    } else if (scan.method) {
        request.method = scan.method->toUpper();
    } else if (scan.get) {
        request.method = QStringLiteral("GET");
    } else if (scan.uploadFile && !dataFile && scan.payloads.empty() && scan.formRows.empty()) {
        // -T implies PUT only when the upload is the sole source of a body; next to -d or -F the
        // method becomes POST.
        request.method = QStringLiteral("PUT");
    } else {
        request.method = request.body.mode == ApiBodyMode::none ? QStringLiteral("GET") : QStringLiteral("POST");
    }

    // Copied this late because the --json and body steps still add and remove entries in
    // scan.headers.
    for (const auto& [name, value] : scan.headers) {
        request.headers.push_back(ApiKeyValue::make(name, value));
    }
    request.url = url;
    // Derived from the finished address, so the rows include the --url-query pieces and the -G
    // data.
    request.params = paramsFromURL({}, url);
    return request;
}

}  // namespace brimvale
