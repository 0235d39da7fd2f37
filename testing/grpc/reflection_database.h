#pragma once

#include "reflection.grpc.pb.h"

#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/descriptor_database.h>
#include <grpcpp/grpcpp.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace grpcstandin {

// The descriptors a server publishes through its reflection service, fetched on demand over one
// stream and kept: a descriptor pool built on it resolves services, methods and message types
// the way the server knows them, following imports file by file.
class ReflectionDatabase : public google::protobuf::DescriptorDatabase {
public:
    ReflectionDatabase(std::shared_ptr<grpc::Channel> channel,
                       const std::multimap<std::string, std::string>& metadata,
                       std::optional<std::chrono::system_clock::time_point> deadline);
    ~ReflectionDatabase() override;

    bool FindFileByName(const std::string& filename, google::protobuf::FileDescriptorProto* output) override;
    bool FindFileContainingSymbol(const std::string& symbol, google::protobuf::FileDescriptorProto* output) override;
    bool FindFileContainingExtension(const std::string& containingType, int fieldNumber,
                                     google::protobuf::FileDescriptorProto* output) override;

    // The names of the services the server offers; none, with `error` set, when it cannot say.
    std::optional<std::vector<std::string>> listServices(std::string& error);
    // Why the last question went unanswered: the stream's status, or the server's error text.
    const std::string& lastError() const { return lastError_; }

private:
    bool ask(const grpc::reflection::v1alpha::ServerReflectionRequest& request,
             grpc::reflection::v1alpha::ServerReflectionResponse& response);
    // Keeps every file of a reply; the first, which answers the question, goes to `output`.
    bool keepFiles(const grpc::reflection::v1alpha::ServerReflectionResponse& response,
                   google::protobuf::FileDescriptorProto* output);

    std::unique_ptr<grpc::reflection::v1alpha::ServerReflection::Stub> stub_;
    grpc::ClientContext context_;
    std::unique_ptr<grpc::ClientReaderWriter<grpc::reflection::v1alpha::ServerReflectionRequest,
                                             grpc::reflection::v1alpha::ServerReflectionResponse>>
        stream_;
    bool broken_ = false;
    std::string lastError_;
    std::map<std::string, google::protobuf::FileDescriptorProto> files_;
};

}  // namespace grpcstandin
