// The window a remote-control test looks at and drives on the host's desktop: two marker panels
// in colours of their own, a button that counts its clicks and a line edit. It fills the screen
// and reports on standard output what it gets, one line each:
//   "SHOWN <left marker> <right marker> <button> <edit>", each as x,y,width,height on the screen;
//   "CLICKS <count>" after each click of the button; "TEXT <UTF-8 text>" after each edit.
// The display it runs on comes first: "DISPLAY <name>". It ends when its standard input closes.
#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <cstdio>

#include <unistd.h>

namespace {

void say(const QByteArray& line) {
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

QByteArray onScreen(const QWidget* widget) {
    const QPoint at = widget->mapToGlobal(QPoint(0, 0));
    return QByteArray::number(at.x()) + ',' + QByteArray::number(at.y()) + ',' +
           QByteArray::number(widget->width()) + ',' + QByteArray::number(widget->height());
}

QWidget* marker(QWidget* parent, QRgb colour) {
    auto* panel = new QWidget(parent);
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, QColor::fromRgb(colour));
    panel->setPalette(palette);
    return panel;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    say("DISPLAY " + qgetenv("DISPLAY"));
    QWidget window;
    window.setWindowTitle(QStringLiteral("Remote test window"));
    auto* column = new QVBoxLayout(&window);
    auto* markers = new QHBoxLayout;
    QWidget* left = marker(&window, 0xd04020);
    QWidget* right = marker(&window, 0x2060c0);
    markers->addWidget(left);
    markers->addWidget(right);
    column->addLayout(markers, 3);
    auto* button = new QPushButton(QStringLiteral("Count"), &window);
    button->setMinimumHeight(80);
    auto* edit = new QLineEdit(&window);
    edit->setMinimumHeight(60);
    QFont font = edit->font();
    font.setPointSize(20);
    edit->setFont(font);
    column->addWidget(button);
    column->addWidget(edit);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&clicks] { say("CLICKS " + QByteArray::number(++clicks)); });
    QObject::connect(edit, &QLineEdit::textChanged, [](const QString& text) { say("TEXT " + text.toUtf8()); });

    // The window manager places and sizes the window after it is mapped: the geometry is told once
    // it has held still for a moment.
    QByteArray last;
    QTimer settle;
    settle.setInterval(100);
    QObject::connect(&settle, &QTimer::timeout, [&] {
        if (!window.isVisible() || window.windowHandle() == nullptr || !window.windowHandle()->isExposed()) {
            return;
        }
        const QByteArray now = onScreen(left) + ' ' + onScreen(right) + ' ' + onScreen(button) + ' ' + onScreen(edit);
        if (now == last) {
            settle.stop();
            say("SHOWN " + now);
        }
        last = now;
    });
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&input] {
        char buffer[256];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0) {
            input.setEnabled(false);
            QCoreApplication::quit();
        }
    });
    window.showFullScreen();
    settle.start();
    return app.exec();
}
