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

// gzip, possibly several members one after the other, or deflate, whose zlib wrapper many
// servers leave out: the first two bytes tell which.
class ZlibStage : public HttpContentDecoder::Stage {
public:
    explicit ZlibStage(bool gzip) : gzip_(gzip) {}
    ~ZlibStage() override {
        if (initialised_) {
            inflateEnd(&stream_);
        }
    }
    ZlibStage(const ZlibStage&) = delete;
    ZlibStage& operator=(const ZlibStage&) = delete;

    bool feed(QByteArrayView input, const HttpContentDecoder::Sink& next) override {
        QByteArray held;
        if (!initialised_) {
            if (gzip_) {
                start(15 + 16);
            } else {
                head_.append(input.data(), input.size());
                if (head_.size() < 2) {
                    return true;
                }
                held = std::exchange(head_, {});
                input = held;
                const unsigned first = uchar(held[0]);
                const unsigned second = uchar(held[1]);
                const bool wrapped =
                    (first & 0x0F) == 8 && (first >> 4) <= 7 && ((first << 8) | second) % 31 == 0;
                start(wrapped ? 15 : -15);
            }
        }
        while (!input.isEmpty()) {
            if (ended_) {
                // Another gzip member may follow; anything else after the end is ignored.
                if (!gzip_ || uchar(input[0]) != 0x1f) {
                    return true;
                }
                inflateReset(&stream_);
                ended_ = false;
            }
            stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
            stream_.avail_in = uInt(input.size());
            for (;;) {
                out_.resize(HttpContentDecoder::kPieceBytes);
                stream_.next_out = reinterpret_cast<Bytef*>(out_.data());
                stream_.avail_out = uInt(out_.size());
                const int status = inflate(&stream_, Z_NO_FLUSH);
                if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) {
                    throw damaged(name());
                }
                const qsizetype produced = out_.size() - qsizetype(stream_.avail_out);
                if (produced > 0 && !next(QByteArray(out_.constData(), produced))) {
                    return false;
                }
                if (status == Z_STREAM_END) {
                    ended_ = true;
                    break;
                }
                if (status == Z_BUF_ERROR || (stream_.avail_in == 0 && stream_.avail_out > 0)) {
                    break;
                }
            }
            input = input.sliced(input.size() - qsizetype(stream_.avail_in));
        }
        return true;
    }

    bool finished() const override { return ended_; }
    const char* name() const override { return gzip_ ? "gzip" : "deflate"; }

private:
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
    z_stream stream_{};
    QByteArray head_;
    QByteArray out_;
};

class BrotliStage : public HttpContentDecoder::Stage {
public:
    BrotliStage() : state_(BrotliDecoderCreateInstance(nullptr, nullptr, nullptr)) {}
    ~BrotliStage() override { BrotliDecoderDestroyInstance(state_); }
    BrotliStage(const BrotliStage&) = delete;
    BrotliStage& operator=(const BrotliStage&) = delete;

    bool feed(QByteArrayView input, const HttpContentDecoder::Sink& next) override {
        if (state_ == nullptr) {
            throw damaged(name());
        }
        const auto* in = reinterpret_cast<const uint8_t*>(input.data());
        size_t availableIn = size_t(input.size());
        for (;;) {
            out_.resize(HttpContentDecoder::kPieceBytes);
            auto* out = reinterpret_cast<uint8_t*>(out_.data());
            size_t availableOut = size_t(out_.size());
            const BrotliDecoderResult result =
                BrotliDecoderDecompressStream(state_, &availableIn, &in, &availableOut, &out, nullptr);
            if (result == BROTLI_DECODER_RESULT_ERROR) {
                throw damaged(name());
            }
            const qsizetype produced = out_.size() - qsizetype(availableOut);
            if (produced > 0 && !next(QByteArray(out_.constData(), produced))) {
                return false;
            }
            if (result != BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) {
                return true;
            }
        }
    }

    bool finished() const override { return state_ != nullptr && BrotliDecoderIsFinished(state_); }
    const char* name() const override { return "br"; }

private:
    BrotliDecoderState* state_;
    QByteArray out_;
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

    bool feed(QByteArrayView input, const HttpContentDecoder::Sink& next) override {
        if (stream_ == nullptr) {
            throw damaged(name());
        }
        ZSTD_inBuffer in{input.data(), size_t(input.size()), 0};
        for (;;) {
            out_.resize(HttpContentDecoder::kPieceBytes);
            ZSTD_outBuffer out{out_.data(), size_t(out_.size()), 0};
            const size_t hint = ZSTD_decompressStream(stream_, &out, &in);
            if (ZSTD_isError(hint)) {
                throw damaged(name());
            }
            frameEnded_ = hint == 0;
            if (out.pos > 0 && !next(QByteArray(out_.constData(), qsizetype(out.pos)))) {
                return false;
            }
            if (out.pos < out.size && in.pos == in.size) {
                return true;
            }
        }
    }

    bool finished() const override { return frameEnded_; }
    const char* name() const override { return "zstd"; }

private:
    ZSTD_DStream* stream_;
    bool frameEnded_ = false;
    QByteArray out_;
};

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

std::unique_ptr<HttpContentDecoder> HttpContentDecoder::forEncodings(const QByteArray& contentEncoding,
                                                                     QByteArray* unknown) {
    auto decoder = std::make_unique<HttpContentDecoder>();
    const QList<QByteArray> codings = contentEncoding.split(',');
    // Listed in the order they were applied: the last one comes off first.
    for (auto coding = codings.crbegin(); coding != codings.crend(); ++coding) {
        const QByteArray name = coding->trimmed().toLower();
        if (name.isEmpty() || name == "identity") {
            continue;
        }
        std::unique_ptr<Stage> stage = stageFor(name);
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

bool HttpContentDecoder::decode(QByteArrayView wire, const Sink& sink) {
    if (wire.isEmpty()) {
        return true;
    }
    sawInput_ = true;
    // Each stage hands its pieces to the next; the last one's go to the caller.
    std::vector<Sink> sinks(stages_.size());
    sinks.back() = sink;
    for (std::size_t i = stages_.size() - 1; i > 0; --i) {
        Stage* following = stages_[i].get();
        const Sink& after = sinks[i];
        sinks[i - 1] = [following, &after](const QByteArray& piece) { return following->feed(piece, after); };
    }
    return stages_.front()->feed(wire, sinks.front());
}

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
