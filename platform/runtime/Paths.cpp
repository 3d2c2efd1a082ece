#include "platform/runtime/Paths.h"

#include "platform/runtime/Text.h"

#include <windows.h>

#include <algorithm>

namespace {

std::size_t NameStart(const std::string& Path)
{
    std::size_t start = 0;
    for (std::size_t i = 0; i < Path.size(); i += IsDBCSLeadByte(Path[i]) ? 2 : 1) {
        if (Path[i] == '\\' || Path[i] == ':')
            start = i + 1;
    }
    return start;
}

// Which names are reserved, such as "nul" or "aux.txt", depends on the version of Windows.
bool NamesDevice(const std::wstring& Path)
{
    wchar_t full[MAX_PATH] = L"";
    GetFullPathNameW(Path.c_str(), MAX_PATH, full, nullptr);
    return std::wstring_view(full).starts_with(LR"(\\.\)");
}

} // namespace

std::string NamePart(const std::string& Path)
{
    return Path.substr(NameStart(Path));
}

std::string FolderPart(const std::string& Path)
{
    return Path.substr(0, NameStart(Path));
}

bool IsExactPath(const std::string& Path)
{
    const std::wstring wide = Widen(Path);
    if (wide.empty() || wide.size() >= MAX_PATH)
        return false;
    if (!AreFileApisANSI() && std::ranges::any_of(wide, [](wchar_t Unit) { return Unit > 0x7F; }))
        return false;
    const std::wstring closed = wide + L'\\';
    for (const wchar_t* flaw : {L"?", L".\\", L" \\"}) {
        if (closed.find(flaw) != std::wstring::npos)
            return false;
    }
    return !NamesDevice(wide);
}

bool IsDriveRoot(const std::string& Path)
{
    return Path.size() == 3 && Path.ends_with(":\\");
}
