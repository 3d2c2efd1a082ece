#pragma once

#include "platform/runtime/System.h"

#include <cstdint>
#include <string>

struct EIniFileException : Exception {
    using Exception::Exception;
};

// A file in the Windows profile format. A key that is missing or holds no integer reads as the
// default; a write that fails raises.
class TIniFile : public TObject {
public:
    explicit TIniFile(std::string Path) : FileName(std::move(Path)) {}
    ~TIniFile() override;

    std::int32_t ReadInteger(const char* Section, const char* Key, std::int32_t Default) const;
    bool ReadBool(const char* Section, const char* Key, bool Default) const;
    void WriteInteger(const char* Section, const char* Key, std::int32_t Value);
    void WriteBool(const char* Section, const char* Key, bool Value);

private:
    std::string FileName;
};
