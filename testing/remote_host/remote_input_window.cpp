// A window of an app on the host's desktop that tells what input reaches it, for the tests that
// drive App Windows: a button, a pad to drag on and a line edit, one above the other.
//   remote-input-window <app name> <title> <pad colour RRGGBB> <x> <y> <width> <height>
// The app name is its WM_CLASS class, which the host offers it by. It reports on standard output,
// one line each, every line starting with the app name and a space:
//   "SHOWN <button> <pad> <edit>", each as x,y,width,height on the screen, whenever the window has
//   held still at a new place;
//   "CLICKED" for each click of the button;
//   "PRESS x,y" and "RELEASE x,y MOVES n" for a press and release of the left button anywhere in
//   the pad (screen coordinates; n is the moves seen between them);
//   "TEXT <UTF-8 text>" after each edit.
// It ends when its standard input closes.
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <cstdio>

#include <unistd.h>

namespace {

QByteArray speaker;

void say(const QByteArray& said) {
    const QByteArray line = speaker + ' ' + said;
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

QByteArray point(QPoint at) {
    return QByteArray::number(at.x()) + ',' + QByteArray::number(at.y());
}

QByteArray onScreen(const QWidget* widget) {
    return point(widget->mapToGlobal(QPoint(0, 0))) + ',' + QByteArray::number(widget->width()) + ',' +
           QByteArray::number(widget->height());
}

class DragPad : public QWidget {
public:
    DragPad(QRgb colour, QWidget* parent) : QWidget(parent) {
        setAutoFillBackground(true);
        QPalette colours = palette();
        colours.setColor(QPalette::Window, QColor(colour));
        setPalette(colours);
        setMinimumHeight(160);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) {
            moves_ = 0;
            say("PRESS " + point(event->globalPosition().toPoint()));
        }
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        if ((event->buttons() & Qt::LeftButton) != 0) {
            ++moves_;
        }
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) {
            say("RELEASE " + point(event->globalPosition().toPoint()) + " MOVES " +
                QByteArray::number(moves_));
        }
    }

private:
    int moves_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 8) {
        std::fputs(
            "usage: remote-input-window <app name> <title> <pad colour RRGGBB> <x> <y> <width> <height>\n",
            stderr);
        return 2;
    }
    QApplication::setApplicationName(arguments[1]);
    speaker = arguments[1].toUtf8();
    QWidget window;
    window.setWindowTitle(arguments[2]);
    auto* column = new QVBoxLayout(&window);
    auto* button = new QPushButton(QStringLiteral("Press"), &window);
    button->setMinimumHeight(60);
    auto* pad = new DragPad(arguments[3].toUInt(nullptr, 16), &window);
    auto* edit = new QLineEdit(&window);
    edit->setMinimumHeight(40);
    column->addWidget(button);
    column->addWidget(pad, 1);
    column->addWidget(edit);
    QObject::connect(button, &QPushButton::clicked, [] { say("CLICKED"); });
    QObject::connect(edit, &QLineEdit::textChanged,
                     [](const QString& text) { say("TEXT " + text.toUtf8()); });

    // The window manager places the window after it is mapped, and the host moves it later: each
    // place is told once the window has held still there for a moment.
    QByteArray last;
    QByteArray told;
    QTimer settle;
    settle.setInterval(100);
    QObject::connect(&settle, &QTimer::timeout, [&] {
        if (!window.isVisible() || window.windowHandle() == nullptr || !window.windowHandle()->isExposed()) {
            return;
        }
        const QByteArray now = onScreen(button) + ' ' + onScreen(pad) + ' ' + onScreen(edit);
        if (now == last && now != told) {
            told = now;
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
    window.setGeometry(arguments[4].toInt(), arguments[5].toInt(), arguments[6].toInt(),
                       arguments[7].toInt());
    window.show();
    settle.start();
    return app.exec();
}
