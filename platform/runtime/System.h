#pragma once

#include <windows.h>

#include <stdexcept>
#include <string>
#include <vector>

// The root of the classes whose objects have an identity, and so are never copied.
class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;
};

using TStringList = std::vector<std::string>;

// For real failures only: each load of the library in which anything is thrown costs the host a
// TLS slot, which the compiler's runtime never gives back.
struct Exception : std::runtime_error {
    using std::runtime_error::runtime_error;
};

extern "C" IMAGE_DOS_HEADER __ImageBase;

// The module that this code is linked into, as opposed to the host's program.
inline HINSTANCE OwnModule()
{
    return reinterpret_cast<HINSTANCE>(&__ImageBase);
}
