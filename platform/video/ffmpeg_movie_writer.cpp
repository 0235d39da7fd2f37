/*
 * Writes a QuickTime movie through FFmpeg, with one H.264 picture stream and a settable number of
 * stereo AAC tracks. The constructor opens the encoders and streams before it creates the file and
 * writes the header. Pictures and sound are then appended separately, each with its own time,
 * turned into the encoder's format, encoded and passed to one interleaving muxer. Finishing
 * flushes the encoders and closes the file, while cancelling closes and deletes it. All of this
 * shares one State, whose done flag makes later appends and a second finish return without effect.
 */
#include "platform/video/movie_writer.h"

#include "platform/video/ffmpeg_support.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
}

#include <QFile>

#include <algorithm>
#include <vector>

namespace brimvale {
namespace {

using ffmpeg::CodecContextPtr;
using ffmpeg::FramePtr;
using ffmpeg::PacketPtr;

constexpr int kAudioRate = 48000;
constexpr std::int64_t kAudioBitRate = 192000;
// 90000 ticks a second give whole numbers for common picture rates: 3750 ticks a picture at 24 per
// second, 3000 at 30 and 1500 at 60.
constexpr AVRational kVideoTimeBase{1, 90000};
constexpr AVRational kAudioTimeBase{1, kAudioRate};

struct FifoFree {
    void operator()(AVAudioFifo* fifo) const { av_audio_fifo_free(fifo); }
};
using FifoPtr = std::unique_ptr<AVAudioFifo, FifoFree>;

// Turns a negative FFmpeg status into an exception; zero and positive values count as success. The
// last argument is true just for a full disk, so that case stays distinguishable from other
// failures of the same kind.
void require(MovieWriterError::Kind kind, int status, const char* what) {
    if (status < 0) {
        throw MovieWriterError(
            kind, QStringLiteral("%1: %2").arg(QString::fromLatin1(what), ffmpeg::statusText(status)),
            status == AVERROR(ENOSPC));
    }
}

// Takes the count as nanoseconds and rounds to the nearest tick. A time of 33333333 ns becomes
// 3000 video ticks or 1600 audio samples. Each time is converted from its absolute value, so
// rounding errors do not add up over a long movie.
std::int64_t ticks(MovieWriter::Time at, AVRational base) {
    return av_rescale_q(at.count(), AVRational{1, 1000000000}, base);
}

// While the movie runs, queued minus encoded is the number of samples waiting in the fifo. Both
// count from the start of the movie, so they serve as positions as well as totals.
struct AudioTrack {
    CodecContextPtr encoder;
    // Owned by the output context, as is the video stream, so it is not freed here.
    AVStream* stream = nullptr;
    FifoPtr fifo;
    std::int64_t queued = 0;   // samples taken into the track so far, silence included
    std::int64_t encoded = 0;  // samples handed to the encoder
};

}  // namespace

struct MovieWriter::State {
    MovieWriterSettings settings;
    AVFormatContext* output = nullptr;
    CodecContextPtr video;
    AVStream* videoStream = nullptr;
    ffmpeg::ScaleContextPtr scale;
    FramePtr frame;
    PacketPtr held;  // the newest video packet, written once the next one tells its duration
    std::vector<AudioTrack> audio;
    bool headerWritten = false;
    bool done = false;

    // The context does not close its own file handle, so that comes first. The handle is already
    // null after finish or cancel, because avio_closep clears it. The encoders are members and are
    // freed after this body.
    ~State() {
        if (output != nullptr) {
            if (output->pb != nullptr) {
                avio_closep(&output->pb);
            }
            avformat_free_context(output);
        }
    }

    void writeVideoPacket(AVPacket* packet) {
        // The muxer may choose another stream time base when the header is written, so times are
        // converted from the encoder's base. This changes the packet in place: its duration must
        // be set before, and it must pass through here only once.
        av_packet_rescale_ts(packet, video->time_base, videoStream->time_base);
        packet->stream_index = videoStream->index;
        require(MovieWriterError::Kind::encoding, av_interleaved_write_frame(output, packet),
                "writing the movie failed");
    }

    // Empties the encoder after each frame sent. EAGAIN means it wants another picture, EOF that a
    // flush is complete. Each new packet releases the one before it, so the newest always stays in
    // held until another arrives or finish writes it.
    void takeVideoPackets() {
        PacketPtr packet(av_packet_alloc());
        while (true) {
            const int status = avcodec_receive_packet(video.get(), packet.get());
            if (status == AVERROR(EAGAIN) || status == AVERROR_EOF) {
                return;
            }
            require(MovieWriterError::Kind::encoding, status, "video encoding failed");
            if (held) {
                // Pictures come at uneven times, so the duration is the distance to the next one:
                // packets at 0 and 4500 give the first 4500 ticks, or 50 ms. It is at least one
                // tick.
                held->duration = std::max<std::int64_t>(1, packet->pts - held->pts);
                writeVideoPacket(held.get());
            }
            held = std::move(packet);
            packet.reset(av_packet_alloc());
        }
    }

    // Sends one frame and writes every packet that is ready. Null samples start the flush, after
    // which the encoder takes no more frames. The single packet can be reused because the
    // interleaving write takes over its contents and leaves it blank.
    void encodeAudio(AudioTrack& track, const AVFrame* samples) {
        require(MovieWriterError::Kind::encoding, avcodec_send_frame(track.encoder.get(), samples),
                "audio encoding failed");
        const PacketPtr packet(av_packet_alloc());
        while (true) {
            const int status = avcodec_receive_packet(track.encoder.get(), packet.get());
            if (status == AVERROR(EAGAIN) || status == AVERROR_EOF) {
                return;
            }
            require(MovieWriterError::Kind::encoding, status, "audio encoding failed");
            av_packet_rescale_ts(packet.get(), track.encoder->time_base, track.stream->time_base);
            packet->stream_index = track.stream->index;
            require(MovieWriterError::Kind::encoding, av_interleaved_write_frame(output, packet.get()),
                    "writing the movie failed");
        }
    }

    // Encodes whole frames from the track's queue; with `all` the rest as a last short frame.
    void drainAudio(AudioTrack& track, bool all) {
        // The encoder takes frames of this fixed size, and only the last may be shorter, so the
        // rest waits for more sound. With a frame size of 1024, 1600 queued samples give one frame
        // and leave 576. Passing true for the second argument is therefore only right just before
        // the flush.
        const int frameSize = track.encoder->frame_size;
        while (av_audio_fifo_size(track.fifo.get()) >= frameSize ||
               (all && av_audio_fifo_size(track.fifo.get()) > 0)) {
            const int count = std::min(frameSize, av_audio_fifo_size(track.fifo.get()));
            const FramePtr samples(av_frame_alloc());
            // The sample count, format and channel layout must be set before av_frame_get_buffer,
            // which works out the size of the planes from them.
            samples->nb_samples = count;
            samples->format = track.encoder->sample_fmt;
            samples->sample_rate = kAudioRate;
            require(MovieWriterError::Kind::encoding,
                    av_channel_layout_copy(&samples->ch_layout, &track.encoder->ch_layout),
                    "audio encoding failed");
            require(MovieWriterError::Kind::encoding, av_frame_get_buffer(samples.get(), 0),
                    "audio encoding failed");
            av_audio_fifo_read(track.fifo.get(), reinterpret_cast<void**>(samples->data), count);
            // The time base is one sample, so the number of samples encoded before this frame is
            // its time: 0, then 1024, then 2048 for frames of 1024.
            samples->pts = track.encoded;
            track.encoded += count;
            encodeAudio(track, samples.get());
        }
    }
};

MovieWriter::MovieWriter(MovieWriterSettings settings) : state_(std::make_unique<State>()) {
    ffmpeg::quietLibraries();
    State& s = *state_;
    s.settings = std::move(settings);
    const QSize size = s.settings.size;
    // The 4:2:0 format stores colour at half the width and half the height, so both sides must be
    // even.
    if (size.width() <= 0 || size.height() <= 0 || size.width() % 2 != 0 || size.height() % 2 != 0) {
        throw MovieWriterError(
            MovieWriterError::Kind::unsupportedSize,
            QStringLiteral("%1 × %2 is no even size").arg(size.width()).arg(size.height()));
    }
    const QByteArray path = QFile::encodeName(s.settings.path);
    // Naming the container here makes the path's suffix irrelevant. No file exists yet, so a throw
    // before avio_open leaves nothing on disk, and the already built state_ member frees what was
    // opened.
    require(MovieWriterError::Kind::create,
            avformat_alloc_output_context2(&s.output, nullptr, "mov", path.constData()),
            "the movie cannot be made");

    const AVCodec* h264 = avcodec_find_encoder_by_name("libx264");
    if (h264 == nullptr) {
        throw MovieWriterError(MovieWriterError::Kind::unsupportedSize, QStringLiteral("no libx264 encoder"));
    }
    // The rate steers the bit rate and the keyframe distance. It does not place pictures in time,
    // since that comes from the time passed with each one.
    const int fps = std::clamp(s.settings.framesPerSecond, 1, 60);
    s.video.reset(avcodec_alloc_context3(h264));
    s.video->width = size.width();
    s.video->height = size.height();
    s.video->pix_fmt = AV_PIX_FMT_YUV420P;
    s.video->time_base = kVideoTimeBase;
    s.video->framerate = AVRational{fps, 1};
    // 0.12 bits per pixel with a floor of 2 Mbit/s: 1920 × 1080 at 30 gives 7464960, while 640 ×
    // 360 at 30 would give 829440 and is raised to 2000000.
    s.video->bit_rate = std::max<std::int64_t>(
        2000000, static_cast<std::int64_t>(double(size.width()) * size.height() * fps * 0.12));
    // At most 60 pictures between keyframes at a rate of 30, which is two seconds when pictures
    // come at the full rate.
    s.video->gop_size = 2 * fps;
    // Without B-frames packets leave in display order, which the durations in takeVideoPackets
    // depend on.
    s.video->max_b_frames = 0;
    s.video->profile = FF_PROFILE_H264_HIGH;
    // Such a container keeps the codec's parameter sets in its header instead of in the stream.
    // The flag has to be set before the encoder opens, because opening is what produces them.
    if (s.output->oformat->flags & AVFMT_GLOBALHEADER) {
        s.video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    AVDictionary* options = nullptr;
    // Encoding keeps pace with the screen on a few cores; pictures leave the encoder at once.
    av_dict_set(&options, "preset", "superfast", 0);
    av_dict_set(&options, "tune", "zerolatency", 0);
    av_dict_set(&options, "profile", "high", 0);
    const int opened = avcodec_open2(s.video.get(), h264, &options);
    // Freed before the status is checked, so a refusal does not leak the options.
    av_dict_free(&options);
    require(MovieWriterError::Kind::unsupportedSize, opened, "the video encoder refuses this size");
    s.videoStream = avformat_new_stream(s.output, nullptr);
    if (s.videoStream == nullptr) {
        throw MovieWriterError(MovieWriterError::Kind::unsupportedSize, QStringLiteral("no video track"));
    }
    // Copied only after the encoder is open, when its header data exists.
    require(MovieWriterError::Kind::unsupportedSize,
            avcodec_parameters_from_context(s.videoStream->codecpar, s.video.get()), "no video track");
    s.videoStream->time_base = kVideoTimeBase;

    for (int index = 0; index < s.settings.audioTracks; ++index) {
        const AVCodec* aac = avcodec_find_encoder(AV_CODEC_ID_AAC);
        if (aac == nullptr) {
            throw MovieWriterError(MovieWriterError::Kind::audioTrack, QStringLiteral("no AAC encoder"));
        }
        AudioTrack track;
        track.encoder.reset(avcodec_alloc_context3(aac));
        track.encoder->sample_rate = kAudioRate;
        track.encoder->sample_fmt = AV_SAMPLE_FMT_FLTP;
        track.encoder->bit_rate = kAudioBitRate;
        av_channel_layout_default(&track.encoder->ch_layout, 2);
        track.encoder->time_base = kAudioTimeBase;
        if (s.output->oformat->flags & AVFMT_GLOBALHEADER) {
            track.encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        }
        require(MovieWriterError::Kind::audioTrack, avcodec_open2(track.encoder.get(), aac, nullptr),
                "the audio encoder cannot be opened");
        track.stream = avformat_new_stream(s.output, nullptr);
        if (track.stream == nullptr) {
            throw MovieWriterError(MovieWriterError::Kind::audioTrack, QStringLiteral("no audio track"));
        }
        require(MovieWriterError::Kind::audioTrack,
                avcodec_parameters_from_context(track.stream->codecpar, track.encoder.get()),
                "no audio track");
        track.stream->time_base = kAudioTimeBase;
        // Room for one second to begin with; the fifo grows when more is written. Its planar float
        // layout matches the encoder's sample format, so drainAudio can read straight into a
        // frame.
        track.fifo.reset(av_audio_fifo_alloc(AV_SAMPLE_FMT_FLTP, 2, kAudioRate));
        s.audio.push_back(std::move(track));
    }

    require(MovieWriterError::Kind::create, avio_open(&s.output->pb, path.constData(), AVIO_FLAG_WRITE),
            "the movie file cannot be created");
    // A constructor that throws runs no destructor: the file it began is removed here.
    try {
        require(MovieWriterError::Kind::create, avformat_write_header(s.output, nullptr),
                "the movie cannot be started");
        s.headerWritten = true;

        // One frame serves all pictures; appendPicture fills it anew each time.
        s.frame.reset(av_frame_alloc());
        s.frame->format = AV_PIX_FMT_YUV420P;
        s.frame->width = size.width();
        s.frame->height = size.height();
        require(MovieWriterError::Kind::create, av_frame_get_buffer(s.frame.get(), 0), "no picture memory");
        // Both sides have the same size, so this converts only the colour format. It is also why
        // appendPicture accepts no other picture size.
        s.scale.reset(sws_getContext(size.width(), size.height(), AV_PIX_FMT_BGR0, size.width(), size.height(),
                                     AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr));
        if (!s.scale) {
            throw MovieWriterError(MovieWriterError::Kind::create, QStringLiteral("no colour conversion"));
        }
    } catch (const MovieWriterError&) {
        cancel();
        throw;
    }
}

// A writer dropped before finish or cancel leaves no partial file behind.
MovieWriter::~MovieWriter() {
    if (state_ && !state_->done) {
        cancel();
    }
}

const MovieWriterSettings& MovieWriter::settings() const {
    return state_->settings;
}

void MovieWriter::appendPicture(const VideoPicture& picture, Time at) {
    State& s = *state_;
    if (s.done || !picture.isValid() || picture.size != s.settings.size) {
        return;
    }
    // The encoder may still hold a reference to the buffers of the last picture. This gives the
    // frame fresh ones in that case, so that the conversion does not overwrite a picture in use.
    require(MovieWriterError::Kind::encoding, av_frame_make_writable(s.frame.get()), "video encoding failed");
    const auto* source = reinterpret_cast<const std::uint8_t*>(picture.pixels.constData());
    const int stride = picture.stride;
    sws_scale(s.scale.get(), &source, &stride, 0, picture.size.height(), s.frame->data, s.frame->linesize);
    s.frame->pts = ticks(at, s.video->time_base);
    require(MovieWriterError::Kind::encoding, avcodec_send_frame(s.video.get(), s.frame.get()),
            "video encoding failed");
    s.takeVideoPackets();
}

void MovieWriter::appendAudio(int track, std::span<const float> interleavedStereo, Time at) {
    State& s = *state_;
    if (s.done || track < 0 || track >= static_cast<int>(s.audio.size())) {
        return;
    }
    AudioTrack& target = s.audio[static_cast<std::size_t>(track)];
    // Two values make one stereo sample; an odd value at the end is dropped.
    const auto frames = static_cast<std::int64_t>(interleavedStereo.size() / 2);
    const std::int64_t start = ticks(at, kAudioTimeBase);
    std::int64_t skip = 0;
    if (start > target.queued) {
        // A gap (samples lost on the way): silence keeps the rest in place.
        const auto gap = static_cast<int>(start - target.queued);
        std::vector<float> silence(static_cast<std::size_t>(gap), 0.0F);
        void* planes[2] = {silence.data(), silence.data()};
        av_audio_fifo_write(target.fifo.get(), planes, gap);
        target.queued = start;
    } else {
        // Sound that overlaps what the track already has is cut at its front. With 48100 samples
        // queued, 480 new ones starting at 48000 lose their first 100 and keep 380. A block that
        // lies wholly in the past is skipped altogether.
        skip = std::min(frames, target.queued - start);
    }
    const std::int64_t kept = frames - skip;
    if (kept <= 0) {
        return;
    }
    std::vector<float> left(static_cast<std::size_t>(kept));
    std::vector<float> right(static_cast<std::size_t>(kept));
    // The fifo takes one plane per channel, so the interleaved pairs are split. With 100 samples
    // skipped, the first pair read is at 200 and 201.
    for (std::int64_t index = 0; index < kept; ++index) {
        left[static_cast<std::size_t>(index)] =
            interleavedStereo[static_cast<std::size_t>(2 * (index + skip))];
        right[static_cast<std::size_t>(index)] =
            interleavedStereo[static_cast<std::size_t>(2 * (index + skip) + 1)];
    }
    void* planes[2] = {left.data(), right.data()};
    av_audio_fifo_write(target.fifo.get(), planes, static_cast<int>(kept));
    target.queued += kept;
    s.drainAudio(target, false);
}

void MovieWriter::finish(Time end) {
    State& s = *state_;
    if (s.done) {
        return;
    }
    s.done = true;
    // A null frame tells the encoder that no more pictures come, so takeVideoPackets runs on until
    // EOF.
    require(MovieWriterError::Kind::encoding, avcodec_send_frame(s.video.get(), nullptr),
            "video encoding failed");
    s.takeVideoPackets();
    if (s.held) {
        // The last picture has no successor, so it lasts until the end: shown from 2.9 s in a
        // movie of 3 s it gets 270000 − 261000 = 9000 ticks. Without any picture nothing is held.
        s.held->duration = std::max<std::int64_t>(1, ticks(end, s.video->time_base) - s.held->pts);
        s.writeVideoPacket(s.held.get());
        s.held.reset();
    }
    const std::int64_t endSamples = ticks(end, kAudioTimeBase);
    for (AudioTrack& track : s.audio) {
        // The sound ends with the picture: what lies beyond is left out.
        const std::int64_t beyond = track.queued - endSamples;
        if (beyond > 0) {
            // Only sound still in the fifo can be cut. For an end at 144000 with 144500 queued and
            // 900 waiting, the oldest 400 stay. If fewer wait than lie beyond the end, all of them
            // go, and what the encoder already has remains.
            const int keep = std::max(0, av_audio_fifo_size(track.fifo.get()) - static_cast<int>(beyond));
            std::vector<float> left(static_cast<std::size_t>(keep));
            std::vector<float> right(static_cast<std::size_t>(keep));
            void* planes[2] = {left.data(), right.data()};
            av_audio_fifo_read(track.fifo.get(), planes, keep);
            // A fifo drops samples only from its front, so the part to keep is read out, the rest
            // discarded and the kept part put back.
            av_audio_fifo_reset(track.fifo.get());
            av_audio_fifo_write(track.fifo.get(), planes, keep);
        }
        s.drainAudio(track, true);
        s.encodeAudio(track, nullptr);
    }
    // The trailer needs the open file and all packets, so it follows the flushes. Closing writes
    // out what is still buffered and can fail too, for example on a full disk, so its status is
    // checked as well.
    require(MovieWriterError::Kind::encoding, av_write_trailer(s.output), "the movie cannot be finished");
    require(MovieWriterError::Kind::encoding, avio_closep(&s.output->pb), "the movie cannot be finished");
}

void MovieWriter::cancel() {
    State& s = *state_;
    s.done = true;
    if (s.output != nullptr && s.output->pb != nullptr) {
        // Closed before the file is removed, since some platforms refuse to delete an open file.
        // The handle becomes null, so ~State does not close it again.
        avio_closep(&s.output->pb);
    }
    QFile::remove(s.settings.path);
}

}  // namespace brimvale
