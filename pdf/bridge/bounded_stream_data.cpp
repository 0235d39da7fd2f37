/*
 * Decodes a stream into memory under a size limit: qpdf pushes decoded pieces into BoundedSink,
 * which throws once a piece would exceed the limit.
 */
#include "pdf/bridge/bounded_stream_data.h"

#include <qpdf/Pipeline.hh>

#include <stdexcept>

namespace brimvale::bv {

namespace {

// Collects decoded bytes and stops the decoder once they pass the limit.
class BoundedSink : public Pipeline {
public:
    explicit BoundedSink(qint64 limit) : Pipeline("bounded sink", nullptr), limit_(limit) {}

    void write(unsigned char const* data, size_t length) override {
        // Compares with the room left. With a limit of 10 and 8 bytes held, 2 more fit exactly and
        // 3 throw; the piece is refused before it is stored.
        if (overflowed_ || static_cast<qint64>(length) > limit_ - bytes_.size()) {
            // The flag outlasts the exception, so the overflow is still known if something on the
            // way catches it.
            overflowed_ = true;
            throw std::length_error("decoded stream too large");
        }
        bytes_.append(reinterpret_cast<const char*>(data), static_cast<qsizetype>(length));
    }
    void finish() override {}

    bool overflowed() const { return overflowed_; }
    QByteArray& bytes() { return bytes_; }

private:
    qint64 limit_;
    bool overflowed_ = false;
    QByteArray bytes_;
};

}  // namespace

std::optional<QByteArray> boundedStreamData(QPDFObjectHandle stream, qint64 limit,
                                            qpdf_stream_decode_level_e level) {
    BoundedSink sink(limit);
    bool decoded = false;
    try {
        bool attempted = false;
        // Without the check of attempted, bytes passed through with their filters still on would
        // count as decoded.
        decoded = stream.pipeStreamData(&sink, &attempted, 0, level, true, false) && attempted;
    } catch (const std::exception&) {
        decoded = false;
    }
    if (!decoded || sink.overflowed()) {
        return std::nullopt;
    }
    return std::move(sink.bytes());
}

}  // namespace brimvale::bv
