// The gRPC server of the API debugger's tests: the services of protos/test_services.proto with
// server reflection, on a loopback port the system chooses. It prints "port <n>" once it listens
// and stops when its standard input closes.
#include "test_services.grpc.pb.h"

#include <grpcpp/ext/proto_server_reflection_plugin.h>
#include <grpcpp/grpcpp.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

namespace {

// Each method shows one shape or outcome of a call: unary, bidirectional, server streaming, client
// streaming, an error status, and a call that does not end by itself.
class TestService final : public pkg::A::Service {
public:
    grpc::Status Do(grpc::ServerContext* context, const pkg::Req* request, pkg::Reply* reply) override {
        context->AddInitialMetadata("x-served-by", "test-server");
        context->AddTrailingMetadata("x-done", "yes");
        // The request's metadata comes back in the reply, so tests see what the client sent.
        const auto echo = context->client_metadata().find("x-echo");
        // With name "Ann" and the header x-echo: hi, the reply says "Ann hi"; without the header
        // it is just "Ann".
        std::string message = request->name();
        if (echo != context->client_metadata().end()) {
            message += " " + std::string(echo->second.data(), echo->second.size());
        }
        reply->set_message(message);
        return grpc::Status::OK;
    }

    grpc::Status Stream(grpc::ServerContext*, grpc::ServerReaderWriter<pkg::Reply, pkg::Req>* stream) override {
        pkg::Req request;
        int index = 0;
        // Replies go out while requests still come in, numbered from 0. Read returns false once
        // the client has finished writing.
        while (stream->Read(&request)) {
            pkg::Reply reply;
            reply.set_message(request.name());
            reply.set_index(index++);
            stream->Write(reply);
        }
        return grpc::Status::OK;
    }

    grpc::Status Many(grpc::ServerContext*, const pkg::Req* request, grpc::ServerWriter<pkg::Reply>* writer) override {
        // A count of zero or less sends no reply and still ends with OK.
        for (int index = 0; index < request->count(); ++index) {
            pkg::Reply reply;
            reply.set_message(request->name());
            reply.set_index(index);
            // A failed write means the stream is gone, so the rest is not produced.
            if (!writer->Write(reply)) {
                break;
            }
        }
        return grpc::Status::OK;
    }

    grpc::Status Collect(grpc::ServerContext*, grpc::ServerReader<pkg::Req>* reader, pkg::Reply* reply) override {
        pkg::Req request;
        std::string joined;
        while (reader->Read(&request)) {
            // The names "a", "b" and "c" come back as "a,b,c" in a single reply.
            joined += joined.empty() ? request.name() : "," + request.name();
        }
        reply->set_message(joined);
        return grpc::Status::OK;
    }

    grpc::Status Missing(grpc::ServerContext*, const pkg::Req*, pkg::Reply*) override {
        return {grpc::StatusCode::NOT_FOUND, "no such thing"};
    }

    grpc::Status Hang(grpc::ServerContext* context, const pkg::Req*, pkg::Reply*) override {
        // Cancellation is polled every 20 ms; it comes from the client, an expired deadline, or
        // the server's shutdown.
        while (!context->IsCancelled()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return grpc::Status::CANCELLED;
    }
};

}  // namespace

int main() {
    // Has to come before the builder is made, since a builder takes up the registered plugins when
    // it is constructed.
    grpc::reflection::InitProtoReflectionServerBuilderPlugin();
    TestService service;
    grpc::ServerBuilder builder;
    int port = 0;
    // Port 0 lets the system choose; the chosen number is written to `port` by BuildAndStart, not
    // by this call.
    builder.AddListeningPort("127.0.0.1:0", grpc::InsecureServerCredentials(), &port);
    builder.RegisterService(&service);
    std::unique_ptr<grpc::Server> server = builder.BuildAndStart();
    if (!server || port == 0) {
        std::cerr << "the server could not listen\n";
        return 1;
    }
    // The flush matters, as a reader on a pipe waits for this line.
    std::cout << "port " << port << std::endl;
    // Wait blocks the main thread, so standard input is watched on another one.
    std::thread waiter([&] {
        std::string line;
        while (std::getline(std::cin, line)) {
        }
        // Calls still running after two seconds are cancelled, which also lets Hang return.
        server->Shutdown(std::chrono::system_clock::now() + std::chrono::seconds(2));
    });
    server->Wait();
    waiter.join();
    return 0;
}
