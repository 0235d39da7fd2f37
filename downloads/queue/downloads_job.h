#pragma once

#include "core/cancellation_token.h"
#include "downloads/queue/downloads_job_end.h"
#include "downloads/queue/downloads_model.h"

#include <QUuid>

#include <memory>

namespace brimvale {

// The registered unit of work of one entry: a fresh token, its cancellation and its end.
struct DownloadsModel::Job {
    QUuid token = QUuid::createUuid();
    CancellationSource cancel;
    std::shared_ptr<DownloadsJobEnd> end = std::make_shared<DownloadsJobEnd>();
};

}  // namespace brimvale
