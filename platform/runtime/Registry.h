#pragma once

#include "platform/runtime/Handles.h"

#include <string>

struct ERegistryException : Exception {
    using Exception::Exception;
};

// Keeps at most one key open, with all access. Key paths start at the root key.
class TRegistry : public TObject {
public:
    explicit TRegistry(HKEY Root) : RootKey(Root) {}

    // After a failure no key is open.
    bool OpenKey(const std::string& Key, bool CanCreate);

    // Whether the key is gone afterwards, as a key that never existed is.
    bool DeleteKey(const std::string& Key);

    bool ValueExists(const std::string& Name) const;

    // The text, unexpanded and up to its first zero byte. Data of another type raises.
    std::string ReadString(const std::string& Name) const;

    // Raises when the value cannot be set, as when no key is open.
    void WriteString(const std::string& Name, const std::string& Text);

private:
    HKEY RootKey;
    TKeyHandle CurrentKey;
};
