#include "apidebugger/controls/api_code_view.h"
#include "apidebugger/controls/api_colors.h"
#include "apidebugger/controls/api_editor_frame.h"
#include "apidebugger/controls/api_notice.h"
#include "apidebugger/controls/api_request_tag.h"
#include "apidebugger/controls/api_secret_field.h"
#include "apidebugger/engine/session/request_session.h"
#include "apidebugger/engine/testing/qt_print.h"
#include "apidebugger/workspace/api_auth_editor.h"
#include "foundation/theme/adaptive_color.h"
#include "platform/http/http_transfer.h"
#include "tasks/tasks_palette.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

int distance(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

void saveControlShot(QWidget* widget, const QString& name) {
    if (const QByteArray shot = qgetenv("BRIMVALE_SCREENSHOT_DIR"); !shot.isEmpty()) {
        widget->resize(620, 260);
        QCoreApplication::processEvents();
        widget->grab().save(QDir(QString::fromLocal8Bit(shot)).filePath(name));
    }
}

// Restores the drawn appearance when the test ends.
class AppearanceScope {
public:
    explicit AppearanceScope(Appearance appearance) : saved_(currentAppearance()) { setCurrentAppearance(appearance); }
    ~AppearanceScope() { setCurrentAppearance(saved_); }

private:
    Appearance saved_;
};

TEST(ApiStatusPillPictureTest, TextAndFillTakeTheStatusColourInBothAppearances) {
    for (Appearance appearance : {Appearance::light, Appearance::dark}) {
        AppearanceScope scope(appearance);
        for (int status : {200, 301, 404, 503}) {
            ApiStatusPill pill;
            pill.setStatus(QStringLiteral("%1 X").arg(status), apiStatusColor(status));
            pill.resize(pill.sizeHint());
            QImage image(pill.size(), QImage::Format_ARGB32_Premultiplied);
            const QColor page = appearance == Appearance::dark ? QColor(0x0D1519) : QColor(0xF8FAFD);
            image.fill(page);
            pill.render(&image, {}, {}, QWidget::DrawChildren);
            const QColor color = apiStatusColor(status).resolved(appearance);
            // The fill is the colour at 14 % over the page, left of the text.
            const QColor fill = image.pixelColor(3, image.height() / 2);
            const QColor expected(qRound(page.red() * 0.86 + color.red() * 0.14),
                                  qRound(page.green() * 0.86 + color.green() * 0.14),
                                  qRound(page.blue() * 0.86 + color.blue() * 0.14));
            EXPECT_LE(distance(fill, expected), 6) << status << " " << static_cast<int>(appearance);
            // The text is drawn in the colour itself.
            int closest = 1000;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    closest = std::min(closest, distance(image.pixelColor(x, y), color));
                }
            }
            EXPECT_LE(closest, 12) << status << " " << static_cast<int>(appearance);
        }
    }
}

// The frame's fill must show through the editor (its own background off), its border line sits
// at the edge, its corners are round, and the example is drawn muted over an empty editor, in
// both appearances.
TEST(ApiEditorFramePictureTest, FillShowsThroughBorderAtTheEdgeAndTheExampleIsMuted) {
    for (Appearance appearance : {Appearance::light, Appearance::dark}) {
        AppearanceScope scope(appearance);
        for (const ApiEditorFrame::Fill fill : {ApiEditorFrame::Fill::editor, ApiEditorFrame::Fill::panel}) {
            SCOPED_TRACE(static_cast<int>(appearance) * 10 + static_cast<int>(fill));
            QWidget page;
            page.setAutoFillBackground(true);
            QPalette colors = page.palette();
            colors.setColor(QPalette::Window, tasksPageBackground.resolved());
            page.setPalette(colors);
            auto* editor = new ApiCodeEditor;
            new ApiEditorPlaceholder(QStringLiteral("query {\n  viewer { id }\n}"), editor);
            auto* frame = new ApiEditorFrame(editor, fill, &page);
            frame->setGeometry(10, 10, 300, 160);
            page.resize(320, 180);
            page.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
            const QImage image = page.grab().toImage();
            const qreal ratio = image.devicePixelRatio();
            // In the frame's own coordinates; it stands 10 pixels into the page.
            const auto at = [&](int x, int y) {
                return image.pixelColor(QPoint(qRound((x + 10) * ratio), qRound((y + 10) * ratio)));
            };
            const QColor expectedFill =
                (fill == ApiEditorFrame::Fill::panel ? tasksCardBackground : tasksControlBackground).resolved();
            EXPECT_LE(distance(at(250, 120), expectedFill), 6);
            EXPECT_LE(distance(at(0, 80), tasksBorder.resolved()), 40);
            EXPECT_LE(distance(at(150, 159), tasksBorder.resolved()), 40);
            // The corner lies outside the rounded shape: neither fill nor border is drawn there.
            EXPECT_LE(distance(at(0, 0), tasksPageBackground.resolved()), 6);
            // The example's ink is the muted colour, not the text colour.
            QColor ink = expectedFill;
            for (int y = 8; y < 50; ++y) {
                for (int x = 11; x < 120; ++x) {
                    if (distance(at(x, y), expectedFill) > distance(ink, expectedFill)) {
                        ink = at(x, y);
                    }
                }
            }
            EXPECT_GT(distance(ink, expectedFill), 60);
            EXPECT_LT(distance(ink, tasksSecondaryText.resolved()), distance(ink, tasksPrimaryText.resolved()));
            if (const QByteArray dir = qgetenv("BRIMVALE_SCREENSHOT_DIR"); !dir.isEmpty()) {
                page.grab().save(QDir(QString::fromLocal8Bit(dir))
                                     .filePath(QStringLiteral("api-editor-frame-%1-%2.png")
                                                   .arg(static_cast<int>(appearance))
                                                   .arg(static_cast<int>(fill))));
            }
        }
    }
}

TEST(ApiEditorPlaceholderTest, ShownExactlyWhileTheTextIsEmptyAndNoInputMethodComposes) {
    ApiCodeEditor editor;
    auto* placeholder = new ApiEditorPlaceholder(QStringLiteral("{ \"id\": \"1\" }"), &editor);
    editor.resize(300, 120);
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    EXPECT_TRUE(placeholder->isVisible());
    // Clicks pass through to the editor below: the pointer over the example finds the editor.
    QWidget* under = QApplication::widgetAt(editor.mapToGlobal(placeholder->geometry().center()));
    EXPECT_EQ(under, editor.viewport());
    editor.setFocus();
    QTest::keyClick(&editor, Qt::Key_Space);
    EXPECT_FALSE(placeholder->isVisible()) << "a single space hides it";
    QTest::keyClick(&editor, Qt::Key_Backspace);
    EXPECT_TRUE(placeholder->isVisible());
    // A pre-edit text is on screen but not in the document: the example steps aside for it.
    QInputMethodEvent composing(QStringLiteral("ni"), {});
    QCoreApplication::sendEvent(&editor, &composing);
    EXPECT_TRUE(editor.toPlainText().isEmpty());
    EXPECT_FALSE(placeholder->isVisible());
    QInputMethodEvent cancelled;
    QCoreApplication::sendEvent(&editor, &cancelled);
    EXPECT_TRUE(placeholder->isVisible());
    editor.setText(QStringLiteral("{}"));
    EXPECT_FALSE(placeholder->isVisible());
    editor.setText(QString());
    EXPECT_TRUE(placeholder->isVisible());
}

TEST(ApiSecretFieldTest, MaskedUntilTheEyeIsPressedWithoutChangingTheValue) {
    ApiSecretField field(QStringLiteral("Token"), QStringLiteral("apiBearerToken"));
    field.resize(300, 32);
    field.show();
    field.setText(QStringLiteral("s3cret-value"));
    EXPECT_NE(field.field()->displayText(), "s3cret-value");
    EXPECT_EQ(field.eye()->toolTip(), "Show");
    const QImage masked = field.grab().toImage();
    QTest::mouseClick(field.eye(), Qt::LeftButton);
    EXPECT_TRUE(field.isRevealed());
    EXPECT_EQ(field.field()->displayText(), "s3cret-value");
    EXPECT_EQ(field.eye()->toolTip(), "Hide");
    EXPECT_NE(field.grab().toImage(), masked);
    QTest::mouseClick(field.eye(), Qt::LeftButton);
    EXPECT_NE(field.field()->displayText(), "s3cret-value");
    EXPECT_EQ(field.text(), "s3cret-value");
}

TEST(ApiAuthEditorTest, ValuesSurviveKindSwitchesAndComeBackMasked) {
    ApiRequest request = ApiRequest::make(ApiProtocolKind::http);
    ApiRequestSession session(request, ApiSessionConfiguration{makeHttpClient()}, ApiGrpcurlLocator{});
    ApiAuthEditor editor(session);
    editor.show();
    EXPECT_FALSE(editor.findChild<QLabel*>(QStringLiteral("apiAuthCaption"))->isVisible());
    auto choose = [&](int index) {
        auto* kind = editor.findChild<QComboBox*>(QStringLiteral("apiAuthKind"));
        kind->setCurrentIndex(index);
        Q_EMIT kind->activated(index);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    choose(1);
    auto* token = editor.findChild<QLineEdit*>(QStringLiteral("apiBearerToken"));
    ASSERT_NE(token, nullptr);
    QTest::keyClicks(token, QStringLiteral("abc"));
    EXPECT_EQ(session.request().auth.token, "abc");
    editor.findChild<QToolButton*>(QStringLiteral("apiBearerTokenEye"))->click();
    EXPECT_EQ(token->echoMode(), QLineEdit::Normal);
    EXPECT_TRUE(editor.findChild<QLabel*>(QStringLiteral("apiAuthCaption"))->isVisible());

    choose(2);
    EXPECT_EQ(session.request().auth.kind, ApiAuthKind::basic);
    choose(1);
    token = editor.findChild<QLineEdit*>(QStringLiteral("apiBearerToken"));
    ASSERT_NE(token, nullptr);
    EXPECT_EQ(token->text(), "abc");
    EXPECT_EQ(token->echoMode(), QLineEdit::Password) << "a field shown anew starts masked";
    saveControlShot(&editor, QStringLiteral("api-debugger-auth.png"));
}

TEST(ApiOptionsEditorTest, TheTimeoutIsReadInTheUsersLocaleAndNotClamped) {
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ApiRequest request = ApiRequest::make(ApiProtocolKind::http);
    ApiRequestSession session(request, ApiSessionConfiguration{makeHttpClient()}, ApiGrpcurlLocator{});
    {
        ApiOptionsEditor editor(session);
        editor.show();
        auto* timeout = editor.findChild<QLineEdit*>(QStringLiteral("apiTimeout"));
        ASSERT_NE(timeout, nullptr);
        for (const auto& [typed, stored] : std::initializer_list<std::pair<const char*, double>>{
                 {"2,5", 2.5}, {"0", 0}, {"-3", -3}}) {
            timeout->selectAll();
            QTest::keyClicks(timeout, QString::fromLatin1(typed));
            EXPECT_EQ(session.request().options.timeout, stored) << typed;
        }
        auto* insecure = editor.findChild<QCheckBox*>(QStringLiteral("apiInsecureTLS"));
        ASSERT_NE(insecure, nullptr);
        insecure->click();
        EXPECT_TRUE(session.request().options.allowInsecureTLS);
        EXPECT_TRUE(editor.findChild<ApiNotice*>(QStringLiteral("apiInsecureTLSWarning"))->isVisible());
        saveControlShot(&editor, QStringLiteral("api-debugger-options.png"));
        session.setKind(ApiProtocolKind::grpc);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(editor.findChild<QCheckBox*>(QStringLiteral("apiInsecureTLS")), nullptr);
        EXPECT_EQ(editor.findChild<QCheckBox*>(QStringLiteral("apiFollowRedirects")), nullptr);
    }
    QLocale::setDefault(saved);
}

}  // namespace
}  // namespace brimvale

namespace brimvale {
namespace {

// Each tone draws its own sign in its colour at the notice's leading edge: the info circle, the
// error octagon and the warning triangle (which once fell back to a plain ring).
TEST(ApiNoticeTest, EachToneDrawsItsOwnSign) {
    const auto signOf = [](ApiNotice::Tone tone) {
        ApiNotice notice(tone);
        notice.setMessage(QStringLiteral("Message"), QStringLiteral("Detail"));
        notice.resize(360, 56);
        const QImage shot = notice.grab().toImage();
        if (const QByteArray dir = qgetenv("BRIMVALE_SCREENSHOT_DIR"); !dir.isEmpty()) {
            shot.save(QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("api-notice-%1.png").arg(static_cast<int>(tone))));
        }
        return shot.copy(QRect(8, 6, 20, 22));
    };
    const QImage info = signOf(ApiNotice::Tone::info);
    const QImage warning = signOf(ApiNotice::Tone::warning);
    const QImage error = signOf(ApiNotice::Tone::error);
    EXPECT_NE(info, warning);
    EXPECT_NE(warning, error);
    EXPECT_NE(info, error);
    // The triangle's apex is narrow: its top row of ink is much shorter than the circle's.
    const auto topInkWidth = [](const QImage& sign, QRgb background) {
        for (int y = 0; y < sign.height(); ++y) {
            int ink = 0;
            for (int x = 0; x < sign.width(); ++x) {
                ink += sign.pixel(x, y) != background ? 1 : 0;
            }
            if (ink > 0) {
                return ink;
            }
        }
        return 0;
    };
    EXPECT_LE(topInkWidth(warning, warning.pixel(0, 0)), 3);
    EXPECT_GT(topInkWidth(info, info.pixel(0, 0)), 3);
}

}  // namespace
}  // namespace brimvale
