#pragma once

#include <google/protobuf/descriptor.h>

#include <string>

namespace grpcstandin {

// Descriptors as grpcurl's "describe" prints them: proto source with fully qualified type names
// that begin with a dot ("rpc Do ( .pkg.Req ) returns ( .pkg.Reply );").
std::string methodText(const google::protobuf::MethodDescriptor& method);
std::string serviceText(const google::protobuf::ServiceDescriptor& service);
std::string messageText(const google::protobuf::Descriptor& message, const std::string& indent = {});
std::string enumText(const google::protobuf::EnumDescriptor& type, const std::string& indent = {});

// A JSON example of a message with every field present at its default (lists and maps with one
// element, nested messages filled unless they would recur), indented by two spaces.
std::string messageTemplate(const google::protobuf::Descriptor& message);

// A message as JSON indented by two spaces, fields in declaration order.
std::string jsonText(const google::protobuf::Message& message, bool emitDefaults);

}  // namespace grpcstandin
