/*
 * Drives real editor windows through the controller with simulated mouse and key input, then
 * checks the document, the widgets and the images handed to the save handler. The fixture opens
 * sessions, turns image points into widget positions and records what is saved; the tests build on
 * those helpers. Image coordinates have their origin at the bottom left, so a larger y is higher
 * on screen. Positions pass through whole widget pixels, which is why many geometry checks allow a
 * difference of one or two. The windows must really be exposed and laid out before input is sent,
 * and the last steps of the text test need the tesseract program.
 */
#include "utilities/annotation/annotation_controller.h"

#include "platform/pasteboard/fake_pasteboard.h"
#include "testing/support/pixel_contrast.h"
#include "testing/support/wait_until.h"
#include "utilities/annotation/annotation_canvas.h"
#include "utilities/annotation/annotation_canvas_view.h"
#include "utilities/annotation/annotation_editor_view.h"
#include "utilities/annotation/annotation_text_prompt.h"
#include "utilities/annotation/utility_annotation_document.h"
#include "utilities/model/utility_capture_error.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace brimvale {
namespace {

using ::brimvale::testing::waitUntil;

// A screenshot with something on it: bands of colour and a grid.
QImage screenshot(QSize size = QSize(800, 500)) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(250, 250, 248));
    QPainter painter(&image);
    painter.fillRect(QRect(0, 0, size.width(), 40), QColor(60, 90, 160));
    painter.setPen(QColor(200, 200, 205));
    // Vertical lines at 0, 50, 100 and so on, starting below the 40 pixel band. A point such as
    // (10, 100) therefore lies on plain background.
    for (int x = 0; x < size.width(); x += 50) {
        painter.drawLine(x, 40, x, size.height());
    }
    return image;
}

class AnnotationEditorTest : public ::testing::Test {
protected:
    // Runs before the members are destroyed, so sessions go while the pasteboard and the lists
    // their handlers write to still exist.
    ~AnnotationEditorTest() override { controller.closeAllEditors(); }

    UtilityAnnotationEditorSession& open(QImage image = screenshot()) {
        controller.openEditor(std::move(image), [this](const QImage& edited) {
            // The image is recorded before the possible throw, so `saved` counts attempts and not
            // only successful saves.
            saved.push_back(edited);
            if (failSaves) {
                throw UtilityCaptureError(QT_TRANSLATE_NOOP("Localizable", "File unavailable"));
            }
        });
        UtilityAnnotationEditorSession* session = nullptr;
        // The session is found as the one not yet in `opened`, so a test must open its editors
        // through this helper if it wants to open another one later.
        for (const auto& [id, each] : controller.sessions()) {
            if (!opened.contains(each.get())) {
                session = each.get();
            }
        }
        opened.insert(session);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(session));
        // The first fit runs once the window is laid out.
        QTest::qWait(50);
        return *session;
    }

    static UtilityAnnotationCanvas& canvasOf(UtilityAnnotationEditorSession& session) {
        return *session.view().canvas();
    }
    static UtilityAnnotationCanvasView& viewOf(UtilityAnnotationEditorSession& session) {
        return *session.view().canvas()->canvasView();
    }
    template <typename T = QPushButton>
    static T* find(QWidget& window, const char* name) {
        // findChild also returns hidden widgets, which lets tests ask a found button whether it is
        // visible. The check is an EXPECT because a fatal assertion cannot stand in a function
        // that returns a value.
        T* found = window.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Rounds to a whole widget pixel. When the view is zoomed out, one such pixel covers more than
    // one image pixel, so the point that the view reads back can differ slightly from the one
    // given.
    static QPoint at(UtilityAnnotationCanvasView& view, QPointF imagePoint) {
        return view.widgetPosition(imagePoint).toPoint();
    }
    // A press at one image point, moves to the next ones and a release at the last.
    static void dragThrough(UtilityAnnotationCanvasView& view, std::initializer_list<QPointF> points) {
        // The first point gets a move as well as the press. A list of one point is thus a press, a
        // move on the spot and a release, while an empty list is not allowed because its first
        // element is read.
        const QPointF first = *points.begin();
        QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, at(view, first));
        QPointF last = first;
        for (const QPointF& point : points) {
            QTest::mouseMove(&view, at(view, point));
            last = point;
        }
        QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, at(view, last));
    }
    static QString sizeText(UtilityAnnotationEditorSession& session) {
        return find<QLabel>(session, "annotationResultSize")->text();
    }
    void keepShot(QWidget& window, const QString& name) {
        testing::keepScreenshot(window.grab().toImage(), name);
        // Writes an additional PNG only when the variable names a folder; the folder must exist,
        // since nothing here creates it.
        if (const QByteArray folder = qgetenv("BRIMVALE_SCREENSHOT_DIR"); !folder.isEmpty()) {
            window.grab().save(QDir(QString::fromLocal8Bit(folder)).filePath(name + QStringLiteral(".png")));
        }
    }

    // Declared before the controller, which is constructed from it and must be destroyed first.
    FakePasteboard pasteboard;
    AnnotationController controller{pasteboard};
    std::vector<QImage> saved;
    bool failSaves = false;
    // Used only to compare addresses; the controller owns the sessions, and entries stay here
    // after a window has closed.
    std::set<UtilityAnnotationEditorSession*> opened;
};

TEST_F(AnnotationEditorTest, EachOpenIsItsOwnWindowAndClosingOneLeavesTheOther) {
    UtilityAnnotationEditorSession& first = open();
    UtilityAnnotationEditorSession& second = open();
    ASSERT_EQ(controller.sessions().size(), 2U);
    EXPECT_EQ(first.windowTitle(), QStringLiteral("Annotate Screenshot"));
    EXPECT_GE(first.width(), 720);

    first.close();
    // The session may leave the controller's list after close() has returned, so the count is
    // waited for.
    ASSERT_TRUE(waitUntil([&] { return controller.sessions().size() == 1; }));
    EXPECT_EQ(controller.sessions().begin()->second.get(), &second);
    EXPECT_TRUE(saved.empty()) << "closing saved something";

    controller.closeAllEditors();
    EXPECT_TRUE(controller.sessions().empty());
    // Lets pending events run, so that a window still on its way out has time to disappear before
    // the top-level windows are searched.
    QTest::qWait(20);
    for (QWidget* window : QApplication::topLevelWidgets()) {
        EXPECT_FALSE(window->isVisible() && window->objectName() == QStringLiteral("annotationEditorWindow"));
    }
}

TEST_F(AnnotationEditorTest, ASavedCaptureOpensFromItsFileAndADamagedOneOpensNothing) {
    QTemporaryDir folder;
    const QString good = folder.filePath(QStringLiteral("Screenshot_2026-12-18_10-00-00-000.png"));
    ASSERT_TRUE(screenshot(QSize(320, 200)).save(good));
    const QString damaged = folder.filePath(QStringLiteral("Screenshot_damaged.png"));
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Starts with the PNG signature but has plain text where the image data belongs, so looking at
    // the first bytes is not enough to refuse it; the file has to be decoded.
    file.write(QByteArrayLiteral("\x89PNG\r\n\x1a\ncut short"));
    file.close();
    // A refused file must both return false and leave no session behind, not even an empty window.
    EXPECT_FALSE(controller.openEditor(damaged, [](const QImage&) {}));
    EXPECT_TRUE(controller.sessions().empty());
    ASSERT_TRUE(controller.openEditor(good, [](const QImage&) {}));
    ASSERT_EQ(controller.sessions().size(), 1U);
    // Reading the size from the document shows that the file's own pixels became the image being
    // edited.
    EXPECT_EQ(controller.sessions().begin()->second->document().image().size(), QSize(320, 200));
}

TEST_F(AnnotationEditorTest, SaveHandsOverTheImageAndAFailedSaveStaysOpenToTryAgain) {
    UtilityAnnotationEditorSession& untouched = open(screenshot(QSize(300, 200)));
    QTest::mouseClick(find(untouched, "annotationSaveCopy"), Qt::LeftButton);
    ASSERT_EQ(saved.size(), 1U);
    EXPECT_EQ(saved[0].size(), QSize(300, 200));
    // With no marks and no crop, the saved picture must match a freshly drawn screenshot at this
    // background point.
    EXPECT_EQ(saved[0].pixel(10, 100), screenshot(QSize(300, 200)).pixel(10, 100));
    ASSERT_TRUE(waitUntil([&] { return controller.sessions().empty(); }));

    // From here the handler still records each image but then throws, which is the path that opens
    // the alert.
    failSaves = true;
    UtilityAnnotationEditorSession& failing = open();
    QTest::mouseClick(find(failing, "annotationSaveCopy"), Qt::LeftButton);
    ASSERT_TRUE(
        waitUntil([&] { return failing.findChild<QMessageBox*>(QStringLiteral("annotationSaveAlert")); }));
    auto* alert = failing.findChild<QMessageBox*>(QStringLiteral("annotationSaveAlert"));
    EXPECT_EQ(alert->text(), QStringLiteral("Could Not Save Screenshot"));
    // The handler's own sentence must appear here, not a general message, since it tells the user
    // why the save failed.
    EXPECT_EQ(alert->informativeText(), QStringLiteral("File unavailable"));
    keepShot(*alert, QStringLiteral("annotation-editor-save-failed"));
    // Dismissing the alert must affect only the alert: the session stays listed and its window
    // visible, ready for another try.
    alert->accept();
    EXPECT_EQ(controller.sessions().size(), 1U);
    EXPECT_TRUE(failing.isVisible());
    QTest::mouseClick(find(failing, "annotationSaveCopy"), Qt::LeftButton);
    // One image came from the untouched editor and two from the failing one, because the handler
    // records before it throws.
    EXPECT_EQ(saved.size(), 3U) << "the second try did not reach the handler";
}

TEST_F(AnnotationEditorTest, DraggingDrawsMarksInImagePixelsFromTheBottomLeft) {
    UtilityAnnotationEditorSession& session = open();
    UtilityAnnotationDocument& document = session.document();
    UtilityAnnotationCanvasView& view = viewOf(session);
    document.setTool(UtilityAnnotationTool::rectangle);

    // Both points are the same, so the rectangle would have no size and must be dropped instead of
    // stored as an invisible mark.
    dragThrough(view, {QPointF(100, 100), QPointF(100, 100)});
    EXPECT_TRUE(document.state().marks.empty()) << "a click without movement drew a rectangle";

    // Drawn upwards from y 300 to y 400. The stored rectangle starts at its lower edge, so y is
    // 300, the width is 300 - 100 = 200 and the height is 400 - 300 = 100.
    dragThrough(view, {QPointF(100, 300), QPointF(300, 400)});
    ASSERT_EQ(document.state().marks.size(), 1U);
    const QRectF drawn = document.state().marks[0].rect;
    EXPECT_NEAR(drawn.x(), 100, 2);
    EXPECT_NEAR(drawn.y(), 300, 2);
    EXPECT_NEAR(drawn.width(), 200, 2);
    EXPECT_NEAR(drawn.height(), 100, 2);
    // A new mark is selected as soon as it is drawn.
    EXPECT_EQ(document.selectedID(), document.state().marks[0].id);
    // On screen the rectangle's top edge (y 400) lies above its bottom edge (y 300).
    EXPECT_LT(view.widgetPosition(QPointF(0, 400)).y(), view.widgetPosition(QPointF(0, 300)).y());

    document.setTool(UtilityAnnotationTool::pen);
    dragThrough(view, {QPointF(500, 50)});
    ASSERT_EQ(document.state().marks.size(), 2U);
    // The helper also sends a move at the press position, so a count of one shows that this move
    // adds no second point.
    EXPECT_EQ(document.state().marks[1].points.size(), 1U) << "a pen click keeps its dot";

    // With select, a drag on the rectangle moves it, kept inside the image, as one undo step.
    document.setTool(UtilityAnnotationTool::select);
    // The last point would carry the mark 1800 pixels to the right. With a width of 200 it has to
    // stop at x 600, where its right edge meets the image edge at 800. The y value does not change
    // because the pointer stays at 300.
    dragThrough(view, {QPointF(200, 300), QPointF(250, 300), QPointF(2000, 300)});
    const QRectF moved = document.state().marks[0].rect;
    EXPECT_NEAR(moved.x() + moved.width(), 800, 1);
    EXPECT_NEAR(moved.y(), 300, 2);
    // A single undo brings x back to 100, not to the 150 of the middle point, so the moves of one
    // drag share one step.
    document.undo();
    EXPECT_NEAR(document.state().marks[0].rect.x(), 100, 2);
}

TEST_F(AnnotationEditorTest, CountersStayInsideAndTheirSideFollowsTheWidth) {
    UtilityAnnotationEditorSession& session = open();
    UtilityAnnotationDocument& document = session.document();
    UtilityAnnotationCanvasView& view = viewOf(session);
    document.setTool(UtilityAnnotationTool::counter);
    // A click this close to the upper right corner leaves no room for the counter, so it is pushed
    // back inside: 800 - 36 = 764 and 500 - 36 = 464.
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, at(view, QPointF(795, 495)));
    // Changed between the clicks, so the next counter has a side of 28 while the one already
    // placed must keep its 36.
    document.setWidth(2);
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, at(view, QPointF(3, 3)));
    ASSERT_EQ(document.state().marks.size(), 2U);
    EXPECT_EQ(document.state().marks[0].rect, QRectF(764, 464, 36, 36));
    EXPECT_EQ(document.state().marks[0].text, QStringLiteral("1"));
    // Near the lower left corner the square is held at 0 on both axes instead of reaching below
    // it.
    EXPECT_EQ(document.state().marks[1].rect, QRectF(0, 0, 28, 28));
    EXPECT_EQ(document.state().marks[1].text, QStringLiteral("2"));
}

TEST_F(AnnotationEditorTest, CroppingShowsThePendingSizeAppliesWholePixelsAndResetsUndoably) {
    UtilityAnnotationEditorSession& session = open();
    UtilityAnnotationDocument& document = session.document();
    UtilityAnnotationCanvasView& view = viewOf(session);
    QTest::mouseClick(find<QToolButton>(session, "annotationTool.crop"), Qt::LeftButton);
    ASSERT_TRUE(document.isCropping());
    // Saving and copying are hidden while a crop is pending, and Apply takes their place.
    EXPECT_FALSE(find(session, "annotationSaveCopy")->isVisible());
    EXPECT_FALSE(find(session, "annotationCopyImage")->isVisible());
    EXPECT_TRUE(find(session, "annotationCropApply")->isVisible());
    EXPECT_EQ(sizeText(session), QStringLiteral("800 × 500 px"));
    // The whole image with a band of max(16, 3 %) around it for the handles.
    EXPECT_EQ(view.viewportRect(), QRectF(-24, -24, 848, 548));
    // Entering crop mode fits the whole image and its band in with 100 points to spare.
    QTest::qWait(50);
    EXPECT_LT(canvasOf(session).magnification(), 1);
    // One point less than the full 100 is required, which leaves room for rounding the view's
    // height.
    EXPECT_LE(view.height(), canvasOf(session).viewport()->height() - 99);

    // The lower left handle (0, 0) dragged in; a press outside the image starts at its edge.
    dragThrough(view, {QPointF(-10, -10), QPointF(100.4, 50.6)});
    ASSERT_TRUE(document.pendingCrop());
    // Copied, because the same rectangle is compared with the applied crop after the pending one
    // is no longer in use.
    const QRectF pending = *document.pendingCrop();
    EXPECT_NEAR(pending.x(), 100, 1);
    EXPECT_NEAR(pending.y(), 51, 1);
    EXPECT_EQ(pending.x(), std::round(pending.x())) << "not whole pixels";
    EXPECT_EQ(pending.y(), std::round(pending.y())) << "not whole pixels";
    // The opposite corner must not move, so these sums are exact even though the dragged corner
    // may be off by one.
    EXPECT_EQ(pending.x() + pending.width(), 800);
    EXPECT_EQ(pending.y() + pending.height(), 500);
    EXPECT_EQ(sizeText(session),
              QStringLiteral("%1 × %2 px").arg(int(pending.width())).arg(int(pending.height())));
    keepShot(session, QStringLiteral("annotation-editor-cropping"));

    QTest::mouseClick(find(session, "annotationCropApply"), Qt::LeftButton);
    EXPECT_FALSE(document.isCropping());
    EXPECT_EQ(document.state().crop, pending);
    // After Apply the view shows exactly the crop, without the band that the handles needed.
    EXPECT_EQ(view.viewportRect(), pending);
    EXPECT_TRUE(find(session, "annotationResetCrop")->isVisible());

    // Reset removes the crop altogether instead of storing one as large as the image. It is an
    // edit like any other, so the undo below brings the old crop back.
    QTest::mouseClick(find(session, "annotationResetCrop"), Qt::LeftButton);
    EXPECT_FALSE(document.state().crop);
    EXPECT_EQ(sizeText(session), QStringLiteral("800 × 500 px"));
    EXPECT_FALSE(find(session, "annotationResetCrop")->isVisible());
    document.undo();
    EXPECT_EQ(document.state().crop, pending);
}

TEST_F(AnnotationEditorTest, KeysFollowTheirRulesAndZoomStopsAtItsLimits) {
    UtilityAnnotationEditorSession& session = open();
    UtilityAnnotationDocument& document = session.document();
    UtilityAnnotationCanvas& canvas = canvasOf(session);
    UtilityAnnotationCanvasView& view = viewOf(session);
    view.setFocus();

    QTest::keyClick(&view, Qt::Key_R);
    EXPECT_EQ(document.tool(), UtilityAnnotationTool::rectangle);
    QTest::keyClick(&view, Qt::Key_E, Qt::ShiftModifier);  // no tool has "e"
    EXPECT_EQ(document.tool(), UtilityAnnotationTool::rectangle);
    // Nothing has been drawn yet, so Ctrl+C must leave the document's copied mark empty.
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_FALSE(document.copiedMark) << "copied with nothing selected";

    // Uses the rectangle tool chosen by the R key above.
    dragThrough(view, {QPointF(100, 100), QPointF(200, 200)});
    ASSERT_EQ(document.state().marks.size(), 1U);
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(document.copiedMark);
    QTest::keyClick(&view, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(&view, Qt::Key_D, Qt::ControlModifier);
    ASSERT_EQ(document.state().marks.size(), 3U);
    // The pasted mark keeps its size and is shifted by 20 pixels on both axes, from (100, 100) to
    // (120, 120), so it does not hide the one it was copied from.
    EXPECT_EQ(document.state().marks[1].rect, QRectF(120, 120, 100, 100));
    QTest::keyClick(&view, Qt::Key_Delete);
    EXPECT_EQ(document.state().marks.size(), 2U);

    // Tool letters wait while cropping; Escape leaves crop mode.
    QTest::keyClick(&view, Qt::Key_C);
    ASSERT_TRUE(document.isCropping());
    QTest::keyClick(&view, Qt::Key_P);
    EXPECT_EQ(document.tool(), UtilityAnnotationTool::crop);
    // The crop bar's Cancel takes Escape, as the platform gives buttons' keys the first say.
    QTest::keyClick(&view, Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return !document.isCropping(); }));
    EXPECT_TRUE(session.isVisible());
    // Leaving crop mode returns to the tool that was active before it, and Escape must not close
    // the window.
    EXPECT_EQ(document.tool(), UtilityAnnotationTool::rectangle);
    QApplication::processEvents();

    // More presses than needed, so that the result depends on the upper limit and not on the size
    // of one step.
    for (int i = 0; i < 20; ++i) {
        QTest::keyClick(&view, Qt::Key_Equal, Qt::ControlModifier);
    }
    EXPECT_DOUBLE_EQ(canvas.magnification(), 4);
    // Going from 4 down to 0.08 is a factor of 50, so the steps have to be large enough to cover
    // that in 30 presses.
    for (int i = 0; i < 30; ++i) {
        QTest::keyClick(&view, Qt::Key_Minus, Qt::ControlModifier);
    }
    EXPECT_DOUBLE_EQ(canvas.magnification(), 0.08);
    // Shift with Ctrl is left alone.
    QTest::keyClick(&view, Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_DOUBLE_EQ(canvas.magnification(), 0.08);
}

TEST_F(AnnotationEditorTest, TheHandleRadiusIsNineScreenPointsAtEveryZoom) {
    UtilityAnnotationEditorSession& session = open();
    UtilityAnnotationDocument& document = session.document();
    UtilityAnnotationCanvas& canvas = canvasOf(session);
    UtilityAnnotationCanvasView& view = viewOf(session);
    UtilityAnnotationMark mark;
    mark.tool = UtilityAnnotationTool::rectangle;
    mark.rect = QRectF(100, 100, 200, 100);
    document.add(mark);
    document.setTool(UtilityAnnotationTool::select);

    // At 0.5 the corner (300, 200) answers 16 pixels away (8 points), not 21 (10.5 points).
    canvas.setMagnification(0.5, QPointF(300, 200));
    // The corner goes to the pointer and does not keep the 16 pixel offset: the width becomes 366
    // - 100 = 266 and the height 250 - 100 = 150. Keeping the offset would give a width of 250.
    dragThrough(view, {QPointF(316, 200), QPointF(366, 250)});
    QRectF frame = document.state().marks[0].rect;
    EXPECT_NEAR(frame.width(), 266, 2) << "16 pixels away did not resize";
    EXPECT_NEAR(frame.height(), 150, 2);
    // Taken from the resized frame and not from the expected numbers, because a rounding error of
    // two pixels could bring the next press within the radius.
    const QPointF corner(frame.x() + frame.width(), frame.y() + frame.height());
    dragThrough(view, {corner + QPointF(21, 0), corner + QPointF(80, 40)});
    EXPECT_EQ(document.state().marks[0].rect, frame) << "21 pixels away resized";
    EXPECT_FALSE(document.selectedID()) << "a press beside the mark keeps it selected";
}

TEST_F(AnnotationEditorTest, TypedTextIsFlattenedIntoTheSavedImageAndReadsBack) {
    UtilityAnnotationEditorSession& session = open(screenshot(QSize(900, 300)));
    UtilityAnnotationDocument& document = session.document();
    UtilityAnnotationCanvasView& view = viewOf(session);
    document.setTool(UtilityAnnotationTool::text);
    // Dark text on the pale background gives the contrast that the text recognition at the end
    // relies on.
    document.setColor({0.05, 0.05, 0.3});
    document.setWidth(8);
    // The click alone adds no mark; the text is stored once the prompt has been confirmed.
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, at(view, QPointF(40, 200)));
    ASSERT_TRUE(waitUntil([&] { return session.findChild<AnnotationTextPrompt*>(); }));
    auto* prompt = session.findChild<AnnotationTextPrompt*>();
    EXPECT_EQ(prompt->windowTitle(), QStringLiteral("Add Text"));
    auto* field = prompt->findChild<QLineEdit*>(QStringLiteral("annotationTextField"));
    EXPECT_EQ(field->placeholderText(), QStringLiteral("Enter text"));
    QTest::keyClicks(field, QStringLiteral("Invoices ship on Friday"));
    keepShot(*prompt, QStringLiteral("annotation-editor-text-prompt"));
    QTest::mouseClick(prompt->findChild<QPushButton*>(QStringLiteral("annotationTextSave")), Qt::LeftButton);
    ASSERT_EQ(document.state().marks.size(), 1U);
    // Kept as a copy, since its text and frame are used again in the second editor.
    const UtilityAnnotationMark text = document.state().marks[0];
    // The font size follows from the stroke width: a width of 8 gives 40.
    EXPECT_EQ(text.fontSize, 40);
    // With y pointing up, the top edge of the box is y plus height, and that edge sits at the
    // pressed point.
    EXPECT_NEAR(text.rect.y() + text.rect.height(), 200, 1) << "the box hangs down from the press";
    QApplication::processEvents();
    keepShot(session, QStringLiteral("annotation-editor"));

    // Copy Image and Save Copy hand over the same flattened picture.
    QTest::mouseClick(find(session, "annotationCopyImage"), Qt::LeftButton);
    const QByteArray png = pasteboard.snapshotData()[QStringLiteral("image/png")];
    ASSERT_FALSE(png.isEmpty());
    QTest::mouseClick(find(session, "annotationSaveCopy"), Qt::LeftButton);
    ASSERT_EQ(saved.size(), 1U);
    // Images of different formats do not compare equal, and the PNG reader chooses its own, so
    // both are brought to one format first.
    EXPECT_EQ(QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32),
              saved[0].convertToFormat(QImage::Format_RGB32));

    // A double-click with select on the text opens it again; the change is one undo step.
    UtilityAnnotationEditorSession& again = open(screenshot(QSize(900, 300)));
    UtilityAnnotationDocument& second = again.document();
    UtilityAnnotationMark watermark = text;
    // Only the kind of mark changes. This shows that watermarks open the same prompt and are still
    // watermarks after their text is edited.
    watermark.tool = UtilityAnnotationTool::watermark;
    second.add(watermark);
    second.setTool(UtilityAnnotationTool::select);
    UtilityAnnotationCanvasView& secondView = viewOf(again);
    QTest::mouseDClick(&secondView, Qt::LeftButton, Qt::NoModifier, at(secondView, watermark.rect.center()));
    ASSERT_TRUE(waitUntil([&] { return again.findChild<AnnotationTextPrompt*>(); }));
    auto* edit = again.findChild<AnnotationTextPrompt*>();
    EXPECT_EQ(edit->windowTitle(), QStringLiteral("Edit Text"));
    auto* editField = edit->findChild<QLineEdit*>(QStringLiteral("annotationTextField"));
    EXPECT_EQ(editField->text(), QStringLiteral("Invoices ship on Friday"));
    editField->setText(QStringLiteral("Draft"));
    QTest::mouseClick(edit->findChild<QPushButton*>(QStringLiteral("annotationTextSave")), Qt::LeftButton);
    // The edited text must replace the existing mark, not add a second one.
    ASSERT_EQ(second.state().marks.size(), 1U);
    EXPECT_EQ(second.state().marks[0].text, QStringLiteral("Draft"));
    EXPECT_EQ(second.state().marks[0].tool, UtilityAnnotationTool::watermark);
    second.undo();
    EXPECT_EQ(second.state().marks[0].text, QStringLiteral("Invoices ship on Friday"));

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("edited.png"));
    // This is the picture from the first editor, so the later change to "Draft" has no part in
    // what is read back.
    ASSERT_TRUE(saved[0].save(path));
    QProcess tesseract;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Limits tesseract's OpenMP work to one thread, while the rest of the environment is passed on
    // unchanged.
    environment.insert(QStringLiteral("OMP_THREAD_LIMIT"), QStringLiteral("1"));
    tesseract.setProcessEnvironment(environment);
    tesseract.start(QStringLiteral("tesseract"),
                    {path, QStringLiteral("stdout"), QStringLiteral("--psm"), QStringLiteral("11")});
    ASSERT_TRUE(tesseract.waitForFinished(60000)) << "tesseract (tesseract-ocr-eng) did not run";
    // Runs of spaces and line breaks become single spaces, so a break between two words does not
    // spoil the comparison.
    const QString read = QString::fromUtf8(tesseract.readAllStandardOutput()).simplified();
    EXPECT_TRUE(read.contains(QStringLiteral("Invoices ship on Friday"))) << read.toStdString();
}

TEST_F(AnnotationEditorTest, TheStyleBarShowsTheSelectedMarkAndDuplicateOnlyWithOne) {
    UtilityAnnotationEditorSession& session = open();
    UtilityAnnotationDocument& document = session.document();
    auto* duplicate = find(session, "annotationDuplicate");
    EXPECT_FALSE(duplicate->isVisible());
    UtilityAnnotationMark mark;
    mark.tool = UtilityAnnotationTool::ellipse;
    mark.rect = QRectF(50, 50, 80, 80);
    // Width and stroke differ from the values for new marks, so the bar cannot pass by simply
    // showing those.
    mark.width = 11;
    mark.stroke = UtilityAnnotationStroke::dotted;
    document.add(mark);
    // No click is needed: adding a mark selects it, and the bar follows the document at once.
    EXPECT_TRUE(duplicate->isVisible());
    EXPECT_EQ(find<QSlider>(session, "annotationStrokeWidth")->value(), 11);
    EXPECT_EQ(find<QComboBox>(session, "annotationStrokeStyle")->currentText(), QStringLiteral("Dotted"));
    document.setSelectedID(std::nullopt);
    // With no selection the bar shows the values for new marks again. They are still 4 and solid,
    // so showing a selected mark's style does not overwrite them.
    EXPECT_EQ(find<QSlider>(session, "annotationStrokeWidth")->value(), 4);
    EXPECT_EQ(find<QComboBox>(session, "annotationStrokeStyle")->currentText(), QStringLiteral("Solid"));
    EXPECT_FALSE(duplicate->isVisible());
    EXPECT_EQ(find<QToolButton>(session, "annotationTool.rectangle")->toolTip(),
              QStringLiteral("Rectangle (R)"));
}

}  // namespace
}  // namespace brimvale
