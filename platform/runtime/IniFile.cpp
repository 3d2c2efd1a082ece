#include "platform/runtime/IniFile.h"

#include "platform/runtime/Text.h"

TIniFile::~TIniFile()
{
    // With the file's name alone, this flushes the system's cache of it.
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, FileName.c_str());
}

std::int32_t TIniFile::ReadInteger(const char* Section, const char* Key, std::int32_t Default) const
{
    char text[2048] = "";
    GetPrivateProfileStringA(Section, Key, "", text, sizeof text, FileName.c_str());
    return ParseInteger(text).value_or(Default);
}

bool TIniFile::ReadBool(const char* Section, const char* Key, bool Default) const
{
    return ReadInteger(Section, Key, Default) != 0;
}

void TIniFile::WriteInteger(const char* Section, const char* Key, std::int32_t Value)
{
    if (!WritePrivateProfileStringA(Section, Key, std::to_string(Value).c_str(), FileName.c_str()))
        throw EIniFileException("Unable to write to " + FileName);
}

void TIniFile::WriteBool(const char* Section, const char* Key, bool Value)
{
    WriteInteger(Section, Key, Value ? 1 : 0);
}
