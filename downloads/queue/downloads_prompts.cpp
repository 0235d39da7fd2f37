/*
 * Decides which queue entry asks the user something, one prompt at a time. Entries wait in
 * pendingPrompts_ in order of arrival, and the entry being shown normally stays at the front until
 * its prompt is finished or withdrawn. showNextPrompt picks the next one and drops entries that no
 * longer have anything to ask. A choice of video settles the entry, and on request the other
 * waiting videos, before the next prompt comes up.
 */
#include "downloads/queue/downloads_model.h"

#include "core/error.h"

#include <algorithm>

namespace brimvale {

void DownloadsModel::setPrompt(std::optional<DownloadPrompt> prompt) {
    if (prompt_ != prompt) {
        prompt_ = prompt;
        Q_EMIT promptChanged();
    }
}

void DownloadsModel::enqueuePrompt(const QUuid& id) {
    if (std::find(pendingPrompts_.begin(), pendingPrompts_.end(), id) == pendingPrompts_.end()) {
        pendingPrompts_.push_back(id);
    }
    showNextPrompt();
}

// Does nothing while a prompt is open. Otherwise it drops entries from the front until one can be
// asked: if the first was removed and the second still needs input, the first is erased and the
// second is shown but stays in the list.
void DownloadsModel::showNextPrompt() {
    if (prompt_) {
        return;
    }
    while (!pendingPrompts_.empty()) {
        const QUuid head = pendingPrompts_.front();
        const std::optional<DownloadItem> entry = item(head);
        if (entry && entry->status == DownloadStatus::needsInput) {
            if (entry->kind == DownloadKind::video && entry->video) {
                setPrompt(DownloadPrompt{DownloadPrompt::Kind::video, head});
                return;
            }
            if (entry->kind == DownloadKind::webpage && pages_.contains(head)) {
                setPrompt(DownloadPrompt{DownloadPrompt::Kind::page, head});
                return;
            }
        }
        pendingPrompts_.erase(pendingPrompts_.begin());
    }
}

void DownloadsModel::finishPrompt(const QUuid& id) {
    // The id leaves the list before the prompt is cleared; otherwise showNextPrompt would bring up
    // the same entry again.
    pendingPrompts_.erase(std::remove(pendingPrompts_.begin(), pendingPrompts_.end(), id), pendingPrompts_.end());
    if (prompt_ && prompt_->entry == id) {
        setPrompt(std::nullopt);
    }
    showNextPrompt();
}

void DownloadsModel::withdrawPrompt(const QUuid& id) {
    pendingPrompts_.erase(std::remove(pendingPrompts_.begin(), pendingPrompts_.end(), id), pendingPrompts_.end());
    // Unlike finishPrompt, this looks for a next prompt only if the withdrawn one was showing.
    if (prompt_ && prompt_->entry == id) {
        setPrompt(std::nullopt);
        showNextPrompt();
    }
}

void DownloadsModel::dismissPrompt() {
    if (prompt_) {
        finishPrompt(prompt_->entry);
    }
}

// Shows the entry's prompt directly, replacing one that is open, and works for entries already
// dismissed.
void DownloadsModel::reopenPrompt(const QUuid& id) {
    const std::optional<DownloadItem> entry = item(id);
    if (!entry || entry->status != DownloadStatus::needsInput) {
        return;
    }
    if (entry->kind == DownloadKind::video && entry->video) {
        setPrompt(DownloadPrompt{DownloadPrompt::Kind::video, id});
    } else if (entry->kind == DownloadKind::webpage && pages_.contains(id)) {
        setPrompt(DownloadPrompt{DownloadPrompt::Kind::page, id});
    } else if (entry->kind == DownloadKind::webpage) {
        // Scans live in memory only: after a restart the page is scanned again, then asked.
        if (DownloadItem* stored = find(id)) {
            stored->status = DownloadStatus::probing;
        }
        pendingPrompts_.push_back(id);
        changed();
        pump();
    }
}

int DownloadsModel::waitingVideoCount() const {
    return int(std::count_if(items_.begin(), items_.end(), [](const DownloadItem& entry) {
        return entry.kind == DownloadKind::video && entry.status == DownloadStatus::needsInput && entry.video;
    }));
}

void DownloadsModel::chooseVideo(const QUuid& id, const VideoChoice& choice, bool applyToWaiting) {
    // The chosen quality becomes the setting for later videos, even if only this one is being
    // answered.
    if (settings_.videoQuality != choice.quality) {
        settings_.videoQuality = choice.quality;
        saveSettings();
        Q_EMIT settingsChanged();
        pump();
    }
    if (DownloadItem* entry = find(id)) {
        entry->videoChoice = choice;
        entry->status = DownloadStatus::queued;
    }
    if (applyToWaiting) {
        for (DownloadItem& other : items_) {
            if (other.id == id || other.kind != DownloadKind::video || other.status != DownloadStatus::needsInput ||
                !other.video) {
                continue;
            }
            // The others take the quality only; whether a playlist is meant comes from each video
            // itself.
            other.videoChoice = VideoChoice{choice.quality, other.video->isPlaylist};
            other.status = DownloadStatus::queued;
            pendingPrompts_.erase(std::remove(pendingPrompts_.begin(), pendingPrompts_.end(), other.id),
                                  pendingPrompts_.end());
        }
    }
    changed();
    // Runs after the statuses have changed, so the next prompt shown is not for a video just
    // settled.
    finishPrompt(id);
    scheduleSave();
    pump();
}

}  // namespace brimvale
