// A desktop program that plays an assistant app for the assistant-app integration tests: an
// approval card, a dictation button, a message composer that takes pasted images, a password
// field, and three columns in a splitter, all with the names and roles such an app shows through
// accessibility. It reports on stdout what a user of it would see happen:
//   READY <pid>            the window is shown
//   PRESSED <button>       a button was pressed
//   IMAGE <width>x<height> an image was pasted into the composer
#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMimeData>
#include <QPushButton>
#include <QSplitter>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <unistd.h>

#include <cstdio>

namespace {

void report(const QByteArray& line) {
    std::fputs(line.constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// The message field: text as usual, and images reported as pasted.
class Composer : public QTextEdit {
public:
    using QTextEdit::QTextEdit;

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override {
        return source->hasImage() || QTextEdit::canInsertFromMimeData(source);
    }
    void insertFromMimeData(const QMimeData* source) override {
        if (source->hasImage()) {
            const QImage image = qvariant_cast<QImage>(source->imageData());
            report("IMAGE " + QByteArray::number(image.width()) + "x" + QByteArray::number(image.height()));
            return;
        }
        QTextEdit::insertFromMimeData(source);
    }
};

QPushButton* button(const QString& text, QWidget* parent, QLayout* layout) {
    auto* b = new QPushButton(text, parent);
    QObject::connect(b, &QPushButton::clicked, [text] { report("PRESSED " + text.toUtf8()); });
    layout->addWidget(b);
    return b;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication::setApplicationName(QStringLiteral("ChatGPT"));
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("ChatGPT"));
    auto* central = new QWidget(&window);
    window.setCentralWidget(central);
    auto* outer = new QHBoxLayout(central);
    auto* splitter = new QSplitter(Qt::Horizontal, central);
    splitter->setObjectName(QStringLiteral("columns"));
    splitter->setHandleWidth(6);
    outer->addWidget(splitter);

    auto* sidebar = new QWidget(splitter);
    sidebar->setAccessibleName(QStringLiteral("Sidebar"));
    auto* sidebarLayout = new QVBoxLayout(sidebar);
    sidebarLayout->addWidget(new QLabel(QStringLiteral("Conversations"), sidebar));
    sidebarLayout->addStretch();

    auto* conversation = new QWidget(splitter);
    conversation->setAccessibleName(QStringLiteral("Conversation"));
    auto* conversationLayout = new QVBoxLayout(conversation);
    auto* card = new QWidget(conversation);
    card->setAccessibleName(QStringLiteral("Approval request"));
    auto* cardLayout = new QVBoxLayout(card);
    cardLayout->addWidget(new QLabel(QStringLiteral("Run the command ls -la in the project folder?"), card));
    auto* cardButtons = new QHBoxLayout;
    cardLayout->addLayout(cardButtons);
    button(QStringLiteral("Allow once"), card, cardButtons);
    button(QStringLiteral("Always allow"), card, cardButtons);
    button(QStringLiteral("Deny"), card, cardButtons);
    conversationLayout->addWidget(card);
    conversationLayout->addStretch();

    auto* composerGroup = new QWidget(conversation);
    composerGroup->setAccessibleName(QStringLiteral("Composer"));
    auto* composerLayout = new QHBoxLayout(composerGroup);
    auto* composer = new Composer(composerGroup);
    composer->setAccessibleName(QStringLiteral("Message ChatGPT"));
    composer->setPlainText(QStringLiteral("Draft to rewrite"));
    composer->setMaximumHeight(80);
    composerLayout->addWidget(composer);
    button(QStringLiteral("Dictate"), composerGroup, composerLayout);
    button(QStringLiteral("Send"), composerGroup, composerLayout);
    conversationLayout->addWidget(composerGroup);

    auto* panel = new QWidget(splitter);
    panel->setAccessibleName(QStringLiteral("Details"));
    auto* panelLayout = new QVBoxLayout(panel);
    auto* notes = new QLineEdit(panel);
    notes->setAccessibleName(QStringLiteral("Notes"));
    notes->setText(QStringLiteral("Side note"));
    auto* password = new QLineEdit(panel);
    password->setAccessibleName(QStringLiteral("API key"));
    password->setEchoMode(QLineEdit::Password);
    password->setText(QStringLiteral("sk-secret"));
    panelLayout->addWidget(notes);
    panelLayout->addWidget(password);
    panelLayout->addStretch();

    splitter->setSizes({260, 560, 380});
    window.setGeometry(20, 40, 1600, 700);
    window.show();
    composer->setFocus();
    // Extra rows for walks of a large tree: `--rows N` adds N labels to the sidebar.
    const QStringList arguments = app.arguments();
    const int rowsAt = static_cast<int>(arguments.indexOf(QStringLiteral("--rows")));
    const int rows = rowsAt >= 0 && rowsAt + 1 < arguments.size() ? arguments.at(rowsAt + 1).toInt() : 0;
    for (int i = 0; i < rows; ++i) {
        auto* row = new QLabel(QStringLiteral("Conversation %1").arg(i), sidebar);
        row->setMaximumHeight(1);
        sidebarLayout->insertWidget(1, row);
    }
    QTimer::singleShot(0, [] { report("READY " + QByteArray::number(::getpid())); });
    return app.exec();
}
