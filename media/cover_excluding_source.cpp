#include "media/cover_excluding_source.h"

#include "media/privacy_cover_windows.h"
#include "platform/capture/capture_error.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace brimvale {
namespace {

class CoverExcludingSource final : public ScreenSource {
public:
    CoverExcludingSource(const QRect& area, const QByteArray& displayName, const PrivacyCoverWindows& covers)
        : covers_(covers), screen_(makeScreenSource(area, displayName)), area_(screen_->area()) {
        // Made at once, not when covers come: a window redirected only then starts from what the
        // screen showed, the black of the covers, until its program draws it again.
        try {
            composed_ = makeComposedSource(
                area_, [this](std::uint32_t window) {
                    return std::find(excluded_.begin(), excluded_.end(), window) == excluded_.end();
                },
                displayName);
        } catch (const CaptureError&) {
            composed_.reset();  // matters only once covers show
        }
    }

    QRect area() const override { return area_; }

    VideoPicture capture() override {
        seenRevision_ = covers_.revision();
        excluded_ = covers_.windows();
        const bool wasComposing = std::exchange(composing_, !excluded_.empty());
        VideoPicture picture;
        if (!composing_) {
            picture = screen_->capture();  // one read of the screen costs less than composing
        } else if (!composed_) {
            throw CaptureError(QStringLiteral("Could not exclude Privacy Screen from the remote view."));
        } else {
            picture = composed_->capture();
        }
        // Each source tells against its own last picture, which the other source's came after.
        if (composing_ != wasComposing || !readBefore_) {
            picture.changed.reset();
        }
        readBefore_ = true;
        return picture;
    }

    QString mechanism() const override { return composing_ ? composed_->mechanism() : screen_->mechanism(); }

    bool mayHaveChanged() override {
        if (covers_.revision() != seenRevision_) {
            return true;
        }
        return composing_ ? composed_->mayHaveChanged() : screen_->mayHaveChanged();
    }

    bool changeReported() override {
        if (covers_.revision() != seenRevision_) {
            return true;
        }
        return composing_ ? composed_->changeReported() : screen_->changeReported();
    }
    int changeDescriptor() override {
        return composing_ ? composed_->changeDescriptor() : screen_->changeDescriptor();
    }

private:
    const PrivacyCoverWindows& covers_;
    std::unique_ptr<ScreenSource> screen_;
    std::unique_ptr<ScreenSource> composed_;
    QRect area_;
    std::vector<std::uint32_t> excluded_;
    std::uint64_t seenRevision_ = 0;
    bool composing_ = false;
    bool readBefore_ = false;
};

}  // namespace

std::unique_ptr<ScreenSource> makeCoverExcludingSource(const QRect& area, const QByteArray& displayName,
                                                       const PrivacyCoverWindows& covers) {
    return std::make_unique<CoverExcludingSource>(area, displayName, covers);
}

}  // namespace brimvale
