#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <functional>
#include <memory>
#include <vector>

namespace brimvale {

// Undoes a response's Content-Encoding as the body streams in: gzip (x-gzip), deflate with or
// without its zlib wrapper, br and zstd, stacked in the order the header lists them. libcurl's
// own decoders cannot tell a stream cut short from a finished one, and their output has no
// bound; this one hands its output on in pieces of at most kPieceBytes and says when the data
// stopped in the middle of a stream. Not thread-safe: one per response, on the network thread.
class HttpContentDecoder {
public:
    static constexpr qsizetype kPieceBytes = 256 * 1024;

    // Receives decoded bytes; false stops the decoding (the caller's answer, not an error).
    using Sink = std::function<bool(const QByteArray&)>;

    class Stage {
    public:
        virtual ~Stage() = default;
        // Throws HttpTransferError (badContent) for damaged data. False when `next` said stop.
        virtual bool feed(QByteArrayView input, const Sink& next) = 0;
        virtual bool finished() const = 0;
        virtual const char* name() const = 0;
    };

    // The value of Content-Encoding (several headers joined with ", "). A list naming an
    // encoding this decoder cannot undo makes no decoder: the body then stays as received and
    // `unknown` holds that name. An empty list or only "identity" makes none either.
    static std::unique_ptr<HttpContentDecoder> forEncodings(const QByteArray& contentEncoding,
                                                            QByteArray* unknown);

    // False when the sink said stop. Throws HttpTransferError (badContent) for damaged data.
    bool decode(QByteArrayView wire, const Sink& sink);
    // After the last wire byte: throws HttpTransferError (cutShort) when a stream had not ended.
    // A body that never had a byte is not checked.
    void finish() const;

private:
    std::vector<std::unique_ptr<Stage>> stages_;  // in decoding order: the last coding applied first
    bool sawInput_ = false;
};

}  // namespace brimvale
