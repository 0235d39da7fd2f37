/*
 * Checks how the annotation document groups edits into undo steps, applies crops and places marks,
 * along with the geometry, crop and numbering helpers it is used with. The fixture builds a 400 by
 * 300 document whose deferred calls land in a shared slot instead of a timer, so a test decides
 * when a waiting colour commit runs. Tests on the fixture edit through the document and read the
 * result back from its state. The others call the helpers and marks directly and need no document.
 */
#include "utilities/annotation/utility_annotation_document.h"

#include "utilities/annotation/annotation_text_fit.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <limits>

namespace brimvale {
namespace {

// Deferred calls that run when the test says the time has come.
class ManualDeferredCalls : public DeferredCalls {
public:
    // Lives outside the scheduler because the document takes ownership of that; the fixture keeps
    // its own pointer to look at the waiting call and run it.
    struct Shared {
        std::function<void()> call;
        int delay = 0;
    };
    explicit ManualDeferredCalls(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}
    // There is one slot, so a later call replaces the one still waiting, and a burst leaves a
    // single call to run.
    void schedule(int milliseconds, std::function<void()> call) override {
        shared_->call = std::move(call);
        shared_->delay = milliseconds;
    }
    // Empties the call only. The last delay stays readable, so an empty call is the sign that
    // nothing waits.
    void cancel() override { shared_->call = nullptr; }

private:
    std::shared_ptr<Shared> shared_;
};

// The default width of 4 is the value the slider test expects back after its undo.
UtilityAnnotationMark rectangleMark(QRectF rect, double width = 4) {
    UtilityAnnotationMark mark;
    mark.tool = UtilityAnnotationTool::rectangle;
    mark.rect = rect;
    mark.width = width;
    return mark;
}

class AnnotationDocumentTest : public ::testing::Test {
protected:
    // Must stay declared before the document, whose initializer copies this pointer; members are
    // built in order of declaration.
    std::shared_ptr<ManualDeferredCalls::Shared> clock = std::make_shared<ManualDeferredCalls::Shared>();
    UtilityAnnotationDocument document{QImage(400, 300, QImage::Format_ARGB32_Premultiplied),
                                       std::make_unique<ManualDeferredCalls>(clock)};

    void colourCommitFires() {
        ASSERT_TRUE(clock->call) << "a colour commit is waiting";
        EXPECT_EQ(clock->delay, 500);
        // The slot is emptied before the call runs, so anything the call schedules itself would
        // stay in the slot.
        std::exchange(clock->call, nullptr)();
    }
};

TEST_F(AnnotationDocumentTest, StartsWithTheArrowInBlueAndNothingToUndo) {
    EXPECT_EQ(document.tool(), UtilityAnnotationTool::arrow);
    EXPECT_EQ(document.width(), 4);
    EXPECT_EQ(document.stroke(), UtilityAnnotationStroke::solid);
    EXPECT_TRUE(document.state().marks.empty());
    EXPECT_FALSE(document.state().crop);
    EXPECT_FALSE(document.canUndo());
    EXPECT_FALSE(document.canRedo());
}

TEST_F(AnnotationDocumentTest, KeepsTheLastHundredStepsAndANewEditEmptiesRedo) {
    // One addition more than the history holds: 101 steps go in, 100 can be undone, and the mark
    // added first stays.
    for (int i = 0; i < 101; ++i) {
        document.add(rectangleMark(QRectF(i, i, 10, 10)));
    }
    int undone = 0;
    while (document.canUndo()) {
        document.undo();
        ++undone;
    }
    EXPECT_EQ(undone, 100);
    EXPECT_EQ(document.state().marks.size(), 1u) << "the first addition can no longer be undone";
    // One redo out of 100 leaves 99 waiting, so the next addition has something to throw away.
    document.redo();
    EXPECT_TRUE(document.canRedo());
    document.add(rectangleMark(QRectF(1, 1, 5, 5)));
    EXPECT_FALSE(document.canRedo());
}

TEST_F(AnnotationDocumentTest, ASliderDragIsOneStepAndNoneWhenItEndsWhereItBegan) {
    document.add(rectangleMark(QRectF(10, 10, 50, 50)));
    document.undo();
    document.redo();
    const std::size_t before = document.state().marks.size();
    document.setSelectedID(document.state().marks.back().id);
    QSignalSpy undoChanges(&document, &UtilityAnnotationDocument::undoAvailabilityChanged);

    document.beginStyleChange(UtilityAnnotationDocument::StyleChangeKind::slider);
    // Twenty widths from 5 to 24 are applied between begin and commit, and together they make one
    // step from 4 to 24.
    for (int width = 5; width < 25; ++width) {
        document.applyWidth(width);
    }
    document.commitStyleChange();
    EXPECT_EQ(document.selectedMark()->width, 24);
    document.undo();
    EXPECT_EQ(document.state().marks.back().width, 4) << "one undo brings back the width before the drag";
    EXPECT_EQ(document.state().marks.size(), before);

    // Redo puts the width back to 24, so the second drag goes 24, 30, 24. Had it left a step of
    // its own, the undo below would stop at 24 instead of reaching 4.
    document.redo();
    document.setSelectedID(document.state().marks.back().id);
    document.beginStyleChange(UtilityAnnotationDocument::StyleChangeKind::slider);
    document.applyWidth(30);
    document.applyWidth(24);
    document.commitStyleChange();
    document.undo();
    EXPECT_EQ(document.state().marks.back().width, 4) << "the drag that ended at its start left no step";
}

TEST_F(AnnotationDocumentTest, ABurstOfColourChangesIsOneStepCommittedAfterHalfASecond) {
    document.add(rectangleMark(QRectF(10, 10, 50, 50)));
    document.applyColorChange(1, 0, 0);
    document.applyColorChange(0, 1, 0);
    document.applyColorChange(0, 0, 1);
    // The mark just added is already the selected one; nothing here selects it.
    EXPECT_EQ(document.selectedMark()->color, (UtilityAnnotationColor{0, 0, 1}));
    colourCommitFires();
    // Undo goes back to the default colour, not to the green before the last change. The mark
    // still being there shows that the colour was undone and not the addition.
    document.undo();
    EXPECT_EQ(document.state().marks.back().color, UtilityAnnotationColor{}) << "the whole burst is one step";
    EXPECT_EQ(document.state().marks.size(), 1u);
}

TEST_F(AnnotationDocumentTest, SelectingAnotherMarkCommitsTheColourBurstAtOnce) {
    document.add(rectangleMark(QRectF(10, 10, 50, 50)));
    const QUuid first = document.state().marks.back().id;
    document.add(rectangleMark(QRectF(100, 100, 50, 50)));
    document.setSelectedID(first);
    document.applyColorChange(1, 0, 0);
    // The last mark is the second one, so this moves the selection away from the mark being
    // coloured.
    document.setSelectedID(document.state().marks.back().id);
    EXPECT_FALSE(clock->call) << "the waiting commit was done now";
    document.undo();
    EXPECT_EQ(document.state().marks.front().color, UtilityAnnotationColor{});
    EXPECT_EQ(document.state().marks.size(), 2u);
}

TEST_F(AnnotationDocumentTest, CropsAreRoundedToWholePixelsAndTooSmallOnesWait) {
    document.setTool(UtilityAnnotationTool::crop);
    document.beginCrop();
    EXPECT_EQ(document.pendingCrop(), QRectF(0, 0, 400, 300));
    document.setPendingCrop(QRectF(10.5, 10, 1.6, 40));  // 11 to 12 once rounded
    // A refused crop leaves the cropping open, which is why the next rectangle needs no new
    // beginCrop.
    document.applyCrop();
    EXPECT_TRUE(document.isCropping()) << "narrower than 2 pixels";
    EXPECT_FALSE(document.state().crop);

    // Edges are rounded, not sizes: left 10.4 becomes 10, right 110.6 becomes 111, top 20.5
    // becomes 21 and bottom 71 stays. That gives 101 by 50.
    document.setPendingCrop(QRectF(10.4, 20.5, 100.2, 50.5));
    document.applyCrop();
    EXPECT_FALSE(document.isCropping());
    EXPECT_EQ(document.state().crop, QRectF(10, 21, 101, 50));
    EXPECT_EQ(document.tool(), UtilityAnnotationTool::select) << "begun with the crop tool, back to select";

    document.beginCrop();
    // Clamping cuts this down to 0, 0, 400, 300, which clears the crop applied before.
    document.setPendingCrop(QRectF(-5, -5, 500, 500));
    document.applyCrop();
    EXPECT_FALSE(document.state().crop) << "the whole image is no crop";
}

TEST(AnnotationCropRect, RoundsEachEdgeAndClampsToTheBounds) {
    // The right edge 9.5 and the bottom edge 10.5 are cut to 8, while the top rounds up to 1,
    // leaving a height of 7.
    EXPECT_EQ(clampedCropRect(QRectF(-0.5, 0.5, 10, 10), QRectF(0, 0, 8, 8)), QRectF(0, 1, 8, 7));
    // A rectangle wholly outside keeps its corner and gets a size of zero, not a negative one.
    EXPECT_EQ(clampedCropRect(QRectF(20, 20, 5, 5), QRectF(0, 0, 8, 8)), QRectF(20, 20, 0, 0));
}

TEST(AnnotationCounters, NumberOnePastTheLargestThatParses) {
    const auto counter = [](const char* text) {
        UtilityAnnotationMark mark;
        mark.tool = UtilityAnnotationTool::counter;
        mark.text = QString::fromLatin1(text);
        return mark;
    };
    // "x" is passed over and "+7" counts as 7, so the next number is 8.
    EXPECT_EQ(nextCounterNumber({counter("3"), counter("x"), counter("+7")}), 8);
    EXPECT_EQ(nextCounterNumber({}), 1);
    // The start at 1 is no lower limit: one past -4 is -3.
    EXPECT_EQ(nextCounterNumber({counter("-4")}), -3);
    // The largest 64-bit value has no successor, so it is left out and 2 decides.
    EXPECT_EQ(nextCounterNumber({counter("9223372036854775807"), counter("2")}), 3) << "no overflow";
    // Neither the overlong number nor the one with a leading space parses, so counting starts at
    // 1.
    EXPECT_EQ(nextCounterNumber({counter("99999999999999999999"), counter(" 5")}), 1) << "beyond 64 bits";
}

TEST(AnnotationMarkGeometry, HitsNearLinesAndInsideGrownFrames) {
    UtilityAnnotationMark line;
    line.tool = UtilityAnnotationTool::line;
    line.width = 2;
    line.points = {QPointF(0, 0), QPointF(100, 0)};
    line.rect = QRectF(0, 0, 100, 0);
    EXPECT_TRUE(line.hitTest(QPointF(50, 7)));
    EXPECT_FALSE(line.hitTest(QPointF(50, 9)));
    // This point lies about 7.07 from the end of the segment, still within reach, while 9 is too
    // far.
    EXPECT_TRUE(line.hitTest(QPointF(-5, 5))) << "the segment's end counts";

    const UtilityAnnotationMark box = rectangleMark(QRectF(10, 10, 20, 20), 2);
    // The frame ends at x 30. With a width of 2 it reaches 6 further, so 36 hits and 37 misses.
    EXPECT_FALSE(box.hitTest(QPointF(37, 20)));
    EXPECT_TRUE(box.hitTest(QPointF(36, 20)));
}

TEST(AnnotationMarkGeometry, ResizingAFlatPathPutsItOnTheCentreLine) {
    UtilityAnnotationMark path;
    path.tool = UtilityAnnotationTool::pen;
    path.rect = QRectF(10, 10, 0, 20);
    path.points = {QPointF(10, 10), QPointF(10, 30)};
    // A width of zero gives no horizontal scale, so x becomes the middle of the target, 100 + 40 /
    // 2 = 120. Heights scale as usual, from 20 to 40.
    const UtilityAnnotationMark resized = path.resized(QRectF(100, 0, 40, 40));
    EXPECT_EQ(resized.points, (std::vector<QPointF>{QPointF(120, 0), QPointF(120, 40)}));
    EXPECT_EQ(path.moved(5, -5).points.front(), QPointF(15, 5));
}

TEST_F(AnnotationDocumentTest, ACopyNearTheRightEdgeStopsAtIt) {
    document.insertCopy(rectangleMark(QRectF(390, 100, 5, 5)));
    const UtilityAnnotationMark copy = document.state().marks.back();
    // A copy is shifted by 20 down and right. Here x would be 410, so it stops at 400 - 5 = 395,
    // while y moves freely to 120.
    EXPECT_EQ(copy.rect, QRectF(395, 120, 5, 5));
    EXPECT_EQ(document.selectedID(), copy.id);
}

TEST_F(AnnotationDocumentTest, AWiderTextMarkGetsItsSizeAndStaysInsideTheImage) {
    UtilityAnnotationMark text;
    text.tool = UtilityAnnotationTool::text;
    text.text = QStringLiteral("Release notes");
    text.rect = QRectF(350, 280, 40, 18);
    document.add(text);
    // On a text mark the width sets the font size, 8 giving 40. The frame had 50 pixels to the
    // right edge, so growing past 100 also has to move it left.
    document.applyWidth(8);
    const UtilityAnnotationMark fitted = *document.selectedMark();
    EXPECT_EQ(fitted.fontSize, 40);
    EXPECT_LE(fitted.rect.x() + fitted.rect.width(), 400);
    EXPECT_LE(fitted.rect.y() + fitted.rect.height(), 300);
    EXPECT_GT(fitted.rect.width(), 100) << "the frame fits the text at its new size";
}

}  // namespace
}  // namespace brimvale
