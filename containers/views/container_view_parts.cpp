/*
 * Holds the building blocks that the container views share: a bordered panel, coloured labels, a
 * command with a copy button, and helpers that turn symbol names, sizes and paths into what is
 * shown. The helpers keep no state that changes between calls, and the widgets take their colours
 * from the adaptive palette at the moment of use.
 */
#include "containers/views/container_view_parts.h"

#include "foundation/localization/localized_data_size.h"
#include "foundation/localization/localized_string.h"
#include "foundation/localization/localizer.h"
#include "tasks/tasks_font.h"
#include "tasks/tasks_icon_button.h"
#include "tasks/tasks_palette.h"

#include <QDir>
#include <QGuiApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>

namespace brimvale {

ContainerPanel::ContainerPanel(QWidget* parent, qreal fillOpacity) : QFrame(parent), fillOpacity_(fillOpacity) {}

void ContainerPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen one unit wide straddles its path. Moving the path in by 0.5 keeps the whole border
    // inside the widget, where it would otherwise be half cut off.
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fill = tasksCardBackground.resolved();
    // Multiplying keeps the colour's own transparency: an alpha of 0.8 with an opacity of 0.5
    // gives 0.4.
    fill.setAlphaF(fill.alphaF() * fillOpacity_);
    painter.setPen(QPen(tasksBorder.resolved(), 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(bounds, 10, 10);
}

// The palette stores the resolved colour and not the adaptive one, so the label keeps it until
// this is called again.
void setLabelColor(QLabel* label, AdaptiveColor color) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color.resolved());
    palette.setColor(QPalette::Text, color.resolved());
    label->setPalette(palette);
}

QLabel* makeContainerLabel(const QString& text, qreal size, QFont::Weight weight, AdaptiveColor color, QWidget* parent,
                           bool monospaced) {
    auto* label = new QLabel(text, parent);
    label->setFont(monospaced ? tasksMonospacedFont(size, weight) : tasksFont(size, weight));
    setLabelColor(label, color);
    return label;
}

// Names are matched whole, which is why "shippingbox.fill" needs its own entry beside
// "shippingbox". A name that is not listed comes back unchanged.
QString containerSymbol(const QString& name) {
    static const std::map<QString, QString> substitutes{
        {QStringLiteral("shippingbox"), QStringLiteral("doc.zipper")},
        {QStringLiteral("shippingbox.fill"), QStringLiteral("doc.zipper")},
        {QStringLiteral("square.stack.3d.up"), QStringLiteral("doc")},
        {QStringLiteral("power"), QStringLiteral("play.rectangle")},
        {QStringLiteral("stop.fill"), QStringLiteral("stop.circle")},
        {QStringLiteral("text.alignleft"), QStringLiteral("doc.text")},
        {QStringLiteral("ellipsis.circle"), QStringLiteral("ellipsis")},
    };
    const auto found = substitutes.find(name);
    return found == substitutes.end() ? name : found->second;
}

QString containerByteCount(qint64 bytes) {
    return localizedDataSize(bytes);
}

// A result equal to the key counts as a missing entry, and the general "Starting…" is used in its
// place.
QString containerStartingText() {
    const QString key = QStringLiteral("containers.system.starting");
    const QString found = Localizer::tr("containers.system.starting");
    return found != key ? found : Localizer::tr("Starting…");
}

// The slash in the test keeps out folders that merely begin alike. With the home "/home/a",
// "/home/a/bin" becomes "~/bin", but "/home/ab/bin" stays as it is.
QString abbreviatedHomePath(const QString& path) {
    const QString home = QDir::homePath();
    if (path == home) {
        return QStringLiteral("~");
    }
    if (path.startsWith(home + u'/')) {
        return u'~' + path.mid(home.size());
    }
    return path;
}

ContainerCommandLine::ContainerCommandLine(const QString& command, QWidget* parent)
    : QWidget(parent), command_(command) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    auto* text = makeContainerLabel(command, 12, QFont::Normal, tasksPrimaryText, this, true);
    text->setObjectName(QStringLiteral("containersCommandText"));
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    text->setContentsMargins(7, 3, 7, 3);
    // name() writes colours as #rrggbb, without an alpha value, so the box and its border are
    // opaque.
    text->setStyleSheet(QStringLiteral("QLabel { background: %1; border: 1px solid %2; border-radius: 4px; }")
                            .arg(tasksControlBackground.resolved().name(), tasksBorder.resolved().name()));
    row->addWidget(text);
    auto* copy = new TasksIconButton(QStringLiteral("doc.on.doc"), QStringLiteral("Copy Command"), this);
    copy->setObjectName(QStringLiteral("containersCopyCommand"));
    // Copies the whole stored command, whatever part of the label is selected.
    connect(copy, &QAbstractButton::clicked, this, [this] { QGuiApplication::clipboard()->setText(command_); });
    row->addWidget(copy);
    row->addStretch();
}

}  // namespace brimvale
