#include "pdf/editor/window/pdf_editor_window_controller.h"

#include "core/user_defaults.h"
#include "pdf/bridge/document_rewrite.h"
#include "pdf/editor/pdf_editor_model.h"
#include "pdf/editor/window/pdf_editor_view.h"
#include "pdf/editor/window/pdf_page_grid.h"
#include "pdf/editor/window/pdf_page_view.h"
#include "pdf/editor/window/pdf_tool_layer.h"
#include "pdf/testsupport/pdf_fixtures.h"
#include "pdf/testsupport/pdf_window_driver.h"
#include "testing/support/pixel_contrast.h"
#include "testing/support/temporary_home.h"
#include "testing/support/test_files.h"
#include "testing/support/wait_until.h"
#include "testing/support/window_on_screen.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <cmath>

#include <gtest/gtest.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

namespace brimvale {
namespace {

using Answer = PDFEditorWindowController::CloseAnswer;

class PDFEditorWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = PDFEditorWindowController::dialogs();
        auto& dialogs = PDFEditorWindowController::dialogs();
        dialogs.askToSave = [this](QWidget*, const QString& name) {
            asked_.append(name);
            if (answers_.empty()) {
                ADD_FAILURE() << "asked about " << name.toStdString() << " without an answer";
                return Answer::cancel;
            }
            const Answer answer = answers_.front();
            answers_.erase(answers_.begin());
            return answer;
        };
        dialogs.chooseSavePath = [this](QWidget*, const QString& suggested) {
            suggested_.append(suggested);
            return savePath_;
        };
        dialogs.chooseFiles = [this](QWidget*, bool) { return chosen_; };
        dialogs.showError = [this](QWidget*, const QString& message) { errors_.append(message); };
    }
    void TearDown() override {
        // Whatever a test left open goes without asking.
        auto& dialogs = PDFEditorWindowController::dialogs();
        dialogs.askToSave = [](QWidget*, const QString&) { return Answer::discard; };
        while (!PDFEditorWindowController::openControllers().empty()) {
            PDFEditorWindowController::openControllers().front()->window().close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        PDFEditorWindowController::dialogs() = saved_;
    }
    QString pdf(int pages, const QString& name) {
        return testing::makeTextPagesPdf(folder_.path(), pages, name);
    }
    static void change(PDFEditorModel& model) {
        model.commit(*BVPDFTransformPages(model.snapshot().data, {0}), {0});
    }
    template <typename T>
    static T* find(PDFEditorWindowController& controller, const char* name) {
        return controller.window().findChild<T*>(QString::fromLatin1(name));
    }

    testing::TemporaryHome home_;
    QTemporaryDir folder_;
    PDFEditorWindowController::Dialogs saved_;
    std::vector<Answer> answers_;
    QStringList asked_;
    QStringList suggested_;
    std::optional<QString> savePath_;
    QStringList chosen_;
    QStringList errors_;
};

TEST_F(PDFEditorWindowTest, AFileOpensInOneWindowWhateverPathNamesIt) {
    const QString path = pdf(2, QStringLiteral("report.pdf"));
    const QString link = folder_.filePath(QStringLiteral("link.pdf"));
    ASSERT_TRUE(QFile::link(path, link));
    PDFEditorWindowController::open(path);
    PDFEditorWindowController::open(link);
    PDFEditorWindowController::open(folder_.filePath(QStringLiteral("sub/../report.pdf")));
    ASSERT_EQ(PDFEditorWindowController::openControllers().size(), 1u);
    auto& controller = *PDFEditorWindowController::openControllers().front();
    EXPECT_EQ(controller.window().windowTitle(), QStringLiteral("report.pdf[*]"));
    EXPECT_FALSE(controller.window().isWindowModified());
    EXPECT_FALSE(find<QPushButton>(controller, "saveButton")->isEnabled());
    EXPECT_EQ(find<QLabel>(controller, "pageText")->text(), QStringLiteral("Page 1 of 2"));
    EXPECT_EQ(find<QLabel>(controller, "hint")->text(), QStringLiteral("Drag to select text."));

    change(controller.model());
    ASSERT_TRUE(testing::waitUntil([&] { return controller.window().isWindowModified(); }));
    EXPECT_TRUE(find<QPushButton>(controller, "saveButton")->isEnabled());
}

// Where the X server shows `window` once the window manager has framed it (its frame outgrows the
// contents) and it has stopped moving.
testing::WindowOnScreen framedOnScreen(const QWidget& window) {
    std::optional<testing::WindowOnScreen> place;
    EXPECT_TRUE(testing::waitUntil([&] {
        const auto now = testing::windowOnScreen(window);
        const bool settled = now && place && now->frame == place->frame && now->contents == place->contents &&
                             now->frame.height() > now->contents.height();
        place = now;
        if (!settled) {
            QTest::qWait(30);
        }
        return settled;
    })) << "not framed: "
        << (place ? testing::describeRect(place->frame) : std::string("not shown"));
    return place.value_or(testing::WindowOnScreen{});
}

// A window opened while another is near the screen's corner starts again at the screen's edge
// rather than reaching past it.
TEST_F(PDFEditorWindowTest, ASecondWindowCascadesWithinTheScreen) {
    PDFEditorWindowController::open(pdf(1, QStringLiteral("first.pdf")));
    QWidget& first = PDFEditorWindowController::openControllers().front()->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&first));
    const QRect opened = framedOnScreen(first).frame;
    // Once framed, the window is the user's to move; the window manager keeps it on the screen,
    // so it goes as far towards the corner as it lets it.
    ASSERT_TRUE(testing::waitUntil([&] { return first.frameGeometry() != first.geometry(); }));
    const QRect free = first.screen()->availableGeometry();
    first.move(free.right() - first.width() / 2, free.bottom() - first.height() / 2);
    ASSERT_TRUE(testing::waitUntil([&] {
        const auto place = testing::windowOnScreen(first);
        return place && place->frame.left() >= opened.left() + 50;
    }));
    PDFEditorWindowController::open(pdf(1, QStringLiteral("second.pdf")));
    ASSERT_EQ(PDFEditorWindowController::openControllers().size(), 2u);
    QWidget& second = PDFEditorWindowController::openControllers().back()->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&second));
    const QRect placed = framedOnScreen(second).frame;
    EXPECT_TRUE(free.contains(placed.topLeft())) << placed.x() << "," << placed.y();
    EXPECT_LE(placed.right(), std::max(free.right(), free.left() + placed.width() - 1));
    EXPECT_LE(placed.bottom(), std::max(free.bottom(), free.top() + placed.height() - 1));
}

// The first window opens with its frame, title bar included, wholly on the work area and centred
// there: at 1040 x 740 its contents alone would leave room for the frame on no screen of 800 lines
// with a panel.
TEST_F(PDFEditorWindowTest, AWindowOpensCentredWithItsWholeFrameOnTheWorkArea) {
    PDFEditorWindowController::open(pdf(1, QStringLiteral("first.pdf")));
    QWidget& window = PDFEditorWindowController::openControllers().front()->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QRect free = window.screen()->availableGeometry();
    const testing::WindowOnScreen shown = framedOnScreen(window);
    EXPECT_TRUE(free.contains(shown.frame))
        << testing::describeRect(shown.frame) << " in " << testing::describeRect(free);
    EXPECT_LE((shown.frame.center() - free.center()).manhattanLength(), 2)
        << testing::describeRect(shown.frame) << " in " << testing::describeRect(free);
    EXPECT_GE(shown.contents.height(), window.minimumHeight());
}

// Cascaded windows stay on the work area with their title bars: a window's frame counts before
// the window manager has given it one.
TEST_F(PDFEditorWindowTest, CascadedWindowsStayOnTheWorkAreaWithTheirFrames) {
    PDFEditorWindowController::open(pdf(1, QStringLiteral("first.pdf")));
    QWidget& first = PDFEditorWindowController::openControllers().front()->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&first));
    framedOnScreen(first);
    const QRect free = first.screen()->availableGeometry();
    // From the top of the work area, the next windows step down by less than their frames add to
    // their height, so a window placed by its size alone reaches under the task bar.
    first.move(free.topLeft() + QPoint(10, 0));
    ASSERT_TRUE(testing::waitUntil([&] {
        const auto place = testing::windowOnScreen(first);
        return place && place->frame.top() == free.top();
    }));
    for (const char* name : {"second.pdf", "third.pdf"}) {
        first.activateWindow();
        PDFEditorWindowController::open(pdf(1, QString::fromLatin1(name)));
        QWidget& shown = PDFEditorWindowController::openControllers().back()->window();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown));
        framedOnScreen(shown);
    }
    for (auto* controller : PDFEditorWindowController::openControllers()) {
        const QRect frame = framedOnScreen(controller->window()).frame;
        EXPECT_TRUE(free.contains(frame))
            << controller->model().displayName().toStdString() << ": " << testing::describeRect(frame)
            << " in " << testing::describeRect(free);
    }
}

// Escape puts down what is under way, Ctrl+W closes the window as its close button does, and
// Ctrl+Q quits the application the way its own Quit does.
TEST_F(PDFEditorWindowTest, EscapeCtrlWAndCtrlQDoWhatTheySayInAnEditorWindow) {
    PDFEditorWindowController::open(pdf(2, QStringLiteral("keys.pdf")));
    auto& controller = *PDFEditorWindowController::openControllers().front();
    controller.window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&controller.window()));
    PDFToolLayer& tools = controller.view().toolLayer();
    tools.setSelection(PDFToolLayer::TextSelection{{{0, QRectF(72, 90, 100, 14)}}});
    controller.model().setTool(PDFEditorTool::highlight);
    QTest::keyClick(&controller.window(), Qt::Key_Escape);
    EXPECT_FALSE(tools.selection().has_value()) << "the selection goes first";
    EXPECT_EQ(controller.model().tool(), PDFEditorTool::highlight);
    QTest::keyClick(&controller.window(), Qt::Key_Escape);
    EXPECT_EQ(controller.model().tool(), PDFEditorTool::select) << "then the tool";

    int quits = 0;
    PDFEditorWindowController::setQuitRequest([&] { ++quits; });
    QTest::keyClick(&controller.window(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(quits, 1);
    PDFEditorWindowController::setQuitRequest({});

    // A changed document asks first; cancelled, the window stays.
    change(controller.model());
    answers_ = {Answer::cancel};
    QTest::keyClick(&controller.window(), Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(asked_, QStringList{QStringLiteral("keys.pdf")});
    ASSERT_EQ(PDFEditorWindowController::openControllers().size(), 1u);
    answers_ = {Answer::discard};
    QTest::keyClick(&controller.window(), Qt::Key_W, Qt::ControlModifier);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(PDFEditorWindowController::openControllers().empty());
}

// The reader has the keyboard when a window opens, so End and Home work without a click first.
TEST_F(PDFEditorWindowTest, AWindowOpensWithTheKeysInTheReader) {
    PDFEditorWindowController::open(pdf(5, QStringLiteral("keys.pdf")));
    auto& controller = *PDFEditorWindowController::openControllers().front();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&controller.window()));
    // The window's own focus child: on a display shared with other tests the window may not be
    // the active one.
    QWidget* focus = controller.window().focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(focus, static_cast<QWidget*>(&controller.window().findChild<PDFEditorView*>()->pageView()))
        << focus->metaObject()->className() << " " << focus->objectName().toStdString();
    QTest::keyClick(focus, Qt::Key_End);
    EXPECT_TRUE(testing::waitUntil(
        [&] { return find<QLabel>(controller, "pageText")->text() == QStringLiteral("Page 5 of 5"); }));
    QTest::keyClick(focus, Qt::Key_Home);
    EXPECT_TRUE(testing::waitUntil(
        [&] { return find<QLabel>(controller, "pageText")->text() == QStringLiteral("Page 1 of 5"); }));
}

TEST_F(PDFEditorWindowTest, TheFirstPageOnScreenMatchesAnOutsideRendering) {
    const QString path = pdf(3, QStringLiteral("pages.pdf"));
    PDFEditorWindowController::open(path);
    auto& controller = *PDFEditorWindowController::openControllers().front();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&controller.window()));
    QTest::qWait(1);
    QApplication::processEvents();
    // The window's own rendering: other tests' windows on the shared display may stand over it.
    const QImage shot = controller.window().grab().toImage();
    testing::keepScreenshot(shot, QStringLiteral("pdf-editor-window"));
    const QLabel* hint = find<QLabel>(controller, "hint");
    const auto contrast =
        testing::areaContrast(shot, QRect(hint->mapTo(&controller.window(), QPoint(0, 0)), hint->size()));
    EXPECT_GE(contrast.ratio, 4.5) << "the hint stays readable";

    const double mean = testing::PDFWindowDriver(controller.view())
                            .firstPageDifferenceFromPoppler(shot, path, folder_.path());
    EXPECT_LT(mean, 4.0) << "mean difference per channel";
}

// A file whose first page is a 200-inch banner (14,400 x 792 points) and `letters` letter pages
// after it, made by cairo and qpdf.
QString bannerFile(const QString& folder, int letters) {
    const QString path = QDir(folder).filePath(QStringLiteral("banner.pdf"));
    const std::string source = testing::makeTextPagesPdf(folder, letters + 1, QStringLiteral("letters.pdf")).toStdString();
    const std::string target = path.toStdString();
    QPDF document;
    document.processFile(source.c_str());
    QPDFObjectHandle banner = document.getAllPages().front();
    banner.replaceKey("/MediaBox", QPDFObjectHandle::parse("[0 0 14400 792]"));
    QPDFWriter writer(document, target.c_str());
    writer.write();
    return path;
}

// The reader of an editor window over a banner file, as the window draws it.
class ShownPages {
public:
    explicit ShownPages(PDFEditorWindowController& controller)
        : controller(controller),
          reader(controller.view().pageView()),
          viewport(reader.viewport()),
          counter(controller.window().findChild<QLabel*>(QStringLiteral("pageText"))) {}

    // Dark pixels (the page's text) of `page` where the viewport shows it.
    int inkOf(int page) const {
        QApplication::processEvents();
        const QImage shot = controller.window().grab().toImage();
        const qreal ratio = shot.devicePixelRatio();
        const QRectF shown = reader.pageRectInViewport(page).intersected(QRectF(viewport->rect()));
        if (shown.isEmpty()) {
            return 0;
        }
        const QRect area =
            QRectF(QPointF(viewport->mapTo(&controller.window(), shown.topLeft().toPoint())) * ratio,
                   shown.size() * ratio)
                .toAlignedRect()
                .intersected(shot.rect());
        int ink = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                ink += shot.pixelColor(x, y).lightness() < 100 ? 1 : 0;
            }
        }
        return ink;
    }
    // The page on screen at `width`, centred when it is narrower than the view, filling the view
    // from top to bottom, named by the counter, its text drawn.
    void expectShown(int page, double width, const char* how) const {
        SCOPED_TRACE(how);
        const QRectF rect = reader.pageRectInViewport(page);
        EXPECT_NEAR(rect.width(), width, 2) << "the page's width";
        EXPECT_NEAR(rect.left(), (viewport->width() - width) / 2, 2) << "the page's left edge on screen";
        EXPECT_GT(rect.intersected(QRectF(viewport->rect())).height(), viewport->height() * 0.9)
            << "the page fills the view from top to bottom";
        EXPECT_EQ(counter->text(), named(page));
        EXPECT_GT(inkOf(page), 500) << "the page's text is drawn";
    }
    // The wide first page from its left edge, named by the counter; at 100 % its text is on
    // screen (smaller, its letters are a pixel high).
    void expectBannerFromItsStart(double width, const char* how) const {
        SCOPED_TRACE(how);
        EXPECT_NEAR(reader.pageRectInViewport(0).width(), width, 2) << "the banner's width";
        EXPECT_NEAR(reader.pageRectInViewport(0).left(), PDFPageView::kHorizontalMargin, 2)
            << "the banner's left edge";
        EXPECT_EQ(counter->text(), named(0));
        if (reader.scale() >= 1) {
            EXPECT_GT(inkOf(0), 50) << "the banner's text at its start";
        }
    }
    QString named(int page) const {
        return QStringLiteral("Page %1 of %2").arg(page + 1).arg(reader.pageCount());
    }
    // Fit Width: the page fills the viewport's width between the reader's margins.
    double fitted() const { return viewport->width() - 2 * PDFPageView::kHorizontalMargin; }
    void click(const char* button) const {
        QTest::mouseClick(controller.window().findChild<QToolButton*>(QString::fromLatin1(button)),
                          Qt::LeftButton);
        QApplication::processEvents();
    }
    // An entry of the zoom menu: 0 is Fit Width.
    void zoomMenu(int entry) const {
        controller.window().findChild<QToolButton*>(QStringLiteral("zoomMenu"))->menu()->actions().at(entry)->trigger();
        QApplication::processEvents();
    }
    void fitWidth() const { zoomMenu(0); }
    void wheel(QPoint angle, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const {
        const QPointF at = QRectF(viewport->rect()).center();
        QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), angle, Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(viewport, &event);
    }

    PDFEditorWindowController& controller;
    PDFPageView& reader;
    QWidget* viewport;
    const QLabel* counter;
};

// A 200-inch banner as the first page and letter pages after it: whichever way a page is gone
// to, the reader's window shows it, Fit Width fits that page, and the counter names the page on
// screen, also after scrolling sideways.
TEST_F(PDFEditorWindowTest, APageGoneToAfterAWideBannerIsOnScreenAndFitted) {
    PDFEditorWindowController::open(bannerFile(folder_.path(), 2));
    auto& controller = *PDFEditorWindowController::openControllers().front();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&controller.window()));
    const ShownPages pages(controller);
    PDFPageView& reader = pages.reader;
    QWidget* viewport = pages.viewport;
    const QLabel* counter = pages.counter;
    const auto inkOf = [&](int page) { return pages.inkOf(page); };
    const auto expectShown = [&](int page, double width, const char* how) { pages.expectShown(page, width, how); };
    const auto fitted = [&] { return pages.fitted(); };
    const auto click = [&](const char* button) { pages.click(button); };
    const auto fitWidth = [&] { pages.fitWidth(); };
    EXPECT_EQ(counter->text(), QStringLiteral("Page 1 of 3"));
    EXPECT_GT(inkOf(0), 100) << "the banner's text";

    // At 100 %, as a window opens.
    click("nextPage");
    expectShown(1, 612, "the next-page arrow from the banner at 100 %");
    testing::keepScreenshot(controller.window().grab().toImage(), QStringLiteral("pdf-after-a-banner-100"));
    // A sideways scroll with the page still on screen leaves the counter on it.
    reader.horizontalScrollBar()->setValue(reader.horizontalScrollBar()->value() + 200);
    EXPECT_EQ(counter->text(), QStringLiteral("Page 2 of 3"));

    fitWidth();
    expectShown(1, fitted(), "Fit Width chosen on the letter page");
    click("nextPage");
    expectShown(2, fitted(), "the next-page arrow at Fit Width");
    testing::keepScreenshot(controller.window().grab().toImage(),
                            QStringLiteral("pdf-after-a-banner-fitted"));
    // Two notches of a tilted wheel sideways: the page partly off the view's left, still named.
    for (int notch = 0; notch < 2; ++notch) {
        const QPointF at = QRectF(viewport->rect()).center();
        QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(-120, 0), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(viewport, &wheel);
    }
    EXPECT_NEAR(reader.pageRectInViewport(2).left(),
                PDFPageView::kHorizontalMargin - 2 * PDFPageView::kWheelStep, 2)
        << "scrolled sideways";
    EXPECT_EQ(counter->text(), QStringLiteral("Page 3 of 3"));

    // Back on the banner: it fits to the width, below the smallest zoom, its start on screen.
    click("previousPage");
    click("previousPage");
    pages.expectBannerFromItsStart(fitted(), "the back arrow to the banner at Fit Width");
    EXPECT_LT(reader.scale(), 0.1) << "fitted below the smallest zoom";

    // A double-click on a page in the grid reads that page, fitted.
    find<QToolButton>(controller, "pagesButton")->click();
    PDFPageGrid& grid = controller.view().pageGrid();
    ASSERT_TRUE(testing::waitUntil([&] { return grid.isVisible() && grid.count() == 3; }));
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {},
                       testing::PDFWindowDriver(controller.view()).tile(2));
    ASSERT_TRUE(testing::waitUntil([&] { return reader.isVisible(); }));
    QApplication::processEvents();
    expectShown(2, fitted(), "a double-click on the page's tile");

    // Scrolled by the wheel from that page up to the banner, Fit Width chosen again fits the
    // banner, the page now shown.
    const QPointF centre = QRectF(viewport->rect()).center();
    QWheelEvent up(centre, viewport->mapToGlobal(centre), QPoint(), QPoint(0, 120), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
    ASSERT_TRUE(testing::waitUntil([&] {
        QCoreApplication::sendEvent(viewport, &up);
        return counter->text() == QStringLiteral("Page 1 of 3");
    }));
    EXPECT_NEAR(reader.pageRectInViewport(2).width(), fitted(), 2) << "the user's scroll keeps the scale";
    fitWidth();
    pages.expectBannerFromItsStart(fitted(), "Fit Width chosen again on the banner");
}

// Home and End typed on the reader go to the first and the last page as the arrows do, at a zoom
// and at Fit Width; the counter names the page gone to until the user scrolls, and the back arrow
// to a wide page shown only in part brings its start into view.
TEST_F(PDFEditorWindowTest, HomeAndEndGoToTheFirstAndLastPageAsTheArrowsDo) {
    PDFEditorWindowController::open(bannerFile(folder_.path(), 3));
    auto& controller = *PDFEditorWindowController::openControllers().front();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&controller.window()));
    // At the main window's smallest size, once the window manager has placed the window.
    framedOnScreen(controller.window());
    controller.window().resize(880, 620);
    ASSERT_TRUE(testing::waitUntil([&] {
        const auto shown = testing::windowOnScreen(controller.window());
        return shown && shown->contents.size() == QSize(880, 620);
    }));
    framedOnScreen(controller.window());
    controller.window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&controller.window()));
    const ShownPages pages(controller);
    PDFPageView& reader = pages.reader;
    ASSERT_EQ(reader.pageCount(), 4);
    // The key through the X server, as a keyboard sends it, once the reader has the keyboard.
    const auto press = [&](const char* key, int page) {
        reader.setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(testing::waitUntil([&] { return reader.hasFocus(); }));
        ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QString::fromLatin1(key)}), 0);
        ASSERT_TRUE(testing::waitUntil([&] { return pages.counter->text() == pages.named(page); }))
            << key << " left the counter on " << pages.counter->text().toStdString();
        QApplication::processEvents();
    };

    // At 100 %, as the window opens: from a letter page Home shows the banner's start, not the
    // blank middle above the letter page.
    pages.click("nextPage");
    pages.expectShown(1, 612, "the next-page arrow at 100 %");
    press("Home", 0);
    pages.expectBannerFromItsStart(14400, "Home from a letter page at 100 %");
    press("End", 3);
    pages.expectShown(3, 612, "End from the banner at 100 %");

    // At Fit Width each page gone to is fitted: the banner below the smallest zoom, the last
    // page readable rather than at the banner's scale.
    pages.fitWidth();
    pages.expectShown(3, pages.fitted(), "Fit Width on the last page");
    press("Home", 0);
    pages.expectBannerFromItsStart(pages.fitted(), "Home at Fit Width");
    EXPECT_LT(reader.scale(), 0.1);
    testing::keepScreenshot(controller.window().grab().toImage(), QStringLiteral("pdf-home-fitted"));
    press("End", 3);
    pages.expectShown(3, pages.fitted(), "End from the banner at Fit Width");
    testing::keepScreenshot(controller.window().grab().toImage(), QStringLiteral("pdf-end-fitted"));

    // Zoomed out from the last page with Ctrl and the wheel as far as it goes, every page shows
    // and the banner's strip covers more of the view than the last page: End names the last page
    // all the same.
    while (reader.scale() > 0.1 + 1e-9) {
        pages.wheel(QPoint(0, -120), Qt::ControlModifier);
        QApplication::processEvents();
    }
    press("End", 3);
    const QRectF view(reader.viewport()->rect());
    const auto shownArea = [&](int page) {
        const QRectF shown = reader.pageRectInViewport(page).intersected(view);
        return shown.width() * shown.height();
    };
    ASSERT_GT(shownArea(0), 4 * shownArea(3)) << "the banner's strip covers most of the view";
    EXPECT_NEAR(reader.pageRectInViewport(3).width(), 61, 2) << "a zoom chosen stays";
    EXPECT_EQ(pages.counter->text(), pages.named(3));
    testing::keepScreenshot(controller.window().grab().toImage(), QStringLiteral("pdf-end-smallest"));

    // The back arrows: pages wholly on screen stay where they are; the banner, shown from its
    // middle, is brought into view from its start.
    ASSERT_GT(reader.pageRectInViewport(0).width(), view.width());
    ASSERT_LT(reader.pageRectInViewport(0).left(), 0) << "the banner shows from its middle";
    const QRectF second = reader.pageRectInViewport(1);
    pages.click("previousPage");
    pages.click("previousPage");
    EXPECT_EQ(pages.counter->text(), pages.named(1));
    EXPECT_EQ(reader.pageRectInViewport(1), second) << "a page wholly on screen is not moved";
    pages.click("previousPage");
    pages.expectBannerFromItsStart(1440, "the back arrow to the banner shown in part");

    // The user's own scroll hands the counter back to what covers the view.
    press("End", 3);
    pages.wheel(QPoint(-120, 0));
    EXPECT_TRUE(testing::waitUntil([&] { return pages.counter->text() == pages.named(0); }))
        << "after a sideways scroll the counter says " << pages.counter->text().toStdString();
}

// Boxes are rectangles given by any two opposite corners: a file whose page boxes are written
// the other way round, at the origin or away from it, shows as an outside renderer shows it, at
// the size it gives and with its text, in the reader and the page grid. A crop box wider or
// taller than the media box leaves the media box's extent that way.
TEST_F(PDFEditorWindowTest, APageWhoseBoxIsInvertedShowsAsAnOutsideRenderingShowsIt) {
    const QString made = pdf(2, QStringLiteral("upright.pdf"));
    const struct {
        const char* media;
        const char* crop;
        QSizeF size;
        const char* why;
        // The page shows all of a letter page at the origin, as the upright file does.
        bool asUpright = false;
    } cases[] = {
        {"[612 792 0 0]", nullptr, {612, 792}, "at the origin", true},
        {"[700 900 -50 -50]", nullptr, {750, 950}, "away from the origin, around it"},
        {"[662 842 50 50]", nullptr, {612, 792}, "away from the origin"},
        {"[662 50 50 842]", nullptr, {612, 792}, "away from the origin, upside down"},
        {"[700 900 -50 -50]", "[650 850 0 0]", {650, 850}, "with a crop box the wrong way round"},
        {"[-50 -50 700 900]", "[650 850 0 0]", {650, 850}, "a crop box alone the wrong way round"},
        {"[700 900 -50 -50]", "[0 0 650 850]", {650, 850}, "a crop box as written"},
        {"[612 792 0 0]",
         "[300 400 1500 1800]",
         {612, 792},
         "a crop box larger both ways, reaching away",
         true},
        {"[612 792 0 0]", "[1500 1800 -300 -400]", {612, 792}, "a larger crop box the wrong way round", true},
        {"[612 792 0 0]", "[300 100 1500 750]", {612, 650}, "a crop box wider than the media box"},
        {"[612 0 0 792]", "[50 -400 450 1800]", {400, 792}, "a crop box taller than the media box"},
        {"[700 900 -50 -50]", "[300 400 1500 1800]", {750, 950}, "a larger crop box, away from the origin"},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.media) + (c.crop ? std::string(" crop ") + c.crop : std::string()) + ": " +
                     c.why);
        const QString path = folder_.filePath(QStringLiteral("inverted-%1.pdf").arg(++round));
        {
            // qpdf keeps the names it is given until it has written.
            const std::string source = made.toStdString();
            const std::string target = path.toStdString();
            QPDF document;
            document.processFile(source.c_str());
            for (auto page : document.getAllPages()) {
                page.replaceKey("/MediaBox", QPDFObjectHandle::parse(c.media));
                if (c.crop) {
                    page.replaceKey("/CropBox", QPDFObjectHandle::parse(c.crop));
                }
            }
            QPDFWriter writer(document, target.c_str());
            writer.write();
        }
        const QStringList cropped = c.crop ? QStringList{QStringLiteral("-cropbox")} : QStringList();
        EXPECT_TRUE(
            testing::runTool(QStringLiteral("pdftotext"), cropped + QStringList{path, QStringLiteral("-")})
                .contains("Page 1"))
            << "the outside reader finds the page's text";
        PDFEditorWindowController::open(path);
        auto& controller = *PDFEditorWindowController::openControllers().back();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&controller.window()));
        controller.model().setZoom(1.0);
        QTest::qWait(1);
        QApplication::processEvents();
        PDFPageView& reader = controller.view().pageView();
        EXPECT_NEAR(reader.pageRect(0).width(), c.size.width(), 1) << "the page's width as shown";
        EXPECT_NEAR(reader.pageRect(0).height(), c.size.height(), 1) << "the page's height as shown";
        const QImage shot = controller.window().grab().toImage();
        if (round == 2) {
            testing::keepScreenshot(shot, QStringLiteral("pdf-inverted-box-away-from-origin"));
        }
        const testing::PDFWindowDriver driver(controller.view());
        EXPECT_LT(driver.firstPageDifferenceFromPoppler(shot, path, folder_.path(), c.crop != nullptr), 4.0)
            << "mean difference per channel";
        const auto ink = driver.firstPageInkBesidePoppler(shot, path, folder_.path(), c.crop != nullptr);
        EXPECT_GT(ink.outside, 1000) << "the outside rendering shows the text";
        EXPECT_NEAR(ink.shown, ink.outside, ink.outside * 0.15)
            << "the text as the outside rendering shows it";
        controller.window().close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The grid's first tile of a page that shows all of the letter page is the upright file's.
    const auto tile = [&](const QString& file) {
        PDFEditorWindowController::open(file);
        auto& window = *PDFEditorWindowController::openControllers().back();
        find<QToolButton>(window, "pagesButton")->click();
        PDFPageGrid& grid = window.view().pageGrid();
        EXPECT_TRUE(testing::waitUntil([&] { return grid.drawnCount() == 2; }));
        return grid.item(0)->icon().pixmap(PDFPageGrid::kThumbnailSize, 2.0).toImage();
    };
    const QImage upright = tile(made);
    round = 0;
    for (const auto& c : cases) {
        const QString file = folder_.filePath(QStringLiteral("inverted-%1.pdf").arg(++round));
        if (c.asUpright) {
            EXPECT_EQ(tile(file), upright) << c.why;
        }
    }
}

TEST_F(PDFEditorWindowTest, ClosingAChangedWindowAsksAndKeepsItOpenUnlessSavedOrDiscarded) {
    const QString path = pdf(1, QStringLiteral("doc.pdf"));
    PDFEditorWindowController::open(path);
    auto* controller = PDFEditorWindowController::openControllers().front();
    change(controller->model());

    answers_ = {Answer::cancel};
    EXPECT_FALSE(controller->window().close());
    EXPECT_EQ(asked_, QStringList{QStringLiteral("doc.pdf")});
    ASSERT_EQ(PDFEditorWindowController::openControllers().size(), 1u);

    answers_ = {Answer::save};
    const QByteArray bytes = controller->model().snapshot().data;
    EXPECT_TRUE(controller->window().close());
    EXPECT_EQ(testing::readFile(path), bytes);
    EXPECT_TRUE(PDFEditorWindowController::openControllers().empty());
}

TEST_F(PDFEditorWindowTest, QuittingReviewsEveryChangedDocumentInOrderAndStopsAtCancel) {
    std::vector<QString> paths;
    for (const char* name : {"one.pdf", "two.pdf", "three.pdf"}) {
        paths.push_back(pdf(1, QString::fromLatin1(name)));
        PDFEditorWindowController::open(paths.back());
        change(PDFEditorWindowController::openControllers().back()->model());
    }
    const QByteArray second = testing::readFile(paths[1]);
    answers_ = {Answer::save, Answer::discard, Answer::cancel};
    EXPECT_FALSE(PDFEditorWindowController::canTerminate());
    EXPECT_EQ(asked_, (QStringList{QStringLiteral("one.pdf"), QStringLiteral("two.pdf"),
                                   QStringLiteral("three.pdf")}));
    const auto& open = PDFEditorWindowController::openControllers();
    ASSERT_EQ(open.size(), 3u);
    EXPECT_FALSE(open[0]->model().hasUnsavedChanges());
    EXPECT_EQ(testing::readFile(paths[0]), open[0]->model().snapshot().data);
    EXPECT_TRUE(open[1]->model().hasUnsavedChanges());
    EXPECT_EQ(testing::readFile(paths[1]), second);

    asked_.clear();
    answers_ = {Answer::discard, Answer::discard};
    EXPECT_TRUE(PDFEditorWindowController::canTerminate());
    EXPECT_EQ(asked_.size(), 2);
}

TEST_F(PDFEditorWindowTest, AMergedDocumentAsksWhereToSaveUnderItsName) {
    const QByteArray bytes = testing::readFile(pdf(2, QStringLiteral("source.pdf")));
    auto& controller = PDFEditorWindowController::open(std::make_unique<PDFEditorModel>(bytes, std::nullopt));
    EXPECT_EQ(controller.window().windowTitle(), QStringLiteral("Merged PDF[*]"));
    EXPECT_TRUE(controller.window().isWindowModified());

    EXPECT_FALSE(controller.save(false)) << "cancelled panel";
    savePath_ = folder_.filePath(QStringLiteral("merged.pdf"));
    controller.window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&controller.window()));
    QTest::keyClick(&controller.window(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(suggested_, (QStringList{QStringLiteral("Merged PDF"), QStringLiteral("Merged PDF")}));
    EXPECT_EQ(testing::readFile(*savePath_), bytes);
    ASSERT_TRUE(testing::waitUntil(
        [&] { return controller.window().windowTitle() == QStringLiteral("merged.pdf[*]"); }));
    EXPECT_FALSE(controller.window().isWindowModified());
}

TEST_F(PDFEditorWindowTest, ASaveRefusedBecauseTheFileChangedIsShownAndKeepsTheChanges) {
    const QString path = pdf(1, QStringLiteral("doc.pdf"));
    PDFEditorWindowController::open(path);
    auto& controller = *PDFEditorWindowController::openControllers().front();
    change(controller.model());
    testing::writeFile(path, *BVPDFRewrite(testing::readFile(path)));
    EXPECT_FALSE(controller.save(false));
    EXPECT_EQ(errors_, QStringList{QStringLiteral(
                           "The file changed on disk. Use Save As to keep your edits in a separate file.")});
    EXPECT_TRUE(controller.model().hasUnsavedChanges());
}

TEST_F(PDFEditorWindowTest, OpeningSeveralFilesShowsEachFailureAfterwards) {
    const QString good = pdf(1, QStringLiteral("good.pdf"));
    const QString garbage = folder_.filePath(QStringLiteral("garbage.pdf"));
    testing::writeFile(garbage, "not a pdf");
    PDFEditorWindowController::open(
        QStringList{garbage, good, folder_.filePath(QStringLiteral("missing.pdf"))});
    EXPECT_EQ(PDFEditorWindowController::openControllers().size(), 1u);
    EXPECT_TRUE(errors_.isEmpty()) << "shown only after the caller returned";
    ASSERT_TRUE(testing::waitUntil([&] { return errors_.size() == 2; }));
    // Among several, each refusal names its file.
    EXPECT_EQ(errors_.first(), QStringLiteral("garbage.pdf: This file could not be opened as a PDF."));
}

// A file that cannot be read is refused with its cause, in the app's language.
TEST_F(PDFEditorWindowTest, AFileThatCannotBeReadIsRefusedWithItsCauseInTheAppLanguage) {
    const QString plain = folder_.filePath(QStringLiteral("plain.txt"));
    testing::writeFile(plain, "text");
    const QString folder = folder_.filePath(QStringLiteral("folder.pdf"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const struct {
        QString path;
        const char* english;
        const char* chinese;
    } cases[] = {
        {folder_.filePath(QStringLiteral("missing.pdf")),
         "The file “%1” could not be read: it does not exist.", "无法读取文件“%1”：该文件不存在。"},
        {plain + QStringLiteral("/inside.pdf"), "The file “%1” could not be read: it does not exist.",
         "无法读取文件“%1”：该文件不存在。"},
        {folder, "The file “%1” is not a regular file.", "文件“%1”不是普通文件。"},
    };
    for (const auto& c : cases) {
        for (const char* language : {"en", "zh-Hans"}) {
            UserDefaults::standard().setString("app.language", QString::fromLatin1(language));
            errors_.clear();
            PDFEditorWindowController::open(QStringList{c.path});
            ASSERT_TRUE(testing::waitUntil([&] { return errors_.size() == 1; })) << c.path.toStdString();
            const bool english = QByteArray(language) == "en";
            EXPECT_EQ(errors_.first(), QString::fromUtf8(english ? c.english : c.chinese).arg(c.path))
                << language;
            EXPECT_TRUE(PDFEditorWindowController::openControllers().empty());
        }
    }
    UserDefaults::standard().setString("app.language", QStringLiteral("en"));
}

TEST_F(PDFEditorWindowTest, ARepairedDocumentSaysSoOnceWhenItsWindowOpens) {
    QByteArray damaged = testing::readFile(pdf(2, QStringLiteral("source.pdf")));
    const qsizetype table = damaged.lastIndexOf("\nxref");
    ASSERT_GT(table, 0);
    damaged.replace(table + 1, 4, "xrex");
    const QString path = folder_.filePath(QStringLiteral("damaged.pdf"));
    testing::writeFile(path, damaged);
    PDFEditorWindowController::open(path);
    ASSERT_TRUE(testing::waitUntil([&] { return errors_.size() == 1; }));
    EXPECT_TRUE(errors_.first().startsWith(QStringLiteral("This PDF was damaged and has been repaired.")));
    PDFEditorWindowController::open(path);
    QCoreApplication::processEvents();
    EXPECT_EQ(errors_.size(), 1) << "bringing the window forward says nothing";

    // Save As, before any change, keeps the repaired document as the window said; the damaged
    // original stays as it was.
    savePath_ = folder_.filePath(QStringLiteral("repaired.pdf"));
    auto& controller = *PDFEditorWindowController::openControllers().front();
    ASSERT_TRUE(controller.save(true));
    const QByteArray kept = testing::readFile(*savePath_);
    EXPECT_NE(kept, damaged);
    const QByteArray check =
        testing::runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), *savePath_});
    EXPECT_TRUE(check.contains("No syntax or stream encoding errors found")) << check.toStdString();
    EXPECT_FALSE(check.contains("WARNING")) << check.toStdString();
    EXPECT_EQ(testing::readFile(path), damaged);
    EXPECT_TRUE(QString::fromUtf8(testing::runTool(QStringLiteral("pdfinfo"), {*savePath_}))
                    .contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))));
}

TEST_F(PDFEditorWindowTest, AnEncryptedDocumentOffersOnlyReading) {
    const QString plain = pdf(2, QStringLiteral("plain.pdf"));
    const QString encrypted = folder_.filePath(QStringLiteral("encrypted.pdf"));
    testing::runTool(QStringLiteral("qpdf"), {QStringLiteral("--encrypt"), QString(), QStringLiteral("owner"),
                                              QStringLiteral("256"), QStringLiteral("--"), plain, encrypted});
    PDFEditorWindowController::open(encrypted);
    auto& controller = *PDFEditorWindowController::openControllers().front();
    EXPECT_EQ(find<QLabel>(controller, "hint")->text(), QStringLiteral("This PDF is read-only."));
    EXPECT_TRUE(find<QPushButton>(controller, "mode-0")->isEnabled());
    EXPECT_FALSE(find<QPushButton>(controller, "mode-1")->isEnabled());
    EXPECT_FALSE(find<QPushButton>(controller, "mode-2")->isEnabled());
    find<QToolButton>(controller, "nextPage")->click();
    EXPECT_EQ(find<QLabel>(controller, "pageText")->text(), QStringLiteral("Page 2 of 2"));
    EXPECT_FALSE(find<QToolButton>(controller, "nextPage")->isEnabled());
}

TEST(PDFEditorViewLabels, ZoomReadsInWholePercent) {
    EXPECT_EQ(PDFEditorView::zoomLabel(std::nullopt), QStringLiteral("Fit Width"));
    EXPECT_EQ(PDFEditorView::zoomLabel(1.25), QStringLiteral("125%"));
    EXPECT_EQ(PDFEditorView::zoomLabel(0.666), QStringLiteral("67%"));
    EXPECT_EQ(PDFEditorView::zoomLabel(0.125), QStringLiteral("13%"));
}

}  // namespace
}  // namespace brimvale
