#pragma once

#include "platform/runtime/Handles.h"

#include <cstdint>
#include <span>
#include <string>

struct EStreamError : Exception {
    using Exception::Exception;
};

struct EFOpenError : EStreamError {
    using EStreamError::EStreamError;
};

// An existing file, open for reading and writing and shared with nobody. An operation that fails,
// or does only some of its work, raises EStreamError.
class TFileStream : public TObject {
public:
    explicit TFileStream(const std::string& Path);

    std::int64_t Size() const;
    void Rewind();
    void Write(std::span<const std::uint8_t> Bytes);

    // A file system that offers no flush is no failure.
    void Flush();

private:
    TKernelHandle Handle;
};
