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
// bound; this one hands its output on in pieces of at most kPieceBytes, says when the data
// stopped in the middle of a stream, and can hold in the middle of its input: a few compressed
// bytes may stand for gigabytes, so a consumer that is full must be able to stop the output
// without the input being lost. Not thread-safe: one per response, on the network thread.
class HttpContentDecoder {
public:
    static constexpr qsizetype kPieceBytes = 256 * 1024;

    // Receives decoded bytes; false stops the decoding (the caller's answer, not an error).
    using Sink = std::function<bool(const QByteArray&)>;
    // Asked after each piece the sink took: true holds the decoding there until resume().
    using Hold = std::function<bool()>;

    enum class Flow { more, held, stopped };
    using StageSink = std::function<Flow(const QByteArray&)>;

    class Stage {
    public:
        virtual ~Stage() = default;
        // Throws HttpTransferError (badContent) for damaged data. `held` when `next` held: the
        // rest of the input is kept, and so is whatever the stream has decoded but not handed on.
        virtual Flow feed(QByteArrayView input, const StageSink& next) = 0;
        // Goes on where a held feed stopped.
        virtual Flow resume(const StageSink& next) = 0;
        virtual bool isHeld() const = 0;
        virtual bool finished() const = 0;
        virtual const char* name() const = 0;
    };

    // The value of Content-Encoding (several headers joined with ", "). A list naming an
    // encoding this decoder cannot undo makes no decoder: the body then stays as received and
    // `unknown` holds that name. An empty list or only "identity" makes none either.
    static std::unique_ptr<HttpContentDecoder> forEncodings(const QByteArray& contentEncoding,
                                                            QByteArray* unknown);

    // Without a hold the decoder never holds and decode() takes all of `wire` at once.
    void setHold(Hold hold) { hold_ = std::move(hold); }

    // Flow::stopped when the sink said stop, Flow::held when the hold said so (the rest of
    // `wire` is kept: call resume(), not decode(), next). Throws HttpTransferError (badContent)
    // for damaged data.
    Flow decode(QByteArrayView wire, const Sink& sink);
    // Goes on after a hold; Flow::more once everything kept has been handed on.
    Flow resume(const Sink& sink);
    bool isHeld() const;
    // After the last wire byte: throws HttpTransferError (cutShort) when a stream had not ended.
    // A body that never had a byte is not checked.
    void finish() const;

private:
    // The chain of sinks for one call: stage i hands its pieces to sinks[i].
    std::vector<StageSink> chain(const Sink& sink) const;

    std::vector<std::unique_ptr<Stage>> stages_;  // in decoding order: the last coding applied first
    Hold hold_;
    bool sawInput_ = false;
};

}  // namespace brimvale
