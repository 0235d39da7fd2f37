// A stand-in of the grpcurl tool for the API debugger's tests, since Debian has no grpcurl: the
// same command line, headings, status layouts and exit codes for the calls the debugger makes
// (list, describe, message templates, and unary or streaming invocations with -v), speaking real
// gRPC. Descriptors come from the server's reflection service or from .proto files.
#include "descriptor_text.h"
#include "reflection_database.h"

#include <google/protobuf/compiler/importer.h>
#include <google/protobuf/dynamic_message.h>
#include <google/protobuf/util/json_util.h>
#include <grpcpp/generic/generic_stub.h>
#include <grpcpp/grpcpp.h>
#include <grpcpp/security/tls_credentials_options.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace pb = google::protobuf;
using namespace grpcstandin;

namespace {

// A failed call exits with this plus its gRPC status code: NOT_FOUND is 5, so the process exits
// with 69.
constexpr int kStatusExitOffset = 64;

struct Options {
    bool plaintext = false;
    bool insecure = false;
    bool verbose = false;
    bool formatError = false;
    bool emitDefaults = false;
    bool messageTemplate = false;
    // A multimap, because the same header name may be given more than once and each value is sent.
    std::multimap<std::string, std::string> metadata;
    std::vector<std::string> importPaths;
    std::vector<std::string> protoFiles;
    double connectTimeout = 10;
    std::optional<double> maxTime;
    std::optional<std::string> data;
    std::vector<std::string> positional;
};

// Ends the process at once without running the destructors of locals. Standard output is flushed
// first so that what was printed before the failure still comes out. Code 2 marks wrong usage and
// the default 1 a failure while working.
[[noreturn]] void fail(const std::string& message, int code = 1) {
    std::cout.flush();
    std::cerr << message << std::endl;
    std::exit(code);
}

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    // Text of blanks only has no first character to keep, and substr would throw on npos.
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Reads flags and positional words in any order, and does not return on a flag it does not know.
// Which words are the address, verb or symbol is decided in main.
Options parse(int argc, char** argv) {
    Options options;
    bool positionalOnly = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // The empty check comes before arg[0], and an empty argument counts as positional.
        if (positionalOnly || arg.empty() || arg[0] != '-') {
            options.positional.push_back(arg);
            continue;
        }
        // Takes the next argument and moves the loop past it, so it is called once for each flag
        // that has a value. The value is taken as it is, even when it begins with a dash.
        const auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                fail("Flag needs an argument: " + arg, 2);
            }
            return argv[++i];
        };
        if (arg == "--") {
            // After a bare "--", words that begin with a dash are positional as well.
            positionalOnly = true;
        } else if (arg == "-plaintext") {
            options.plaintext = true;
        } else if (arg == "-insecure") {
            options.insecure = true;
        } else if (arg == "-v") {
            options.verbose = true;
        } else if (arg == "-format-error") {
            options.formatError = true;
        } else if (arg == "-emit-defaults") {
            options.emitDefaults = true;
        } else if (arg == "-msg-template") {
            options.messageTemplate = true;
        } else if (arg == "-format") {
            if (value() != "json") {
                fail("The -format option must be 'json' here", 2);
            }
        } else if (arg == "-H") {
            const std::string header = value();
            // Only the first colon splits, so "x-time: 10:30" gives the name "x-time" and the
            // value "10:30".
            const auto colon = header.find(':');
            std::string name = trimmed(header.substr(0, colon));
            // gRPC accepts only lower-case metadata keys. The unsigned char parameter keeps
            // tolower defined for bytes above 127.
            std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
            // A header without a colon is sent with its whole text as the name and an empty value.
            options.metadata.emplace(name, colon == std::string::npos ? std::string() : trimmed(header.substr(colon + 1)));
        } else if (arg == "-import-path") {
            options.importPaths.push_back(value());
        } else if (arg == "-proto") {
            options.protoFiles.push_back(value());
        } else if (arg == "-connect-timeout") {
            // Text that is no number becomes 0, for which dial uses 10 seconds.
            options.connectTimeout = std::atof(value().c_str());
        } else if (arg == "-max-time") {
            options.maxTime = std::atof(value().c_str());
        } else if (arg == "-d") {
            options.data = value();
        } else {
            fail("flag provided but not defined: " + arg, 2);
        }
    }
    // Checked after the loop, so the order of the two flags does not matter.
    if (options.plaintext && options.insecure) {
        fail("The -plaintext and -insecure arguments are mutually exclusive.", 2);
    }
    return options;
}

// The cast is needed because the clock counts whole ticks and the seconds may be a fraction, such
// as 0.5.
std::chrono::system_clock::time_point after(double seconds) {
    return std::chrono::system_clock::now() +
           std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(seconds));
}

// Returns a channel that is already connected or ends the process, so callers need no check of
// their own.
std::shared_ptr<grpc::Channel> dial(const Options& options, const std::string& target) {
    std::shared_ptr<grpc::ChannelCredentials> credentials;
    if (options.plaintext) {
        credentials = grpc::InsecureChannelCredentials();
    } else if (options.insecure) {
        grpc::experimental::TlsChannelCredentialsOptions tls;
        // Turning off the certificate check alone is not enough: the host name check and the
        // default verifier would still refuse a self-signed test server.
        tls.set_verify_server_certs(false);
        tls.set_check_call_host(false);
        tls.set_certificate_verifier(std::make_shared<grpc::experimental::NoOpCertificateVerifier>());
        credentials = grpc::experimental::TlsCredentials(tls);
    } else {
        credentials = grpc::SslCredentials(grpc::SslCredentialsOptions());
    }
    std::shared_ptr<grpc::Channel> channel = grpc::CreateChannel(target, credentials);
    // Creating a channel does not connect it. Waiting here makes an unreachable host fail with a
    // dial message instead of as a failed call.
    if (!channel->WaitForConnected(after(options.connectTimeout > 0 ? options.connectTimeout : 10))) {
        fail("Failed to dial target host \"" + target + "\": context deadline exceeded");
    }
    return channel;
}

// Where descriptors come from: the server's reflection, or the given .proto files.
class Descriptors {
public:
    // Proto files win over reflection: when they are given, nothing is dialled here, channel_
    // stays null, and invoke makes its own connection. Without files a target is required.
    Descriptors(const Options& options, const std::optional<std::string>& target) {
        if (!options.protoFiles.empty()) {
            loadProtoFiles(options);
            return;
        }
        if (!target) {
            fail("No host:port specified, no protoset specified, and no proto sources specified.", 2);
        }
        channel_ = dial(options, *target);
        // Stays empty when -max-time is absent, zero or negative.
        std::optional<std::chrono::system_clock::time_point> deadline;
        if (options.maxTime && *options.maxTime > 0) {
            deadline = after(*options.maxTime);
        }
        reflection_ = std::make_unique<ReflectionDatabase>(channel_, options.metadata, deadline);
        // The pool asks the reflection database for a file when a lookup first needs it, so the
        // database must outlive the pool.
        ownPool_ = std::make_unique<pb::DescriptorPool>(reflection_.get());
        pool_ = ownPool_.get();
    }

    const pb::DescriptorPool& pool() const { return *pool_; }
    const std::shared_ptr<grpc::Channel>& channel() const { return channel_; }

    // Full service names, sorted and without duplicates, from whichever source is in use.
    std::vector<std::string> services() {
        std::vector<std::string> names;
        if (reflection_) {
            std::string error;
            const auto listed = reflection_->listServices(error);
            if (!listed) {
                fail("Failed to list services: " + error);
            }
            names = *listed;
        } else {
            // Covers the files named on the command line; services in files they merely import are
            // not listed.
            for (const pb::FileDescriptor* file : files_) {
                for (int i = 0; i < file->service_count(); ++i) {
                    names.push_back(file->service(i)->full_name());
                }
            }
        }
        std::sort(names.begin(), names.end());
        // unique drops only neighbouring duplicates, so the sort has to come first.
        names.erase(std::unique(names.begin(), names.end()), names.end());
        return names;
    }

    std::string lastError() const { return reflection_ ? reflection_->lastError() : std::string(); }

private:
    // Gathers the importer's errors into one text for the failure message.
    class Errors : public pb::compiler::MultiFileErrorCollector {
    public:
        void AddError(const std::string& file, int line, int column, const std::string& message) override {
            // The importer counts lines and columns from 0, while people and editors count from 1.
            text += file + ":" + std::to_string(line + 1) + ":" + std::to_string(column + 1) + ": " + message + "\n";
        }
        std::string text;
    };

    void loadProtoFiles(const Options& options) {
        if (options.importPaths.empty()) {
            // Without import paths the current directory is the root. Once a path is given, the
            // current directory is no longer searched unless it is named too.
            tree_.MapPath("", ".");
        }
        for (const std::string& path : options.importPaths) {
            // The paths are searched in the order they were given.
            tree_.MapPath("", path);
        }
        importer_ = std::make_unique<pb::compiler::Importer>(&tree_, &errors_);
        for (const std::string& file : options.protoFiles) {
            std::string name = file;
            std::string shadowing;
            // The importer knows files only by their path below an import root, so with the root
            // /src/protos the file /src/protos/a.proto is imported as "a.proto". An absolute file
            // that lies under no root, or that an earlier root hides, ends the program.
            if (!file.empty() && file[0] == '/') {
                if (tree_.DiskFileToVirtualFile(file, &name, &shadowing) != pb::compiler::DiskSourceTree::SUCCESS) {
                    fail("Failed to process proto source files.: could not find " + file + " in the import paths");
                }
            }
            const pb::FileDescriptor* loaded = importer_->Import(name);
            if (loaded == nullptr) {
                fail("Failed to process proto source files.: " + errors_.text);
            }
            files_.push_back(loaded);
        }
        // The importer owns this pool, so here pool_ is a borrowed pointer and ownPool_ stays
        // null.
        pool_ = importer_->pool();
    }

    // The order of these members matters, since they are destroyed from the last to the first: the
    // pool goes before the reflection database it reads, and the importer before the source tree
    // and error collector it points to.
    std::shared_ptr<grpc::Channel> channel_;
    std::unique_ptr<ReflectionDatabase> reflection_;
    std::unique_ptr<pb::DescriptorPool> ownPool_;
    pb::compiler::DiskSourceTree tree_;
    Errors errors_;
    std::unique_ptr<pb::compiler::Importer> importer_;
    std::vector<const pb::FileDescriptor*> files_;
    // Points to ownPool_ or to the importer's pool, and is set by the end of the constructor in
    // either case.
    const pb::DescriptorPool* pool_ = nullptr;
};

// Gives "1 request", but "0 requests" and "2 requests".
std::string plural(std::size_t count, const char* word) {
    return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

std::string metadataLines(const std::multimap<std::string, std::string>& metadata) {
    if (metadata.empty()) {
        return "(empty)\n";
    }
    std::string text;
    for (const auto& [name, value] : metadata) {
        text += name + ": " + value + "\n";
    }
    return text;
}

// The received metadata are views into memory the call context owns and need not end in a null
// byte, so they are copied by length.
std::multimap<std::string, std::string> received(const std::multimap<grpc::string_ref, grpc::string_ref>& metadata) {
    std::multimap<std::string, std::string> copy;
    for (const auto& [name, value] : metadata) {
        copy.emplace(std::string(name.data(), name.size()), std::string(value.data(), value.size()));
    }
    return copy;
}

// The JSON values of a request text, one message each, in order.
std::vector<std::string> requestTexts(const std::string& text) {
    std::vector<std::string> values;
    // Start of the current top-level value; it is set when the depth leaves 0 and read when it
    // comes back to 0.
    std::size_t start = std::string::npos;
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            // Only the outermost bracket marks a start. For {"a":[1]} {"b":2} the depth goes 1, 2,
            // 1, 0 and then 1, 0, which gives two texts.
            if (depth++ == 0) {
                start = i;
            }
        } else if (c == '}' || c == ']') {
            if (--depth == 0) {
                values.push_back(text.substr(start, i - start + 1));
            }
        } else if (depth == 0 && c != ' ' && c != '\t' && c != '\n' && c != '\r') {
            fail("error getting request data: invalid character '" + std::string(1, c) + "' looking for beginning of value");
        }
    }
    // The text ended inside an open object or list.
    if (depth != 0) {
        fail("error getting request data: unexpected EOF");
    }
    // The texts are only split here; whether each is valid JSON for the request type is found out
    // in invoke. Blank input gives an empty list.
    return values;
}

// Writes the status to standard error, so standard output holds only replies and headings.
void printStatus(const grpc::Status& status, bool formatError) {
    const int code = static_cast<int>(status.error_code());
    if (formatError) {
        // The JSON form gives the code as a number and leaves the message out when it is empty.
        nlohmann::ordered_json body{{"code", code}};
        if (!status.error_message().empty()) {
            body["message"] = status.error_message();
        }
        std::cerr << body.dump(2) << std::endl;
    } else {
        // Indexed by the numeric status code, so the order must stay that of gRPC's codes 0 to 16.
        // Other codes are printed as numbers.
        static const char* const names[] = {"OK", "Canceled", "Unknown", "InvalidArgument", "DeadlineExceeded",
                                            "NotFound", "AlreadyExists", "PermissionDenied", "ResourceExhausted",
                                            "FailedPrecondition", "Aborted", "OutOfRange", "Unimplemented",
                                            "Internal", "Unavailable", "DataLoss", "Unauthenticated"};
        std::cerr << "ERROR:\n  Code: " << (code >= 0 && code <= 16 ? names[code] : std::to_string(code))
                  << "\n  Message: " << status.error_message() << std::endl;
    }
}

const pb::MethodDescriptor* findMethod(const pb::DescriptorPool& pool, std::string name, const std::string& reflectionError) {
    // Names copied from the describe output begin with a dot, which the pool does not accept.
    if (!name.empty() && name[0] == '.') {
        name.erase(0, 1);
    }
    // A slash is looked for first, then the last dot, so "pkg.A/Do" and "pkg.A.Do" both give the
    // service "pkg.A" and the method "Do".
    auto split = name.rfind('/');
    if (split == std::string::npos) {
        split = name.rfind('.');
    }
    if (split == std::string::npos) {
        fail("Error invoking method \"" + name + "\": given method name \"" + name + "\" is not in expected format: 'service/method' or 'service.method'");
    }
    const std::string serviceName = name.substr(0, split);
    const pb::ServiceDescriptor* service = pool.FindServiceByName(serviceName);
    if (service == nullptr) {
        fail("Error invoking method \"" + name + "\": target server does not expose service \"" + serviceName + "\"" +
             (reflectionError.empty() ? "" : ": " + reflectionError));
    }
    const pb::MethodDescriptor* method = service->FindMethodByName(name.substr(split + 1));
    if (method == nullptr) {
        fail("Error invoking method \"" + name + "\": service \"" + serviceName + "\" does not include a method named \"" +
             name.substr(split + 1) + "\"");
    }
    return method;
}

// One call of any kind over the generic stub: every request is written, then every reply read.
int invoke(const Options& options, const std::string& target, const std::string& methodName) {
    // Lives to the end of the call, because the method descriptor points into its pool.
    Descriptors descriptors(options, target);
    const pb::MethodDescriptor* method = findMethod(descriptors.pool(), methodName, descriptors.lastError());
    std::string input;
    // A data argument of "@" reads the requests from standard input until it closes, so all of
    // them are known before the call begins.
    if (options.data && *options.data == "@") {
        input.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    } else if (options.data) {
        input = *options.data;
    }
    // Declared before the messages made from it, since they must not outlive it.
    pb::DynamicMessageFactory factory;
    std::vector<std::string> requests;
    for (const std::string& text : requestTexts(input)) {
        std::unique_ptr<pb::Message> message(factory.GetPrototype(method->input_type())->New());
        const auto parsed = pb::util::JsonStringToMessage(text, message.get());
        // Every request is converted before the call starts, so a mistake in the last one means
        // that none is sent.
        if (!parsed.ok()) {
            fail("Error invoking method \"" + methodName + "\": error getting request data: " + std::string(parsed.message()));
        }
        requests.push_back(message->SerializeAsString());
    }
    // A method that takes a single request gets an empty message when no data is given; its
    // serialized form is zero bytes. A client stream may really send nothing.
    if (requests.empty() && !method->client_streaming()) {
        requests.emplace_back();
    }
    if (options.verbose) {
        std::cout << "\nResolved method descriptor:\n" << methodText(*method) << "\n\n";
        std::cout << "Request metadata to send:\n" << metadataLines(options.metadata) << "\n";
        std::cout.flush();
    }

    // Reuses the connection that reflection made; with proto files there is none yet, so it is
    // dialled now.
    std::shared_ptr<grpc::Channel> channel = descriptors.channel() ? descriptors.channel() : dial(options, target);
    grpc::GenericStub stub(channel);
    grpc::ClientContext context;
    for (const auto& [name, value] : options.metadata) {
        // Metadata has to be added before the call starts, as it goes out with the first headers.
        context.AddMetadata(name, value);
    }
    grpc::CompletionQueue queue;
    // One operation is started at a time and awaited before the next, so the next event in the
    // queue belongs to it and the tags can all be null. The result says whether that operation
    // succeeded.
    const auto await = [&queue] {
        void* tag = nullptr;
        bool ok = false;
        queue.Next(&tag, &ok);
        return ok;
    };
    // gRPC addresses a method by path, as in "/pkg.A/Do".
    const std::string path = "/" + method->service()->full_name() + "/" + method->name();
    std::unique_ptr<grpc::GenericClientAsyncReaderWriter> call = stub.PrepareCall(&context, path, &queue);
    call->StartCall(nullptr);
    std::size_t sent = 0;
    // When the start fails nothing is written, but the steps below still run, because Finish is
    // what tells the reason.
    if (await()) {
        for (const std::string& bytes : requests) {
            grpc::Slice slice(bytes);
            grpc::ByteBuffer buffer(&slice, 1);
            call->Write(buffer, nullptr);
            // A failed write means the call has already ended. The loop stops without counting
            // that request, and the status comes from Finish.
            if (!await()) {
                break;
            }
            ++sent;
        }
        // Tells the server that no more requests follow; a client-streaming method such as Collect
        // replies only after this.
        call->WritesDone(nullptr);
        await();
    }
    // The headers are awaited before the first read so that they can be printed ahead of the
    // replies.
    call->ReadInitialMetadata(nullptr);
    await();
    if (options.verbose) {
        std::cout << "Response headers received:\n" << metadataLines(received(context.GetServerInitialMetadata()));
        std::cout.flush();
    }
    std::size_t replies = 0;
    for (;;) {
        grpc::ByteBuffer buffer;
        call->Read(&buffer, nullptr);
        // A failed read is the normal end of the replies, and also how a broken call shows; the
        // status tells the two apart.
        if (!await()) {
            break;
        }
        std::vector<grpc::Slice> slices;
        buffer.Dump(&slices);
        std::string bytes;
        for (const grpc::Slice& slice : slices) {
            // A reply may arrive in several slices, which are joined before parsing.
            bytes.append(reinterpret_cast<const char*>(slice.begin()), slice.size());
        }
        std::unique_ptr<pb::Message> reply(factory.GetPrototype(method->output_type())->New());
        reply->ParseFromString(bytes);
        ++replies;
        if (options.verbose) {
            std::cout << "\nEstimated response size: " << bytes.size() << " bytes\n\nResponse contents:\n";
        }
        std::cout << jsonText(*reply, options.emitDefaults) << "\n";
        // Flushed after each reply, so a reader sees a stream as it arrives.
        std::cout.flush();
    }
    grpc::Status status;
    // Finish comes after the last read, and the trailing metadata is available only once it has
    // completed.
    call->Finish(&status, nullptr);
    await();
    if (options.verbose) {
        std::cout << "\nResponse trailers received:\n" << metadataLines(received(context.GetServerTrailingMetadata()));
        std::cout << "Sent " << plural(sent, "request") << " and received " << plural(replies, "response") << "\n";
    }
    std::cout.flush();
    // A completion queue must be shut down and drained before it is destroyed.
    queue.Shutdown();
    void* tag = nullptr;
    bool ok = false;
    while (queue.Next(&tag, &ok)) {
    }
    // A failed call still prints the headers, replies and trailers it got, and then its status.
    // Unlike a call of fail, it returns, so the locals are destroyed in order.
    if (!status.ok()) {
        printStatus(status, options.formatError);
        return kStatusExitOffset + static_cast<int>(status.error_code());
    }
    return 0;
}

// Without a service it prints the service names, and with one the full names of that service's
// methods, such as "pkg.A.Do".
int list(const Options& options, const std::optional<std::string>& target, const std::optional<std::string>& service) {
    Descriptors descriptors(options, target);
    if (!service) {
        for (const std::string& name : descriptors.services()) {
            std::cout << name << "\n";
        }
        return 0;
    }
    const pb::ServiceDescriptor* found = descriptors.pool().FindServiceByName(*service);
    if (found == nullptr) {
        fail("Failed to list methods for service \"" + *service + "\": Service not found: " + *service);
    }
    std::vector<std::string> names;
    for (int i = 0; i < found->method_count(); ++i) {
        names.push_back(found->method(i)->full_name());
    }
    // Sorted by name, whereas describe keeps the order of declaration.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        std::cout << name << "\n";
    }
    return 0;
}

int describe(const Options& options, const std::optional<std::string>& target, std::string symbol) {
    Descriptors descriptors(options, target);
    if (!symbol.empty() && symbol[0] == '.') {
        symbol.erase(0, 1);
    }
    const pb::DescriptorPool& pool = descriptors.pool();
    std::string kind;
    std::string text;
    const pb::Descriptor* message = nullptr;
    // The lookups run until one matches, and the one that does sets both the kind and the text.
    if (const auto* service = pool.FindServiceByName(symbol)) {
        kind = "a service";
        text = serviceText(*service);
    } else if (const auto* method = pool.FindMethodByName(symbol)) {
        kind = "a method";
        text = methodText(*method);
    } else if ((message = pool.FindMessageTypeByName(symbol)) != nullptr) {
        kind = "a message";
        text = messageText(*message);
    } else if (const auto* type = pool.FindEnumTypeByName(symbol)) {
        kind = "an enum";
        text = enumText(*type);
    } else if (const auto* field = pool.FindFieldByName(symbol)) {
        kind = "a field";
        // A field has no text of its own here, so the whole message that contains it is printed.
        text = messageText(*field->containing_type());
    } else {
        // Read after the lookups, so that it holds the error of a reflection request they caused.
        // An empty error means the symbol was simply not found.
        const std::string why = descriptors.lastError();
        fail("Failed to resolve symbol \"" + symbol + "\": " + (why.empty() ? "Symbol not found: " + symbol : why));
    }
    std::cout << symbol << " is " << kind << ":\n" << text << "\n";
    // `message` is set only by the message branch, so the template flag has no effect on other
    // kinds of symbol, a field included.
    if (options.messageTemplate && message != nullptr) {
        std::cout << "\nMessage template:\n" << messageTemplate(*message) << "\n";
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = parse(argc, argv);
    std::vector<std::string> words = options.positional;
    std::optional<std::string> target;
    const auto isVerb = [](const std::string& word) { return word == "list" || word == "describe"; };
    // The first word is the address, except when proto files are given and the first word is a
    // verb. So "localhost:50051 list" has a target, and "-proto a.proto list" has none.
    if (!words.empty() && !(options.protoFiles.size() > 0 && isVerb(words[0]))) {
        target = words.front();
        words.erase(words.begin());
    }
    if (words.empty()) {
        fail("Too few arguments.", 2);
    }
    // The word after "list" is optional and names a service.
    if (words[0] == "list" && words.size() <= 2) {
        return list(options, target, words.size() == 2 ? std::optional<std::string>(words[1]) : std::nullopt);
    }
    if (words[0] == "describe" && words.size() == 2) {
        return describe(options, target, words[1]);
    }
    // What is left is an invocation, which needs an address and exactly one method name.
    if (words.size() != 1 || !target) {
        fail("Too many arguments.", 2);
    }
    return invoke(options, *target, words[0]);
}
