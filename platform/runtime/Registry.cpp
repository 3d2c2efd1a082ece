#include "platform/runtime/Registry.h"

bool TRegistry::OpenKey(const std::string& Key, bool CanCreate)
{
    HKEY key = nullptr;
    const LSTATUS status = CanCreate ? RegCreateKeyExA(RootKey, Key.c_str(), 0, nullptr, 0,
                                                       KEY_ALL_ACCESS, nullptr, &key, nullptr)
                                     : RegOpenKeyExA(RootKey, Key.c_str(), 0, KEY_ALL_ACCESS, &key);
    CurrentKey.reset(status == ERROR_SUCCESS ? key : nullptr);
    return status == ERROR_SUCCESS;
}

bool TRegistry::DeleteKey(const std::string& Key)
{
    const LSTATUS status = RegDeleteKeyA(RootKey, Key.c_str());
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

bool TRegistry::ValueExists(const std::string& Name) const
{
    return CurrentKey && RegQueryValueExA(CurrentKey.get(), Name.c_str(), nullptr, nullptr, nullptr,
                                          nullptr) == ERROR_SUCCESS;
}

std::string TRegistry::ReadString(const std::string& Name) const
{
    DWORD type = REG_NONE;
    DWORD size = 0;
    const auto query = [&](char* Data) {
        if (RegQueryValueExA(CurrentKey.get(), Name.c_str(), nullptr, &type,
                             reinterpret_cast<BYTE*>(Data), &size) != ERROR_SUCCESS)
            throw ERegistryException("Failed to get data for '" + Name + "'");
    };

    query(nullptr);
    if (size == 0)
        return {};
    if (type != REG_SZ && type != REG_EXPAND_SZ)
        throw ERegistryException("Invalid data type for '" + Name + "'");
    std::string text(size, '\0');
    query(text.data());
    return text.substr(0, text.find('\0'));
}

void TRegistry::WriteString(const std::string& Name, const std::string& Text)
{
    if (RegSetValueExA(CurrentKey.get(), Name.c_str(), 0, REG_SZ,
                       reinterpret_cast<const BYTE*>(Text.c_str()),
                       static_cast<DWORD>(Text.size() + 1)) != ERROR_SUCCESS)
        throw ERegistryException("Failed to set data for '" + Name + "'");
}
