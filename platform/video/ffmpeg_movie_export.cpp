/*
 * Writes a movie's video and sound to an MP4 file. The audio tracks are counted first: with none
 * or one, packets are copied without decoding; with two or more, the video is still copied, but
 * the sound is decoded, run through a filter graph that sums it, and encoded as one AAC track.
 * Both paths keep the order the muxer demands: add the streams, write the header, then packets,
 * then the trailer. Failures are thrown as MovieExportError, and the smart pointers release what
 * was open by then.
 */
#include "platform/video/movie_export.h"

#include "platform/video/ffmpeg_support.h"

extern "C" {
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

#include <QFile>

#include <algorithm>
#include <cinttypes>
#include <memory>
#include <vector>

namespace brimvale {
namespace {

using ffmpeg::CodecContextPtr;
using ffmpeg::FramePtr;
using ffmpeg::PacketPtr;

// The graph resamples to this rate and the encoder's time base is its inverse, so a timestamp in
// the mix is simply a count of samples.
constexpr int kMixRate = 48000;
constexpr std::int64_t kMixBitRate = 192000;

// Closes the file as well as freeing the context. The library wants the address of a pointer so
// that it can null it; here that is the deleter's own copy.
struct InputClose {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
using InputPtr = std::unique_ptr<AVFormatContext, InputClose>;

// avformat_free_context does not close the file that startWriting opened, so it is closed first.
// pb is still null when an export fails before startWriting.
struct OutputFree {
    void operator()(AVFormatContext* context) const {
        if (context->pb != nullptr && !(context->oformat->flags & AVFMT_NOFILE)) {
            avio_closep(&context->pb);
        }
        avformat_free_context(context);
    }
};
using OutputPtr = std::unique_ptr<AVFormatContext, OutputFree>;

// Freeing the graph frees its filters too, which is why AudioMix keeps plain pointers to its
// sources and sink.
struct GraphFree {
    void operator()(AVFilterGraph* graph) const { avfilter_graph_free(&graph); }
};
using GraphPtr = std::unique_ptr<AVFilterGraph, GraphFree>;

// The stage tells how far the export had come: once startWriting has begun, failures carry
// Stage::write, including those of reading and decoding. The status need not come from a failed
// call; AVERROR(ENOMEM) is passed where a function merely returned null.
[[noreturn]] void fail(MovieExportError::Stage stage, const char* what, int status) {
    throw MovieExportError(
        stage, QStringLiteral("%1: %2").arg(QString::fromLatin1(what), ffmpeg::statusText(status)));
}

void check(MovieExportError::Stage stage, int status, const char* what) {
    if (status < 0) {
        fail(stage, what, status);
    }
}

// On failure avformat_open_input frees what it allocated and leaves the pointer null, so ownership
// is taken only after the check. From there a throw closes the input.
InputPtr openInput(const QString& path) {
    AVFormatContext* raw = nullptr;
    const QByteArray name = QFile::encodeName(path);
    check(MovieExportError::Stage::read, avformat_open_input(&raw, name.constData(), nullptr, nullptr),
          "the movie cannot be opened");
    InputPtr input(raw);
    check(MovieExportError::Stage::read, avformat_find_stream_info(input.get(), nullptr),
          "the movie's tracks cannot be read");
    return input;
}

// Naming the format makes the result MP4 whatever the path's extension says. This only allocates
// the context; the file itself is created in startWriting.
OutputPtr openOutput(const QString& path) {
    AVFormatContext* raw = nullptr;
    const QByteArray name = QFile::encodeName(path);
    check(MovieExportError::Stage::prepare,
          avformat_alloc_output_context2(&raw, nullptr, "mp4", name.constData()),
          "the MPEG-4 writer cannot be made");
    return OutputPtr(raw);
}

// The new stream belongs to the output context. Its time base is only a wish: writing the header
// may replace it, so packets are rescaled to whatever the stream holds when they are written.
AVStream* copiedStream(AVFormatContext* output, const AVStream* source) {
    AVStream* stream = avformat_new_stream(output, nullptr);
    if (stream == nullptr) {
        fail(MovieExportError::Stage::prepare, "a track cannot be added", AVERROR(ENOMEM));
    }
    check(MovieExportError::Stage::prepare, avcodec_parameters_copy(stream->codecpar, source->codecpar),
          "a track cannot be copied");
    stream->codecpar->codec_tag = 0;  // the MPEG-4 writer picks its own tag
    stream->time_base = source->time_base;
    return stream;
}

// To be called once the output has its streams, since the header describes them and none can be
// added afterwards.
void startWriting(AVFormatContext* output, const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    check(MovieExportError::Stage::write, avio_open(&output->pb, name.constData(), AVIO_FLAG_WRITE),
          "the output file cannot be created");
    AVDictionary* options = nullptr;
    // Has the trailer step move the index to the front of the file, so that a player can start
    // before it has the whole file.
    av_dict_set(&options, "movflags", "+faststart", 0);
    const int status = avformat_write_header(output, &options);
    // The library leaves the options it did not use in the dictionary. It is freed before the
    // check because the check may throw.
    av_dict_free(&options);
    check(MovieExportError::Stage::write, status, "the output cannot be started");
}

// Moves a packet onto an output track. The time stays the same in other units: 90 in units of 1/30
// s becomes 48000 in units of 1/16000 s, both three seconds. The muxer queues packets to
// interleave the tracks by time, so video and mixed sound may arrive somewhat out of step. It
// takes over the packet's reference and leaves the packet blank, ready for reuse.
void writePacket(AVFormatContext* output, AVPacket* packet, AVRational from, AVStream* to) {
    av_packet_rescale_ts(packet, from, to->time_base);
    packet->stream_index = to->index;
    // The byte position belonged to the input file; -1 means unknown.
    packet->pos = -1;
    check(MovieExportError::Stage::write, av_interleaved_write_frame(output, packet), "writing failed");
}

// Returns stream indices in the container's order, or an empty list for a silent movie.
std::vector<int> audioStreams(const AVFormatContext* input) {
    std::vector<int> audio;
    for (unsigned index = 0; index < input->nb_streams; ++index) {
        if (input->streams[index]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO) {
            audio.push_back(static_cast<int>(index));
        }
    }
    return audio;
}

// A negative result is the library's error code and goes into the exception as it is. The cast
// only satisfies the library's signature.
int videoStream(const AVFormatContext* input) {
    const int index =
        av_find_best_stream(const_cast<AVFormatContext*>(input), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (index < 0) {
        fail(MovieExportError::Stage::read, "the movie has no video track", index);
    }
    return index;
}

// Copies the video and at most one audio track as they are.
void passThrough(AVFormatContext* input, const QString& outputPath) {
    OutputPtr output = openOutput(outputPath);
    // Indexed by input stream. An entry left null, as for subtitles or data, means that stream's
    // packets are read and dropped.
    std::vector<AVStream*> mapped(input->nb_streams, nullptr);
    const int video = videoStream(input);
    mapped[static_cast<std::size_t>(video)] = copiedStream(output.get(), input->streams[video]);
    for (const int audio : audioStreams(input)) {
        mapped[static_cast<std::size_t>(audio)] = copiedStream(output.get(), input->streams[audio]);
    }
    startWriting(output.get(), outputPath);
    const PacketPtr packet(av_packet_alloc());
    while (true) {
        const int status = av_read_frame(input, packet.get());
        if (status == AVERROR_EOF) {
            break;
        }
        check(MovieExportError::Stage::write, status, "the movie cannot be read");
        AVStream* target = mapped[static_cast<std::size_t>(packet->stream_index)];
        if (target != nullptr) {
            writePacket(output.get(), packet.get(), input->streams[packet->stream_index]->time_base, target);
        }
        // Needed for the dropped packets; one that was written is already blank, and releasing it
        // again does nothing.
        av_packet_unref(packet.get());
    }
    // Flushes the packets still queued for interleaving and writes the index, without which an MP4
    // cannot be played.
    check(MovieExportError::Stage::write, av_write_trailer(output.get()), "the output cannot be finished");
}

// Several audio tracks: each decoded, delayed to its own start, turned down to 1/n and summed.
class AudioMix {
public:
    // The input is borrowed and must outlive the mix. A track's position in the stream list is its
    // slot, which also indexes decoders_ and sources_; the three must keep the same order.
    AudioMix(AVFormatContext* input, const std::vector<int>& streams, double movieSeconds)
        : input_(input), streams_(streams), movieSeconds_(movieSeconds) {}

    // Must run before the header is written, because it adds the mixed track. The graph comes
    // last: it needs the sample formats of the opened decoders and the frame size that the encoder
    // sets when it opens.
    void prepare(AVFormatContext* output) {
        for (const int index : streams_) {
            const AVStream* stream = input_->streams[index];
            const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
            if (codec == nullptr) {
                fail(MovieExportError::Stage::prepare, "an audio track cannot be decoded",
                     AVERROR_DECODER_NOT_FOUND);
            }
            CodecContextPtr decoder(avcodec_alloc_context3(codec));
            check(MovieExportError::Stage::prepare,
                  avcodec_parameters_to_context(decoder.get(), stream->codecpar),
                  "an audio track cannot be decoded");
            // Lets the decoder correct a timestamp when it trims padding samples from the start of
            // a track.
            decoder->pkt_timebase = stream->time_base;
            check(MovieExportError::Stage::prepare, avcodec_open2(decoder.get(), codec, nullptr),
                  "an audio track cannot be decoded");
            decoders_.push_back(std::move(decoder));
        }
        const AVCodec* aac = avcodec_find_encoder(AV_CODEC_ID_AAC);
        if (aac == nullptr) {
            fail(MovieExportError::Stage::prepare, "no AAC encoder", AVERROR_ENCODER_NOT_FOUND);
        }
        encoder_.reset(avcodec_alloc_context3(aac));
        encoder_->sample_rate = kMixRate;
        encoder_->sample_fmt = AV_SAMPLE_FMT_FLTP;
        encoder_->bit_rate = kMixBitRate;
        av_channel_layout_default(&encoder_->ch_layout, 2);
        encoder_->time_base = AVRational{1, kMixRate};
        // MP4 stores the AAC configuration in its header, not in the packets. The flag must be set
        // before the encoder opens, so that the configuration is there when the parameters are
        // copied to the stream below.
        if (output->oformat->flags & AVFMT_GLOBALHEADER) {
            encoder_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        }
        check(MovieExportError::Stage::prepare, avcodec_open2(encoder_.get(), aac, nullptr),
              "the AAC encoder cannot be opened");
        stream_ = avformat_new_stream(output, nullptr);
        if (stream_ == nullptr) {
            fail(MovieExportError::Stage::prepare, "a track cannot be added", AVERROR(ENOMEM));
        }
        check(MovieExportError::Stage::prepare,
              avcodec_parameters_from_context(stream_->codecpar, encoder_.get()),
              "the mixed track cannot be described");
        stream_->time_base = encoder_->time_base;
        buildGraph();
    }

    bool handles(int streamIndex) const {
        return std::find(streams_.begin(), streams_.end(), streamIndex) != streams_.end();
    }

    // Only for packets that handles() accepts: for another stream slotOf returns the number of
    // tracks, one past the last decoder.
    void decode(AVFormatContext* output, const AVPacket* packet) {
        const std::size_t slot = slotOf(packet->stream_index);
        feedDecoder(output, slot, packet);
    }

    // Call once, after the last packet and before the trailer. Each stage is emptied before the
    // next: a null packet brings out the frames a decoder still holds, then a null frame ends that
    // track in the graph. Only when the last track has ended can the mix run to its own end, and
    // the encoder is flushed after that.
    void finish(AVFormatContext* output) {
        for (std::size_t slot = 0; slot < decoders_.size(); ++slot) {
            feedDecoder(output, slot, nullptr);
            check(MovieExportError::Stage::write, av_buffersrc_add_frame(sources_[slot], nullptr),
                  "mixing failed");
        }
        drainMix(output);
        encode(output, nullptr);
    }

private:
    std::size_t slotOf(int streamIndex) const {
        return static_cast<std::size_t>(std::find(streams_.begin(), streams_.end(), streamIndex) -
                                        streams_.begin());
    }

    // Builds one chain per track, from in0, in1 and so on to v0, v1 and so on, and joins them in a
    // single mixer that ends in the sink.
    void buildGraph() {
        graph_.reset(avfilter_graph_alloc());
        const AVFilter* buffer = avfilter_get_by_name("abuffer");
        const AVFilter* sink = avfilter_get_by_name("abuffersink");
        // The container's start is in microseconds, and so is each track's start once it is
        // rescaled below.
        const std::int64_t movieStart = input_->start_time == AV_NOPTS_VALUE ? 0 : input_->start_time;
        QString description;
        for (std::size_t slot = 0; slot < streams_.size(); ++slot) {
            const AVStream* stream = input_->streams[streams_[slot]];
            const AVCodecContext* decoder = decoders_[slot].get();
            char layout[128] = {};
            av_channel_layout_describe(&decoder->ch_layout, layout, sizeof layout);
            // The time base is the stream's, not the decoder's, because feedDecoder passes
            // timestamps on in the stream's units.
            const QString arguments =
                QStringLiteral("time_base=%1/%2:sample_rate=%3:sample_fmt=%4:channel_layout=%5")
                    .arg(stream->time_base.num)
                    .arg(stream->time_base.den)
                    .arg(decoder->sample_rate)
                    .arg(QString::fromLatin1(av_get_sample_fmt_name(decoder->sample_fmt)),
                         QString::fromLatin1(layout));
            AVFilterContext* source = nullptr;
            check(MovieExportError::Stage::prepare,
                  avfilter_graph_create_filter(&source, buffer,
                                               QStringLiteral("in%1").arg(slot).toLatin1().constData(),
                                               arguments.toLatin1().constData(), nullptr, graph_.get()),
                  "the audio mix cannot be set up");
            sources_.push_back(source);
            // A track that starts late keeps its place against the picture.
            const std::int64_t start =
                stream->start_time == AV_NOPTS_VALUE
                    ? 0
                    : av_rescale_q(stream->start_time, stream->time_base, AV_TIME_BASE_Q);
            // Microseconds to milliseconds: a track starting at 1,500,000 in a movie starting at
            // 500,000 is delayed by 1000 ms. A track that starts before the movie's start gets no
            // delay.
            const std::int64_t delayMs = std::max<std::int64_t>(0, (start - movieStart) / 1000);
            // Each track is turned down before the sum, to 0.333333 for three, so tracks at full
            // level together stay within full scale. "all=1" delays both channels; otherwise only
            // the first would move.
            description += QStringLiteral(
                               "[in%1]aresample=%2,aformat=sample_fmts=fltp:channel_layouts=stereo,"
                               "adelay=delays=%3:all=1,volume=%4[v%1];")
                               .arg(slot)
                               .arg(kMixRate)
                               .arg(delayMs)
                               .arg(1.0 / static_cast<double>(streams_.size()), 0, 'f', 6);
        }
        for (std::size_t slot = 0; slot < streams_.size(); ++slot) {
            description += QStringLiteral("[v%1]").arg(slot);
        }
        // The tracks are already turned down, so the mixer's own scaling is off; it would raise
        // the remaining tracks whenever one ended. The mix lasts as long as its longest track and
        // is then cut at the movie's length.
        description += QStringLiteral("amix=inputs=%1:duration=longest:normalize=0,atrim=end=%2[out]")
                           .arg(streams_.size())
                           .arg(movieSeconds_, 0, 'f', 6);
        check(MovieExportError::Stage::prepare,
              avfilter_graph_create_filter(&sink_, sink, "out", nullptr, nullptr, graph_.get()),
              "the audio mix cannot be set up");
        // The names are seen from outside the description: "inputs" lists what its open outputs
        // feed, here the sink, and "outputs" lists what feeds its open inputs. The labels are
        // duplicated because freeing the list frees them.
        AVFilterInOut* inputs = avfilter_inout_alloc();
        inputs->name = av_strdup("out");
        inputs->filter_ctx = sink_;
        inputs->pad_idx = 0;
        inputs->next = nullptr;
        AVFilterInOut* outputs = nullptr;
        // Runs backwards and puts each entry in front, so the list ends up in slot order: three
        // tracks are visited as 2, 1, 0. Testing before the decrement keeps the unsigned counter
        // from wrapping inside the loop.
        for (std::size_t slot = streams_.size(); slot-- > 0;) {
            AVFilterInOut* entry = avfilter_inout_alloc();
            entry->name = av_strdup(QStringLiteral("in%1").arg(slot).toLatin1().constData());
            entry->filter_ctx = sources_[slot];
            entry->pad_idx = 0;
            entry->next = outputs;
            outputs = entry;
        }
        const int status = avfilter_graph_parse_ptr(graph_.get(), description.toLatin1().constData(), &inputs,
                                                    &outputs, nullptr);
        // The parser leaves in the lists whatever it did not link. Both are freed before the
        // status is checked, since the check may throw.
        avfilter_inout_free(&inputs);
        avfilter_inout_free(&outputs);
        check(MovieExportError::Stage::prepare, status, "the audio mix cannot be set up");
        check(MovieExportError::Stage::prepare, avfilter_graph_config(graph_.get(), nullptr),
              "the audio mix cannot be set up");
        // The AAC encoder takes frames of one fixed size, and only the last may be shorter. The
        // sink therefore regroups the samples, whatever sizes the tracks' decoders deliver.
        av_buffersink_set_frame_size(sink_, static_cast<unsigned>(encoder_->frame_size));
    }

    // A null packet puts the decoder into draining. Every frame is fetched before returning, so
    // the decoder has room for the next packet.
    void feedDecoder(AVFormatContext* output, std::size_t slot, const AVPacket* packet) {
        AVCodecContext* decoder = decoders_[slot].get();
        const int sent = avcodec_send_packet(decoder, packet);
        if (sent < 0 && sent != AVERROR_EOF) {
            fail(MovieExportError::Stage::write, "an audio track cannot be decoded", sent);
        }
        const FramePtr frame(av_frame_alloc());
        while (true) {
            // A packet may yield no frame or several. EAGAIN means the decoder wants more input,
            // EOF that it has been drained; neither is an error.
            const int status = avcodec_receive_frame(decoder, frame.get());
            if (status == AVERROR(EAGAIN) || status == AVERROR_EOF) {
                break;
            }
            check(MovieExportError::Stage::write, status, "an audio track cannot be decoded");
            // Falls back on the packet's decoding time where a presentation time is missing, so
            // the mixer can still place the frame.
            frame->pts = frame->best_effort_timestamp;
            // The graph takes its own reference, so ours remains and is released below.
            check(MovieExportError::Stage::write,
                  av_buffersrc_add_frame_flags(sources_[slot], frame.get(), AV_BUFFERSRC_FLAG_KEEP_REF),
                  "mixing failed");
            av_frame_unref(frame.get());
        }
        drainMix(output);
    }

    // Passes on what the mixer can give now. EAGAIN usually means it is waiting for samples of
    // another track.
    void drainMix(AVFormatContext* output) {
        const FramePtr mixed(av_frame_alloc());
        while (true) {
            const int status = av_buffersink_get_frame(sink_, mixed.get());
            if (status == AVERROR(EAGAIN) || status == AVERROR_EOF) {
                return;
            }
            check(MovieExportError::Stage::write, status, "mixing failed");
            // Timestamps are counted afresh from the samples sent: frames of 1024 samples get 0,
            // 1024, 2048. The encoder thus sees a track without gaps or steps back.
            mixed->pts = nextPts_;
            nextPts_ += mixed->nb_samples;
            encode(output, mixed.get());
            av_frame_unref(mixed.get());
        }
    }

    // A null frame flushes the encoder. Since all finished packets are taken out after each frame,
    // the next one is never refused for want of room.
    void encode(AVFormatContext* output, const AVFrame* frame) {
        check(MovieExportError::Stage::write, avcodec_send_frame(encoder_.get(), frame),
              "AAC encoding failed");
        const PacketPtr packet(av_packet_alloc());
        while (true) {
            const int status = avcodec_receive_packet(encoder_.get(), packet.get());
            if (status == AVERROR(EAGAIN) || status == AVERROR_EOF) {
                return;
            }
            check(MovieExportError::Stage::write, status, "AAC encoding failed");
            // Writing leaves the packet blank, so the loop can reuse it without releasing it.
            writePacket(output, packet.get(), encoder_->time_base, stream_);
        }
    }

    AVFormatContext* input_;
    std::vector<int> streams_;
    double movieSeconds_;
    std::vector<CodecContextPtr> decoders_;
    CodecContextPtr encoder_;
    // Owned by the output context, not by the mix.
    AVStream* stream_ = nullptr;
    GraphPtr graph_;
    std::vector<AVFilterContext*> sources_;
    AVFilterContext* sink_ = nullptr;
    std::int64_t nextPts_ = 0;
};

// Prefers the video track's length, because the container's may include sound that outlasts the
// picture. 900 units of 1/30 s give 30 seconds. An unknown container duration is a negative
// number, so the last test rejects it too; the result is 0 when neither length is known.
double movieSeconds(const AVFormatContext* input, int video) {
    const AVStream* stream = input->streams[video];
    if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0) {
        return static_cast<double>(stream->duration) * av_q2d(stream->time_base);
    }
    return input->duration > 0 ? static_cast<double>(input->duration) / AV_TIME_BASE : 0;
}

void mixAndCopy(AVFormatContext* input, const std::vector<int>& audio, const QString& outputPath) {
    OutputPtr output = openOutput(outputPath);
    const int video = videoStream(input);
    AVStream* videoOut = copiedStream(output.get(), input->streams[video]);
    AudioMix mix(input, audio, movieSeconds(input, video));
    // Adds the mixed track after the copied video and before the header, which has to list both.
    mix.prepare(output.get());
    startWriting(output.get(), outputPath);
    const PacketPtr packet(av_packet_alloc());
    while (true) {
        const int status = av_read_frame(input, packet.get());
        if (status == AVERROR_EOF) {
            break;
        }
        check(MovieExportError::Stage::write, status, "the movie cannot be read");
        if (packet->stream_index == video) {
            writePacket(output.get(), packet.get(), input->streams[video]->time_base, videoOut);
        } else if (mix.handles(packet->stream_index)) {
            // Packets that are neither video nor part of the mix fall through and are only
            // released.
            mix.decode(output.get(), packet.get());
        }
        av_packet_unref(packet.get());
    }
    // Before the trailer, as flushing the mix still produces packets.
    mix.finish(output.get());
    check(MovieExportError::Stage::write, av_write_trailer(output.get()), "the output cannot be finished");
}

}  // namespace

void exportMovieToMp4(const QString& inputPath, const QString& outputPath) {
    ffmpeg::quietLibraries();
    const InputPtr input = openInput(inputPath);
    const std::vector<int> audio = audioStreams(input.get());
    // A single track needs no mixing and keeps its quality as a plain copy. If MP4 cannot hold its
    // codec, writing the header fails and the export throws.
    if (audio.size() < 2) {
        passThrough(input.get(), outputPath);
    } else {
        mixAndCopy(input.get(), audio, outputPath);
    }
}

}  // namespace brimvale
