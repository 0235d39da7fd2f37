#include "remote/client/screens/workspace_switcher.h"

#include "foundation/controls/tolm_icon.h"
#include "foundation/controls/tolm_label.h"
#include "foundation/localization/localizer.h"
#include "remote/client/remote_client.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>

namespace brimvale {

namespace {

// One chip: a rounded rectangle in the accent colour at 15 % when current, else the text colour
// at 6 %.
class WorkspaceChip : public QWidget {
public:
    WorkspaceChip(bool current, QWidget* parent) : QWidget(parent), current_(current) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = current_ ? palette().color(QPalette::Highlight) : palette().color(QPalette::WindowText);
        fill.setAlphaF(current_ ? 0.15 : 0.06);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
    }

private:
    bool current_;
};

// A flat button whose face is a label widget of ours.
QPushButton* labelButton(QWidget* label, QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setFlat(true);
    auto* layout = new QHBoxLayout(button);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->addWidget(label);
    button->setMinimumHeight(36);
    button->setMinimumWidth(label->sizeHint().width() + 8);
    return button;
}

}  // namespace

WorkspaceSwitcher::WorkspaceSwitcher(Actions actions, bool compact, QWidget* parent)
    : QScrollArea(parent), actions_(std::move(actions)), compact_(compact), row_(new QWidget(this)),
      layout_(new QHBoxLayout(row_)) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    const int padding = compact_ ? 4 : 8;
    layout_->setContentsMargins(padding, padding, padding, padding);
    layout_->setSpacing(8);
    setWidget(row_);
    setFixedHeight(36 + 2 * padding + 4);
    rebuild();
}

QPushButton* WorkspaceSwitcher::addButton() const { return add_; }

void WorkspaceSwitcher::show(const Source& source) {
    source_ = source;
    rebuild();
}

WorkspaceSwitcher::Source WorkspaceSwitcher::sourceOf(RemoteClient& client) {
    Source source;
    source.workspaces = client.workspaces();
    for (const auto& workspace : source.workspaces) {
        source.titles.push_back(client.tabTitle(workspace));
    }
    source.workspaceLimit = client.workspaceLimit();
    source.starting = client.starting();
    source.displayedWorkspaceID = client.displayedWorkspaceID();
    source.activeWorkspaceID = client.activeWorkspaceID();
    source.onlyAppWorkspaces = client.onlyAppWorkspaces();
    return source;
}

void WorkspaceSwitcher::bindToClient(RemoteClient& client) {
    RemoteClient* target = &client;
    if (!actions_.activate) {
        actions_.activate = [target](const QString& id) { target->activateWorkspace(id); };
    }
    if (!actions_.remove) {
        actions_.remove = [target](const QString& id) { target->removeWorkspace(id); };
    }
    connect(&client, &RemoteClient::changed, this, [this, target] { show(sourceOf(*target)); });
    show(sourceOf(client));
}

void WorkspaceSwitcher::rebuild() {
    while (QLayoutItem* item = layout_->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Out of the row at once; deleted later, as its own button may be the one clicked.
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
        }
        delete item;
    }
    add_ = nullptr;
    const std::optional<QString> current =
        source_.displayedWorkspaceID ? source_.displayedWorkspaceID : source_.activeWorkspaceID;
    for (std::size_t i = 0; i < source_.workspaces.size(); ++i) {
        const RemoteWorkspace& workspace = source_.workspaces[i];
        const QString title = i < source_.titles.size() ? source_.titles[i] : workspace.name;
        const bool isCurrent = current && *current == workspace.id;
        auto* chip = new WorkspaceChip(isCurrent, row_);
        auto* chipRow = new QHBoxLayout(chip);
        chipRow->setContentsMargins(10, 0, 2, 0);
        chipRow->setSpacing(4);

        auto* select = labelButton(
            new TolmLabel(title, isCurrent ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("macwindow"),
                          false),
            chip);
        select->setObjectName(QStringLiteral("workspace-") + workspace.id);
        select->setAccessibleName(title);
        const QString id = workspace.id;
        connect(select, &QPushButton::clicked, this, [this, id] {
            if (actions_.activate) {
                actions_.activate(id);
            }
            if (actions_.onSelect) {
                actions_.onSelect();
            }
        });
        chipRow->addWidget(select);

        auto* remove = labelButton(new TolmIcon(QStringLiteral("xmark"), 24), chip);
        remove->setObjectName(QStringLiteral("removeWorkspace-") + workspace.id);
        remove->setFixedSize(32, 36);
        remove->setEnabled(!source_.starting);
        connect(remove, &QPushButton::clicked, this, [this, id] {
            if (actions_.remove) {
                actions_.remove(id);
            }
        });
        chipRow->addWidget(remove);
        layout_->addWidget(chip);
    }
    if (actions_.onAdd && source_.onlyAppWorkspaces) {
        add_ = labelButton(new TolmLabel(QString::fromUtf8(QT_TRANSLATE_NOOP("Localizable", "Add")), QStringLiteral("plus"), true), row_);
        add_->setObjectName(QStringLiteral("addWorkspace"));
        const bool atLimit = static_cast<int>(source_.workspaces.size()) >= source_.workspaceLimit;
        add_->setEnabled(!atLimit && !source_.starting);
        connect(add_, &QPushButton::clicked, this, [this] {
            if (actions_.onAdd) {
                actions_.onAdd();
            }
        });
        layout_->addWidget(add_);
    }
    layout_->addStretch(1);
    retranslate();
}

void WorkspaceSwitcher::retranslate() {
    for (std::size_t i = 0; i < source_.workspaces.size(); ++i) {
        const RemoteWorkspace& workspace = source_.workspaces[i];
        const QString title = i < source_.titles.size() ? source_.titles[i] : workspace.name;
        auto* remove = row_->findChild<QPushButton*>(QStringLiteral("removeWorkspace-") + workspace.id);
        if (remove != nullptr) {
            remove->setAccessibleName(Localizer::tr("Remove ") + title);
            remove->setToolTip(Localizer::tr("Restore and remove the windows without quitting the app"));
        }
    }
    if (add_ != nullptr) {
        add_->setAccessibleName(Localizer::tr("Add"));
    }
}

void WorkspaceSwitcher::changeEvent(QEvent* event) {
    QScrollArea::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}

}  // namespace brimvale
