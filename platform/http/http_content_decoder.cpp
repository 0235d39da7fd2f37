/*
 * Undoes a response's content codings piece by piece, with a way to pause between pieces.
 * forEncodings builds one stage for each coding, and chain links them so that a stage's output is
 * fed straight into the next and the last one's reaches the caller's sink. A Flow travels back the
 * other way: on held, each stage on the path keeps the input it has not used yet and returns, and
 * resume later carries on from there. Once the body is over, finish checks that every stage
 * reached the end of its data.
 */
#include "platform/http/http_content_decoder.h"

#include "platform/http/http_transfer.h"

#include <QList>

#include <brotli/decode.h>
#include <zlib.h>
#include <zstd.h>

namespace brimvale {

namespace {

// libcurl stops at five as well; a longer list is left undecoded rather than unwound.
constexpr int kMostStages = 5;

HttpTransferError damaged(const char* encoding) {
    return HttpTransferError(
        HttpTransferError::Kind::badContent, 61,
        QStringLiteral("The response's %1 data is damaged.").arg(QLatin1String(encoding)));
}

using Flow = HttpContentDecoder::Flow;

// gzip, possibly several members one after the other, or deflate, whose zlib wrapper many
// servers leave out: the first two bytes tell which.
class ZlibStage : public HttpContentDecoder::Stage {
public:
    // zlib is not set up here, because for deflate the window setting depends on bytes that have
    // yet to arrive.
    explicit ZlibStage(bool gzip) : gzip_(gzip) {}
    ~ZlibStage() override {
        if (initialised_) {
            inflateEnd(&stream_);
        }
    }
    // The zlib state has one owner; a copy would end it twice.
    ZlibStage(const ZlibStage&) = delete;
    ZlibStage& operator=(const ZlibStage&) = delete;

    // Expects no hold to be open: pending_ is not looked at here, so new input would overtake what
    // was kept. The same goes for the other stages' feed.
    Flow feed(QByteArrayView input, const HttpContentDecoder::StageSink& next) override {
        QByteArray held;
        if (!initialised_) {
            if (gzip_) {
                // In zlib's terms 15 is the largest window and the added 16 asks for a gzip
                // wrapper.
                start(15 + 16);
            } else {
                head_.append(input.data(), input.size());
                // The first piece may be a single byte, which is too little to tell the two forms
                // apart. It waits in head_, and a body that ends there counts as unfinished.
                if (head_.size() < 2) {
                    return Flow::more;
                }
                // held keeps the joined bytes alive for the rest of this call, since input is only
                // a view of them.
                held = std::exchange(head_, {});
                input = held;
                const unsigned first = uchar(held[0]);
                const unsigned second = uchar(held[1]);
                // A zlib header has method 8 in its low four bits, a window size of at most 7
                // above them, and is a multiple of 31 as a 16-bit number. 0x78 0x9C passes: 8, 7,
                // and 30876 = 31 * 996. A first byte of 0x4B has 11 in its low bits, so the data
                // is taken as raw deflate, which zlib selects by a negative window size.
                const bool wrapped =
                    (first & 0x0F) == 8 && (first >> 4) <= 7 && ((first << 8) | second) % 31 == 0;
                start(wrapped ? 15 : -15);
            }
        }
        return pump(input, false, next);
    }

    Flow resume(const HttpContentDecoder::StageSink& next) override {
        // Cleared before pumping, so that a new hold met on the way can set it again. The kept
        // input moves into a local for the same reason: pump views it while it may be filling
        // pending_ anew.
        held_ = false;
        const QByteArray input = std::exchange(pending_, {});
        return pump(input, std::exchange(draining_, false), next);
    }

    bool isHeld() const override { return held_; }
    // True only between members or after the last one: a further gzip member clears it until that
    // member ends too.
    bool finished() const override { return ended_; }
    const char* name() const override { return gzip_ ? "gzip" : "deflate"; }

private:
    // `drain`: zlib may still hold output of input it took before (its output buffer was full).
    Flow pump(QByteArrayView input, bool drain, const HttpContentDecoder::StageSink& next) {
        while (!input.isEmpty() || drain) {
            if (ended_) {
                drain = false;
                // Another gzip member may follow; anything else after the end is ignored.
                if (input.isEmpty() || !gzip_ || uchar(input[0]) != 0x1f) {
                    return Flow::more;
                }
                // Keeps the window setting chosen in start. With ended_ cleared, a member that is
                // cut short is noticed by finish.
                inflateReset(&stream_);
                ended_ = false;
            }
            stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
            stream_.avail_in = uInt(input.size());
            for (;;) {
                // Output is made in pieces of a fixed size, so a small input that unfolds into a
                // huge body never sits in memory whole, and the receiver can hold after any piece.
                out_.resize(HttpContentDecoder::kPieceBytes);
                stream_.next_out = reinterpret_cast<Bytef*>(out_.data());
                stream_.avail_out = uInt(out_.size());
                const int status = inflate(&stream_, Z_NO_FLUSH);
                // Z_BUF_ERROR only says that no progress was possible, as when the output filled
                // the buffer exactly and the extra round finds nothing more. It ends the inner
                // loop below and is no damage.
                if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) {
                    throw damaged(name());
                }
                const qsizetype produced = out_.size() - qsizetype(stream_.avail_out);
                const bool outputFull = stream_.avail_out == 0;
                // Noted before the piece is handed on, so a hold on the last piece already knows
                // that the member is over and has nothing to drain.
                if (status == Z_STREAM_END) {
                    ended_ = true;
                }
                if (produced > 0) {
                    // The piece is a copy of its own: the receiver may keep it while out_ is
                    // overwritten in the next round.
                    const Flow flow = next(QByteArray(out_.constData(), produced));
                    if (flow == Flow::stopped) {
                        return Flow::stopped;
                    }
                    if (flow == Flow::held) {
                        // Only the unused input is kept, and as a copy, since the view's bytes
                        // belong to the caller. The piece just handed on was already taken and
                        // must not be sent again.
                        pending_ = QByteArray(reinterpret_cast<const char*>(stream_.next_in),
                                              qsizetype(stream_.avail_in));
                        // A full buffer may mean that zlib has more output ready even with no
                        // input left. Without this flag, resume would see empty input and leave
                        // that output behind.
                        draining_ = outputFull && !ended_;
                        held_ = true;
                        return Flow::held;
                    }
                }
                if (status == Z_STREAM_END) {
                    break;
                }
                // Input used up with room left in the output means that zlib has nothing more to
                // give for now. With the output full, another round is needed even if no input is
                // left.
                if (status == Z_BUF_ERROR || (stream_.avail_in == 0 && stream_.avail_out > 0)) {
                    break;
                }
            }
            drain = false;
            // What remains are the bytes behind a member's end; the outer loop decides whether
            // they start another member.
            input = input.sliced(input.size() - qsizetype(stream_.avail_in));
        }
        return Flow::more;
    }

    void start(int windowBits) {
        stream_ = {};
        if (inflateInit2(&stream_, windowBits) != Z_OK) {
            throw damaged(name());
        }
        initialised_ = true;
    }

    bool gzip_;
    bool initialised_ = false;
    bool ended_ = false;
    bool held_ = false;
    bool draining_ = false;
    z_stream stream_{};
    QByteArray head_;
    QByteArray out_;
    QByteArray pending_;
};

class BrotliStage : public HttpContentDecoder::Stage {
public:
    BrotliStage() : state_(BrotliDecoderCreateInstance(nullptr, nullptr, nullptr)) {}
    ~BrotliStage() override { BrotliDecoderDestroyInstance(state_); }
    BrotliStage(const BrotliStage&) = delete;
    BrotliStage& operator=(const BrotliStage&) = delete;

    Flow feed(QByteArrayView input, const HttpContentDecoder::StageSink& next) override {
        // The constructor does not report a decoder that could not be created; it shows here, at
        // the first input.
        if (state_ == nullptr) {
            throw damaged(name());
        }
        return pump(input, next);
    }

    // The decoder keeps what it decoded but did not hand on: asking again with no input gives it.
    Flow resume(const HttpContentDecoder::StageSink& next) override {
        held_ = false;
        const QByteArray input = std::exchange(pending_, {});
        return pump(input, next);
    }

    bool isHeld() const override { return held_; }
    // Asked of the decoder itself, so no flag has to be kept in step with it.
    bool finished() const override { return state_ != nullptr && BrotliDecoderIsFinished(state_); }
    const char* name() const override { return "br"; }

private:
    Flow pump(QByteArrayView input, const HttpContentDecoder::StageSink& next) {
        const auto* in = reinterpret_cast<const uint8_t*>(input.data());
        size_t availableIn = size_t(input.size());
        for (;;) {
            out_.resize(HttpContentDecoder::kPieceBytes);
            auto* out = reinterpret_cast<uint8_t*>(out_.data());
            size_t availableOut = size_t(out_.size());
            const BrotliDecoderResult result =
                BrotliDecoderDecompressStream(state_, &availableIn, &in, &availableOut, &out, nullptr);
            // The call moved in and out forward and lowered both counts, so the amount produced is
            // the buffer's size less what is still free.
            if (result == BROTLI_DECODER_RESULT_ERROR) {
                throw damaged(name());
            }
            const qsizetype produced = out_.size() - qsizetype(availableOut);
            if (produced > 0) {
                const Flow flow = next(QByteArray(out_.constData(), produced));
                if (flow == Flow::stopped) {
                    return Flow::stopped;
                }
                if (flow == Flow::held) {
                    // in already points behind the bytes used, so this copies just the rest.
                    pending_ = QByteArray(reinterpret_cast<const char*>(in), qsizetype(availableIn));
                    held_ = true;
                    return Flow::held;
                }
            }
            // Only a full output buffer calls for another round. Otherwise the decoder wants more
            // input or has reached its end, and input left behind that end is dropped.
            if (result != BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) {
                return Flow::more;
            }
        }
    }

    BrotliDecoderState* state_;
    bool held_ = false;
    QByteArray out_;
    QByteArray pending_;
};

class ZstdStage : public HttpContentDecoder::Stage {
public:
    ZstdStage() : stream_(ZSTD_createDStream()) {
        if (stream_ != nullptr) {
            ZSTD_initDStream(stream_);
        }
    }
    ~ZstdStage() override { ZSTD_freeDStream(stream_); }
    ZstdStage(const ZstdStage&) = delete;
    ZstdStage& operator=(const ZstdStage&) = delete;

    Flow feed(QByteArrayView input, const HttpContentDecoder::StageSink& next) override {
        if (stream_ == nullptr) {
            throw damaged(name());
        }
        return pump(input, next);
    }

    // As for br: a call with no input flushes what the stream still holds.
    Flow resume(const HttpContentDecoder::StageSink& next) override {
        held_ = false;
        const QByteArray input = std::exchange(pending_, {});
        return pump(input, next);
    }

    bool isHeld() const override { return held_; }
    bool finished() const override { return frameEnded_; }
    const char* name() const override { return "zstd"; }

private:
    Flow pump(QByteArrayView input, const HttpContentDecoder::StageSink& next) {
        if (input.isEmpty() && frameEnded_) {
            return Flow::more;  // asked again after the frame's end: a new frame would begin
        }
        ZSTD_inBuffer in{input.data(), size_t(input.size()), 0};
        for (;;) {
            out_.resize(HttpContentDecoder::kPieceBytes);
            ZSTD_outBuffer out{out_.data(), size_t(out_.size()), 0};
            const size_t hint = ZSTD_decompressStream(stream_, &out, &in);
            if (ZSTD_isError(hint)) {
                throw damaged(name());
            }
            // zstd returns 0 when a frame is fully decoded and handed out, and otherwise a hint
            // for the next read. Bytes of a further frame make it non-zero again, so a second
            // frame that breaks off counts as unfinished.
            frameEnded_ = hint == 0;
            if (out.pos > 0) {
                const Flow flow = next(QByteArray(out_.constData(), qsizetype(out.pos)));
                if (flow == Flow::stopped) {
                    return Flow::stopped;
                }
                if (flow == Flow::held) {
                    // in.pos counts the bytes zstd has used: with 100 given and 60 used, the last
                    // 40 are kept.
                    pending_ =
                        QByteArray(static_cast<const char*>(in.src) + in.pos, qsizetype(in.size - in.pos));
                    held_ = true;
                    return Flow::held;
                }
            }
            if (out.pos < out.size && in.pos == in.size) {
                return Flow::more;
            }
        }
    }

    ZSTD_DStream* stream_;
    bool frameEnded_ = false;
    bool held_ = false;
    QByteArray out_;
    QByteArray pending_;
};

// Expects a trimmed, lower-case name; nullptr means that the coding is not known.
std::unique_ptr<HttpContentDecoder::Stage> stageFor(const QByteArray& coding) {
    if (coding == "gzip" || coding == "x-gzip") {
        return std::make_unique<ZlibStage>(true);
    }
    if (coding == "deflate") {
        return std::make_unique<ZlibStage>(false);
    }
    if (coding == "br") {
        return std::make_unique<BrotliStage>();
    }
    if (coding == "zstd") {
        return std::make_unique<ZstdStage>();
    }
    return nullptr;
}

}  // namespace

// Returns nullptr in two cases: nothing needs decoding, or something cannot be decoded. Only the
// second writes to unknown, so a caller that must tell them apart passes it. For "gzip, br" the
// stages are br, then gzip; for "gzip, foo, br" no decoder comes back and unknown is "foo".
std::unique_ptr<HttpContentDecoder> HttpContentDecoder::forEncodings(const QByteArray& contentEncoding,
                                                                     QByteArray* unknown) {
    auto decoder = std::make_unique<HttpContentDecoder>();
    const QList<QByteArray> codings = contentEncoding.split(',');
    // Listed in the order they were applied: the last one comes off first.
    for (auto coding = codings.crbegin(); coding != codings.crend(); ++coding) {
        const QByteArray name = coding->trimmed().toLower();
        // Empty list items and identity change nothing, so they take no stage and do not count
        // towards the limit.
        if (name.isEmpty() || name == "identity") {
            continue;
        }
        std::unique_ptr<Stage> stage = stageFor(name);
        // One coding that cannot be undone gives up the whole list. With a sixth known coding no
        // single name is at fault, so the whole header value is reported instead.
        if (!stage || decoder->stages_.size() >= std::size_t(kMostStages)) {
            if (unknown != nullptr) {
                *unknown = stage ? contentEncoding.trimmed() : name;
            }
            return nullptr;
        }
        decoder->stages_.push_back(std::move(stage));
    }
    if (decoder->stages_.empty()) {
        return nullptr;
    }
    return decoder;
}

// The sinks refer to the caller's sink and to each other, so they are good only during the decode
// or resume call that made them. At least one stage is needed, which forEncodings sees to.
std::vector<HttpContentDecoder::StageSink> HttpContentDecoder::chain(const Sink& sink) const {
    // Each stage hands its pieces to the next; the last one's go to the caller, and after each of
    // those the hold is asked.
    std::vector<StageSink> sinks(stages_.size());
    const Hold& hold = hold_;
    // A piece counts as delivered before the hold is asked, so held never means that it should be
    // sent again. With no hold set, the flow simply goes on.
    sinks.back() = [&sink, &hold](const QByteArray& piece) {
        if (!sink(piece)) {
            return Flow::stopped;
        }
        return hold && hold() ? Flow::held : Flow::more;
    };
    // Built from the back, since each sink needs the one after it. With two stages, sinks[1] is
    // the caller's and sinks[0] feeds stages_[1], passing it sinks[1]. The references stay good
    // because the vector has its full size from the start and never grows.
    for (std::size_t i = stages_.size() - 1; i > 0; --i) {
        Stage* following = stages_[i].get();
        const StageSink& after = sinks[i];
        sinks[i - 1] = [following, &after](const QByteArray& piece) { return following->feed(piece, after); };
    }
    return sinks;
}

HttpContentDecoder::Flow HttpContentDecoder::decode(QByteArrayView wire, const Sink& sink) {
    // Empty input leaves sawInput_ unset, so a response that names a coding but has no body passes
    // finish.
    if (wire.isEmpty()) {
        return Flow::more;
    }
    sawInput_ = true;
    const std::vector<StageSink> sinks = chain(sink);
    return stages_.front()->feed(wire, sinks.front());
}

HttpContentDecoder::Flow HttpContentDecoder::resume(const Sink& sink) {
    // A hold reaches every stage on its way out, the last one first: what the last one kept is
    // the oldest data, so it goes on first, then each one before it feeds it again.
    const std::vector<StageSink> sinks = chain(sink);
    for (std::size_t i = stages_.size(); i-- > 0;) {
        if (!stages_[i]->isHeld()) {
            continue;
        }
        // Each stage goes on with its own place in the chain, so what an earlier stage releases
        // still runs through all the later ones, which have let go of their kept data by then.
        const Flow flow = stages_[i]->resume(sinks[i]);
        // On a new hold the stages before this one keep their data untouched, and the next resume
        // reaches them after this one.
        if (flow != Flow::more) {
            return flow;
        }
    }
    return Flow::more;
}

bool HttpContentDecoder::isHeld() const {
    for (const auto& stage : stages_) {
        if (stage->isHeld()) {
            return true;
        }
    }
    return false;
}

// To be called when the body is over and nothing is held: it looks only at whether the stages
// reached their end, not at output still waiting in them.
void HttpContentDecoder::finish() const {
    if (!sawInput_) {
        return;
    }
    for (const auto& stage : stages_) {
        if (!stage->finished()) {
            throw HttpTransferError(HttpTransferError::Kind::cutShort, 61,
                                    QStringLiteral("The response ended in the middle of its %1 data.")
                                        .arg(QLatin1String(stage->name())));
        }
    }
}

}  // namespace brimvale
