#pragma once

#include <QString>
#include <QStringView>

#include <sys/types.h>

// Where the system keeps its data and its settings. Everything is read from the environment at
// each call, so a test that moves the tree (testing::TemporaryHome) is followed at once.
//
//   data folder      $BRIMVALE_HOME, else $XDG_DATA_HOME/Brimvale, else ~/.local/share/Brimvale
//   config folder    $BRIMVALE_HOME/config when BRIMVALE_HOME is set (so tests never touch the
//                    user's settings), else $XDG_CONFIG_HOME/Brimvale, else ~/.config/Brimvale
//   cache folder     $BRIMVALE_HOME/cache when BRIMVALE_HOME is set, else $XDG_CACHE_HOME/Brimvale,
//                    else ~/.cache/Brimvale: what can be fetched again (update downloads)
//
// Unset or empty variables are ignored, and so are relative XDG_* values as the XDG base directory
// rules ask; a relative BRIMVALE_HOME is taken from the current folder. None of these functions
// creates a folder: ensureFolder does.
namespace brimvale {

inline constexpr mode_t kPrivateFolderMode = 0700;
inline constexpr mode_t kSharedFolderMode = 0755;

QString dataFolder();
QString configFolder();
QString cacheFolder();

// `relative` below the data folder: dataPath(u"Tasks") is "<data folder>/Tasks". Throws
// std::invalid_argument for an absolute path or one with a ".." component, which are programming
// errors.
QString dataPath(QStringView relative);

// Creates `path` and every missing parent with `mode` (minus the umask), like mkdir -p. A folder
// that exists is left as it is, permissions included. Throws FileError:
//   The folder "<path>" could not be created (<reason>).
void ensureFolder(const QString& path, mode_t mode = kPrivateFolderMode);

}  // namespace brimvale
