#include "sharing/assistant/focused_text_editor.h"

#include "sharing/assistant/focused_text_client.h"

#include <QUuid>

#include <vector>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

QString editID() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

class MemoryField : public FocusedTextTarget {
public:
    explicit MemoryField(QString text) : value(std::move(text)) {}
    std::optional<QString> text() const override { return value; }
    QString visibleText(const QString& text) const override { return text; }
    bool replace(const QString& text) override {
        ++writes;
        value = text;
        return true;
    }
    bool isSame(const FocusedTextTarget& other) const override { return &other == this; }
    QString value;
    int writes = 0;
};

// A controller's client and a host's editor joined directly.
class FocusedTextPair : public ::testing::Test {
protected:
    void begin() {
        client_.begin([this](const TolmMessage& message) {
            sent_.push_back(message);
            if (!message.focusedText) {
                return;  // typed text goes to the session's input, not to the editor
            }
            if (const auto reply = editor_.handle(*message.focusedText, [this] { return field_; })) {
                client_.receive(*reply);
            }
        });
    }
    FocusedTextWire request(const QString& op, const QString& id, std::optional<QString> token = {},
                            std::optional<QString> text = {}) {
        return FocusedTextWire{op, id, std::move(token), {}, std::move(text)};
    }

    std::shared_ptr<MemoryField> field_ = std::make_shared<MemoryField>(QStringLiteral("hello"));
    FocusedTextEditor editor_;
    FocusedTextClient client_;
    std::vector<TolmMessage> sent_;
};

// A field that could not be read is never replaced: the draft goes as the session's ordinary
// typed text, once, and an empty or oversized draft sends nothing.
TEST_F(FocusedTextPair, InAnUnreadableFieldSendingOnlyTypesTheDraft) {
    field_->value = QString(2001, QLatin1Char('a'));
    begin();
    ASSERT_EQ(client_.state(), FocusedTextClient::State::insertOnly);
    EXPECT_EQ(client_.notice(),
              QStringLiteral("The field exceeds 2,000 characters or the read limit. Existing text "
                             "will not be copied or cleared; sending only types new text."));
    const std::size_t before = sent_.size();
    client_.send(QString());
    client_.send(QString(16385, QLatin1Char('x')));
    EXPECT_EQ(sent_.size(), before);
    EXPECT_EQ(client_.state(), FocusedTextClient::State::insertOnly);

    client_.send(QStringLiteral("new words"));
    ASSERT_EQ(sent_.size(), before + 1);
    EXPECT_EQ(sent_.back().type, QStringLiteral("text"));
    EXPECT_EQ(sent_.back().text, QStringLiteral("new words"));
    EXPECT_FALSE(sent_.back().focusedText.has_value());
    EXPECT_EQ(client_.state(), FocusedTextClient::State::sent);
    EXPECT_EQ(field_->writes, 0);
    EXPECT_EQ(field_->value, QString(2001, QLatin1Char('a')));
}

TEST_F(FocusedTextPair, ReadAndReplaceTheWholeField) {
    begin();
    ASSERT_EQ(client_.state(), FocusedTextClient::State::ready);
    EXPECT_EQ(client_.snapshot(), QStringLiteral("hello"));
    client_.send(QString());
    EXPECT_EQ(client_.state(), FocusedTextClient::State::sent);
    EXPECT_EQ(field_->value, QString());
}

TEST_F(FocusedTextPair, SizeLimitsOfTheField) {
    struct Case {
        QString text;
        FocusedTextClient::State expected;
    };
    const QString family = QStringLiteral("👨‍👩‍👧‍👦");  // one character, 25 UTF-8 bytes
    const Case cases[] = {
        {QString(2000, QLatin1Char('a')), FocusedTextClient::State::ready},
        {QString(2001, QLatin1Char('a')), FocusedTextClient::State::insertOnly},
        {family.repeated(1000), FocusedTextClient::State::insertOnly},
        {QString(16384, QLatin1Char('a')).left(2000), FocusedTextClient::State::ready},
    };
    for (const Case& c : cases) {
        field_->value = c.text;
        begin();
        EXPECT_EQ(client_.state(), c.expected) << c.text.size();
    }
}

TEST_F(FocusedTextPair, AReplacementIsWrittenOnceAndAStaleOneNever) {
    const QString id = editID();
    const auto ready = editor_.handle(request(QStringLiteral("begin"), id), [this] { return field_; });
    ASSERT_EQ(ready->status, QStringLiteral("ready"));
    const auto replace = request(QStringLiteral("replace"), id, ready->token, QStringLiteral("new"));
    const auto first = editor_.handle(replace, [this] { return field_; });
    const auto second = editor_.handle(replace, [this] { return field_; });
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->status, QStringLiteral("ok"));
    EXPECT_EQ(field_->writes, 1);

    const auto again = editor_.handle(request(QStringLiteral("begin"), id), [this] { return field_; });
    field_->value = QStringLiteral("the user typed meanwhile");
    const auto stale = editor_.handle(
        request(QStringLiteral("replace"), id, again->token, QStringLiteral("x")), [this] { return field_; });
    EXPECT_EQ(stale->status, QStringLiteral("stale"));
    EXPECT_EQ(field_->value, QStringLiteral("the user typed meanwhile"));

    // No current target: stale, nothing written.
    const auto third = editor_.handle(request(QStringLiteral("begin"), id), [this] { return field_; });
    const auto gone =
        editor_.handle(request(QStringLiteral("replace"), id, third->token, QStringLiteral("x")),
                       [] { return FocusedTextEditor::TargetPointer(); });
    EXPECT_EQ(gone->status, QStringLiteral("stale"));
    EXPECT_EQ(field_->writes, 1);
}

TEST_F(FocusedTextPair, HostileRequestsAreRefused) {
    EXPECT_FALSE(
        editor_.handle(request(QStringLiteral("begin"), QStringLiteral("abc")), [this] { return field_; }));
    const QString id = editID();
    const auto ready = editor_.handle(request(QStringLiteral("begin"), id), [this] { return field_; });
    const auto wrongToken = editor_.handle(
        request(QStringLiteral("replace"), id, editID(), QStringLiteral("x")), [this] { return field_; });
    EXPECT_EQ(wrongToken->status, QStringLiteral("stale"));
    EXPECT_TRUE(editor_.hasEdit()) << "a wrong token leaves the live edit";
    const auto tooLarge =
        editor_.handle(request(QStringLiteral("replace"), id, ready->token, QString(16385, QLatin1Char('a'))),
                       [this] { return field_; });
    EXPECT_EQ(tooLarge->status, QStringLiteral("failed"));
    EXPECT_EQ(field_->writes, 0);
    EXPECT_FALSE(editor_.handle(request(QStringLiteral("cancel"), editID()), [this] { return field_; }));
}

TEST(FocusedTextClient, RepliesOutsideTheSessionOrWithAnotherTokenChangeNothing) {
    FocusedTextClient client;
    std::vector<FocusedTextWire> sent;
    client.begin([&](const TolmMessage& m) { sent.push_back(*m.focusedText); });
    const QString id = *client.id();
    client.receive(FocusedTextWire{QStringLiteral("snapshot"), id, QStringLiteral("not-a-uuid"),
                                   QStringLiteral("ready"), QStringLiteral("x")});
    EXPECT_EQ(client.state(), FocusedTextClient::State::failed);
    EXPECT_EQ(client.notice(), QStringLiteral("Could not read remote text. Close and try again."));

    client.begin([&](const TolmMessage& m) { sent.push_back(*m.focusedText); });
    const QString second = *client.id();
    const QString token = editID();
    client.receive(FocusedTextWire{QStringLiteral("snapshot"), second, token, QStringLiteral("ready"),
                                   QStringLiteral("x")});
    client.send(QStringLiteral("y"));
    client.receive(FocusedTextWire{QStringLiteral("result"), second, std::nullopt, QStringLiteral("ok"), {}});
    EXPECT_EQ(client.state(), FocusedTextClient::State::sending) << "no token while the session has one";
    client.receive(FocusedTextWire{QStringLiteral("result"), second, token, QStringLiteral("ok"), {}});
    EXPECT_EQ(client.state(), FocusedTextClient::State::sent);
    client.sessionEnded();
    EXPECT_EQ(client.state(), FocusedTextClient::State::failed);
    EXPECT_EQ(sent.back().op, QStringLiteral("cancel"));
}

}  // namespace
}  // namespace brimvale
