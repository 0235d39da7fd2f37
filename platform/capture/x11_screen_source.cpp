#include "platform/capture/screen_source.h"

#include "platform/capture/capture_error.h"
#include "platform/capture/x11_capture_support.h"

#include <QLoggingCategory>

#include <sys/ipc.h>
#include <sys/shm.h>

#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

namespace brimvale {

Q_LOGGING_CATEGORY(lcCapture, "brimvale.Capture")

namespace {

struct CaptureReplyFree {
    void operator()(void* pointer) const { std::free(pointer); }
};
template <typename Reply>
using CaptureReply = std::unique_ptr<Reply, CaptureReplyFree>;

const QString kLostText = QStringLiteral("Screen capture stopped: the display server is not available.");

// One connection and, where the server takes it, one shared segment the size of the area.
class X11ScreenSource final : public ScreenSource {
public:
    X11ScreenSource(const QRect& wanted, const QByteArray& displayName, ScreenSourceOptions options)
        : options_(options) {
        int screenNumber = 0;
        connection_ = xcb_connect(displayName.isEmpty() ? nullptr : displayName.constData(), &screenNumber);
        if (xcb_connection_has_error(connection_) != 0) {
            xcb_disconnect(connection_);
            connection_ = nullptr;
            throw CaptureError(kLostText);
        }
        // A constructor that throws runs no destructor: what is open by then is let go here.
        try {
            open(wanted, screenNumber);
        } catch (...) {
            release();
            throw;
        }
    }

    ~X11ScreenSource() override { release(); }

    QRect area() const override { return area_; }
    QString mechanism() const override {
        return segment_ != 0 ? QStringLiteral("x11-shm") : QStringLiteral("x11-image");
    }

    bool mayHaveChanged() override { return watch_->mayHaveChanged(); }
    bool changeReported() override { return watch_->changeReported(); }
    int changeDescriptor() override { return watch_->descriptor(); }

    VideoPicture capture() override {
        const std::optional<QRect> changed = watch_->markRead();
        std::optional<xcb_xfixes_get_cursor_image_cookie_t> cursorAsked;
        if (options_.showsCursor) {
            cursorAsked = x11capture::askCursor(connection_);
        }
        VideoPicture picture;
        try {
            picture = read(changed);
        } catch (...) {
            if (cursorAsked) {
                xcb_discard_reply(connection_, cursorAsked->sequence);
            }
            throw;
        }
        QRect cursor;
        if (cursorAsked) {
            cursor = x11capture::drawCursor(connection_, picture, area_.topLeft(), *cursorAsked);
        }
        // Kept once drawn on, so that the cursor does not make a copy.
        if (segment_ != 0) {
            picture.changed = changedSinceLatest(picture, cursor);
            if (!latest_.isNull()) {
                if (spares_.size() >= kSpareBuffers) {
                    spares_.erase(spares_.begin());
                }
                spares_.push_back(std::move(latest_));
            }
            latest_ = picture.pixels;
            latestCursor_ = cursor;
        }
        return picture;
    }

private:
    void open(const QRect& wanted, int screenNumber) {
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
        for (int i = 0; i < screenNumber && screens.rem > 0; ++i) {
            xcb_screen_next(&screens);
        }
        if (screens.rem == 0) {
            throw CaptureError(kLostText);
        }
        root_ = screens.data->root;
        const QRect screen(0, 0, screens.data->width_in_pixels, screens.data->height_in_pixels);
        area_ = wanted.isEmpty() ? screen : wanted.intersected(screen);
        if (area_.isEmpty()) {
            throw CaptureError(QStringLiteral("The display was disconnected. Refresh and select it again."));
        }
        if (!x11capture::has32BitPixels(connection_, screens.data->root_depth)) {
            throw CaptureError(QStringLiteral("Screen capture stopped: the display uses an unsupported pixel format."));
        }
        stride_ = area_.width() * 4;
        attachSharedMemory();
        watch_ = std::make_unique<x11capture::ChangeWatch>(connection_, root_, root_);
    }

    void release() {
        watch_.reset();
        if (segment_ != 0) {
            xcb_shm_detach(connection_, segment_);
            xcb_flush(connection_);
            segment_ = 0;
        }
        if (memory_ != nullptr) {
            shmdt(memory_);
            memory_ = nullptr;
        }
        if (connection_ != nullptr) {
            xcb_disconnect(connection_);
            connection_ = nullptr;
        }
    }

    // Reads `rect` of the area (area coordinates) into the shared segment, rows packed.
    bool readIntoSegment(const QRect& rect) {
        xcb_generic_error_t* error = nullptr;
        const CaptureReply<xcb_shm_get_image_reply_t> reply(xcb_shm_get_image_reply(
            connection_,
            xcb_shm_get_image(
                connection_, root_, static_cast<std::int16_t>(area_.x() + rect.x()),
                static_cast<std::int16_t>(area_.y() + rect.y()), static_cast<std::uint16_t>(rect.width()),
                static_cast<std::uint16_t>(rect.height()), ~0u, XCB_IMAGE_FORMAT_Z_PIXMAP, segment_, 0),
            &error));
        std::free(error);
        return reply != nullptr;
    }

    // Where the picture differs from the last one handed out, pointer included: compared in the
    // patched rectangle (with its old pixels kept aside), or whole after a whole read.
    std::optional<QRect> changedSinceLatest(const VideoPicture& picture, const QRect& cursor) const {
        const auto* now = reinterpret_cast<const unsigned char*>(picture.pixels.constData());
        if (patched_) {
            const qsizetype rowBytes = qsizetype(patched_->width()) * 4;
            int first = -1;
            int last = -1;
            for (int row = 0; row < patched_->height(); ++row) {
                const unsigned char* after = now + qsizetype(patched_->y() + row) * stride_ + qsizetype(patched_->x()) * 4;
                if (std::memcmp(after, patchedBefore_.data() + qsizetype(row) * rowBytes, std::size_t(rowBytes)) != 0) {
                    first = first < 0 ? row : first;
                    last = row;
                }
            }
            QRect changed = first < 0 ? QRect() : QRect(patched_->x(), patched_->y() + first, patched_->width(), last - first + 1);
            // The pointer drawn outside the rectangle read again came there since: the one before
            // was drawn inside it.
            if (!patched_->contains(cursor)) {
                changed |= cursor;
            }
            return changed;
        }
        if (latest_.size() != picture.pixels.size()) {
            return std::nullopt;
        }
        const auto* before = reinterpret_cast<const unsigned char*>(latest_.constData());
        int first = 0;
        int last = area_.height() - 1;
        while (first <= last && std::memcmp(now + qsizetype(first) * stride_, before + qsizetype(first) * stride_, std::size_t(stride_)) == 0) {
            ++first;
        }
        while (last >= first && std::memcmp(now + qsizetype(last) * stride_, before + qsizetype(last) * stride_, std::size_t(stride_)) == 0) {
            --last;
        }
        return first > last ? QRect() : QRect(0, first, area_.width(), last - first + 1);
    }

    // The last picture again with only what changed since read anew, when no one holds it any
    // more and the change is small: the server then copies a few rows instead of the whole
    // screen. Where the pointer was drawn in is read again too. Null when a whole read is due.
    QByteArray patchedLatest(const std::optional<QRect>& changed) {
        const QRect whole(QPoint(0, 0), area_.size());
        if (!changed || latest_.isNull() || !latest_.isDetached() ||
            latest_.size() != qsizetype(stride_) * area_.height()) {
            return {};
        }
        const QRect wanted = (changed->translated(-area_.topLeft()) | latestCursor_) & whole;
        if (qsizetype(wanted.width()) * wanted.height() * 2 > qsizetype(whole.width()) * whole.height()) {
            return {};
        }
        QByteArray buffer = std::move(latest_);
        latest_ = QByteArray();
        patched_ = wanted;
        const qsizetype rowBytes = qsizetype(wanted.width()) * 4;
        patchedBefore_.resize(std::size_t(rowBytes * wanted.height()));
        for (int row = 0; row < wanted.height(); ++row) {
            std::memcpy(patchedBefore_.data() + qsizetype(row) * rowBytes,
                        buffer.constData() + qsizetype(wanted.y() + row) * stride_ + qsizetype(wanted.x()) * 4,
                        std::size_t(rowBytes));
        }
        if (wanted.isEmpty()) {
            return buffer;
        }
        if (!readIntoSegment(wanted)) {
            throw CaptureError(kLostText);
        }
        const auto* rows = static_cast<const char*>(memory_);
        char* target = buffer.data();
        for (int row = 0; row < wanted.height(); ++row) {
            std::memcpy(target + qsizetype(wanted.y() + row) * stride_ + qsizetype(wanted.x()) * 4,
                        rows + qsizetype(row) * rowBytes, static_cast<std::size_t>(rowBytes));
        }
        return buffer;
    }

    VideoPicture read(const std::optional<QRect>& changed) {
        VideoPicture picture{area_.size(), stride_, {}, std::nullopt};
        patched_.reset();
        if (segment_ != 0) {
            if (QByteArray patched = patchedLatest(changed); !patched.isNull()) {
                picture.pixels = std::move(patched);
                return picture;
            }
            if (!readIntoSegment(QRect(QPoint(0, 0), area_.size()))) {
                throw CaptureError(kLostText);
            }
            picture.pixels = freeBuffer(qsizetype(stride_) * area_.height());
            std::memcpy(picture.pixels.data(), memory_, static_cast<std::size_t>(picture.pixels.size()));
            return picture;
        }
        xcb_generic_error_t* error = nullptr;
        const CaptureReply<xcb_get_image_reply_t> reply(xcb_get_image_reply(
            connection_,
            xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, static_cast<std::int16_t>(area_.x()),
                          static_cast<std::int16_t>(area_.y()), static_cast<std::uint16_t>(area_.width()),
                          static_cast<std::uint16_t>(area_.height()), ~0u),
            &error));
        std::free(error);
        const qsizetype size = qsizetype(stride_) * area_.height();
        if (!reply || xcb_get_image_data_length(reply.get()) < size) {
            throw CaptureError(kLostText);
        }
        picture.pixels = QByteArray(reinterpret_cast<const char*>(xcb_get_image_data(reply.get())), size);
        return picture;
    }

    // A picture's pixels no one holds any more are written again instead of new ones: a fresh
    // 8 MB buffer costs its page faults at every frame. Taken out of the pool while written, so
    // that writing does not copy it.
    QByteArray freeBuffer(qsizetype size) {
        for (auto kept = spares_.begin(); kept != spares_.end(); ++kept) {
            if (kept->isDetached() && kept->size() == size) {
                QByteArray buffer = std::move(*kept);
                spares_.erase(kept);
                return buffer;
            }
        }
        return QByteArray(size, Qt::Uninitialized);
    }

    void attachSharedMemory() {
        const CaptureReply<xcb_shm_query_version_reply_t> version(
            xcb_shm_query_version_reply(connection_, xcb_shm_query_version(connection_), nullptr));
        if (!version) {
            return;  // a server in another machine or container shares no memory with us
        }
        const int id = shmget(IPC_PRIVATE, static_cast<std::size_t>(stride_) * area_.height(), IPC_CREAT | 0600);
        if (id < 0) {
            return;
        }
        memory_ = shmat(id, nullptr, SHM_RDONLY);
        if (memory_ == reinterpret_cast<void*>(-1)) {
            memory_ = nullptr;
            shmctl(id, IPC_RMID, nullptr);
            return;
        }
        const xcb_shm_seg_t segment = xcb_generate_id(connection_);
        xcb_generic_error_t* error =
            xcb_request_check(connection_, xcb_shm_attach_checked(connection_, segment, id, 0));
        // Marked for removal now: the segment goes away with the last of us and the server.
        shmctl(id, IPC_RMID, nullptr);
        if (error != nullptr) {
            std::free(error);
            shmdt(memory_);
            memory_ = nullptr;
            return;
        }
        segment_ = segment;
    }

    ScreenSourceOptions options_;
    xcb_connection_t* connection_ = nullptr;
    std::unique_ptr<x11capture::ChangeWatch> watch_;
    xcb_window_t root_ = 0;
    QRect area_;
    int stride_ = 0;
    void* memory_ = nullptr;
    xcb_shm_seg_t segment_ = 0;
    // The last picture's pixels as handed out, with where the pointer was drawn in, and older
    // buffers to write again once no one holds them.
    QByteArray latest_;
    QRect latestCursor_;
    // The rectangle the last read patched into the picture before it, and its pixels before.
    std::optional<QRect> patched_;
    std::vector<unsigned char> patchedBefore_;
    static constexpr std::size_t kSpareBuffers = 2;
    std::vector<QByteArray> spares_;
};

}  // namespace

std::unique_ptr<ScreenSource> makeScreenSource(const QRect& area, const QByteArray& displayName,
                                               ScreenSourceOptions options) {
    auto source = std::make_unique<X11ScreenSource>(area, displayName, options);
    qCDebug(lcCapture) << "capturing" << source->area() << "with" << source->mechanism();
    return source;
}

}  // namespace brimvale
