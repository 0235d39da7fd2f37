/*
 * Answers descriptor lookups by questioning a server over one bidirectional stream, opened in the
 * constructor and closed in the destructor. A lookup builds a request, ask() writes it and reads
 * one reply, and keepFiles() parses the files in that reply into a cache that FindFileByName
 * consults first. Replies are matched to requests by order alone, so a write and its read must
 * stay together. The shared stream, cache and error text have no lock, so calls must not overlap.
 */
#include "reflection_database.h"

namespace grpcstandin {

namespace reflection = grpc::reflection::v1alpha;

ReflectionDatabase::ReflectionDatabase(std::shared_ptr<grpc::Channel> channel,
                                       const std::multimap<std::string, std::string>& metadata,
                                       std::optional<std::chrono::system_clock::time_point> deadline)
    : stub_(reflection::ServerReflection::NewStub(channel)) {
    // Metadata and deadline must be on the context before the stream opens, because gRPC uses them
    // as the call starts. The deadline then limits the stream's whole life, not each question.
    for (const auto& [name, value] : metadata) {
        context_.AddMetadata(name, value);
    }
    if (deadline) {
        context_.set_deadline(*deadline);
    }
    stream_ = stub_->ServerReflectionInfo(&context_);
}

ReflectionDatabase::~ReflectionDatabase() {
    // ask() has already called Finish on a broken stream, and a call is finished once. On a
    // working one, leftover replies are read first so that Finish can complete.
    if (stream_ && !broken_) {
        stream_->WritesDone();
        reflection::ServerReflectionResponse rest;
        while (stream_->Read(&rest)) {
        }
        stream_->Finish();
    }
}

bool ReflectionDatabase::ask(const reflection::ServerReflectionRequest& request,
                             reflection::ServerReflectionResponse& response) {
    if (broken_) {
        return false;
    }
    // A failed write or read means the stream has ended; Finish then yields the reason, and
    // broken_ keeps later questions off it.
    if (!stream_->Write(request) || !stream_->Read(&response)) {
        broken_ = true;
        const grpc::Status status = stream_->Finish();
        lastError_ = status.error_code() == grpc::StatusCode::UNIMPLEMENTED
                         ? "server does not support the reflection API"
                         : status.error_message();
        return false;
    }
    // The server refused this one question; the stream stays usable, so broken_ is left alone.
    if (response.has_error_response()) {
        lastError_ = response.error_response().error_message();
        return false;
    }
    return true;
}

bool ReflectionDatabase::keepFiles(const reflection::ServerReflectionResponse& response,
                                   google::protobuf::FileDescriptorProto* output) {
    if (!response.has_file_descriptor_response()) {
        return false;
    }
    bool first = true;
    for (const std::string& bytes : response.file_descriptor_response().file_descriptor_proto()) {
        google::protobuf::FileDescriptorProto file;
        if (!file.ParseFromString(bytes)) {
            lastError_ = "the server sent a file descriptor that does not parse";
            return false;
        }
        // The copy must come before the move into the cache below.
        if (first && output != nullptr) {
            *output = file;
        }
        first = false;
        files_.emplace(file.name(), std::move(file));
    }
    return !first;
}

bool ReflectionDatabase::FindFileByName(const std::string& filename, google::protobuf::FileDescriptorProto* output) {
    // An import that came along with an earlier reply is answered here without a round trip, even
    // after the stream has broken.
    if (const auto known = files_.find(filename); known != files_.end()) {
        *output = known->second;
        return true;
    }
    reflection::ServerReflectionRequest request;
    request.set_file_by_filename(filename);
    reflection::ServerReflectionResponse response;
    return ask(request, response) && keepFiles(response, output);
}

// The cache is keyed by file name, so a symbol goes to the server each time.
bool ReflectionDatabase::FindFileContainingSymbol(const std::string& symbol,
                                                  google::protobuf::FileDescriptorProto* output) {
    reflection::ServerReflectionRequest request;
    request.set_file_containing_symbol(symbol);
    reflection::ServerReflectionResponse response;
    return ask(request, response) && keepFiles(response, output);
}

bool ReflectionDatabase::FindFileContainingExtension(const std::string& containingType, int fieldNumber,
                                                     google::protobuf::FileDescriptorProto* output) {
    reflection::ServerReflectionRequest request;
    request.mutable_file_containing_extension()->set_containing_type(containingType);
    request.mutable_file_containing_extension()->set_extension_number(fieldNumber);
    reflection::ServerReflectionResponse response;
    return ask(request, response) && keepFiles(response, output);
}

std::optional<std::vector<std::string>> ReflectionDatabase::listServices(std::string& error) {
    reflection::ServerReflectionRequest request;
    request.set_list_services("*");
    reflection::ServerReflectionResponse response;
    if (!ask(request, response) || !response.has_list_services_response()) {
        error = lastError_.empty() ? "the server gave no list of services" : lastError_;
        return std::nullopt;
    }
    std::vector<std::string> names;
    for (const auto& service : response.list_services_response().service()) {
        names.push_back(service.name());
    }
    return names;
}

}  // namespace grpcstandin
