#pragma once

#include <QLocale>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;

namespace brimvale {

// A local Git repository the user registered, as the add-project view lists it.
struct TerminalRepository {
    QString id;
    QString name;
    QString path;
    bool operator==(const TerminalRepository&) const = default;
};

// The content of the add-project popover: a row for a terminal in the home folder, a row that
// chooses any folder, and the registered Git repositories with a search field. It reloads the
// repositories each time it is shown and only reports the choice. Main thread.
class TerminalAddProjectView : public QWidget {
    Q_OBJECT

public:
    // Reads the registered repositories; throws when they cannot be read.
    using RepositoryLoader = std::function<QCoro::Task<std::vector<TerminalRepository>>()>;
    enum class Catalog { loading, loaded, failed };

    static constexpr int kWidth = 410;
    static constexpr int kRowHeight = 46;
    static constexpr int kListHeight = 220;

    explicit TerminalAddProjectView(RepositoryLoader loader, QWidget* parent = nullptr);

    Catalog catalog() const { return catalog_; }
    const std::vector<TerminalRepository>& repositories() const { return repositories_; }
    // The repositories the search shows, in catalog order.
    std::vector<TerminalRepository> matches() const;
    QLineEdit* searchField() const { return search_; }

    // By name with digits compared as numbers, then by path, as the locale orders text.
    static void sortRepositories(std::vector<TerminalRepository>& repositories, const QLocale& locale);
    // The query trimmed; empty keeps all; otherwise the name or the path contains it, ignoring
    // case and accents.
    static std::vector<TerminalRepository> filterRepositories(const std::vector<TerminalRepository>& repositories,
                                                              const QString& query);

Q_SIGNALS:
    void newTerminalChosen();
    void chooseFolderChosen();
    void repositoryChosen(const brimvale::TerminalRepository& repository);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QCoro::Task<> load(int generation);
    void updateSection();
    void chooseOnlyMatch();

    RepositoryLoader loader_;
    Catalog catalog_ = Catalog::loading;
    std::vector<TerminalRepository> repositories_;
    int generation_ = 0;
    QWidget* spinner_ = nullptr;
    QLabel* message_ = nullptr;
    QLineEdit* search_ = nullptr;
    QScrollArea* list_ = nullptr;
    QWidget* listContent_ = nullptr;
    QVBoxLayout* listLayout_ = nullptr;
};

}  // namespace brimvale
