#pragma once

#include <QString>

namespace brimvale::testing {

// A folder made read-only for real, as a volume mounted read-only or a locked-down share makes
// it: the folder bound onto itself and the bind remounted read-only, so every write below it
// fails with EROFS, for root too (the test must be root; run it in a mount namespace of its own,
// as testing/fixtures/in-private-mounts does, so a crashed test leaves no mount behind). Writable
// again when it goes.
class ReadOnlyBind {
public:
    explicit ReadOnlyBind(QString folder);
    ~ReadOnlyBind();
    ReadOnlyBind(const ReadOnlyBind&) = delete;
    ReadOnlyBind& operator=(const ReadOnlyBind&) = delete;

    bool mounted() const { return mounted_; }

private:
    QString folder_;
    bool mounted_ = false;
};

}  // namespace brimvale::testing
