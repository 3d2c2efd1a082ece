#include "platform/runtime/Files.h"

#include "platform/runtime/Paths.h"
#include "platform/runtime/Text.h"

#include <algorithm>

namespace {

// Wine gives its links the tag 0.
bool IsLinkTag(DWORD Tag)
{
    return Tag == 0 || IsReparseTagNameSurrogate(Tag);
}

DWORD AttributesOf(const std::string& Path)
{
    return IsExactPath(Path) ? GetFileAttributesA(Path.c_str()) : INVALID_FILE_ATTRIBUTES;
}

// A drive that has been pulled out gives the same errors, but still holds its data.
bool IsGone(const std::string& Path, DWORD Error)
{
    const std::string root = Path.substr(0, 3);
    return (Error == ERROR_FILE_NOT_FOUND || Error == ERROR_PATH_NOT_FOUND) &&
           (!IsDriveRoot(root) || DirectoryExists(root));
}

// Fills the record, unless the entry is "." or "..".
bool TakeEntry(const WIN32_FIND_DATAW& Found, TSearchRec& Search)
{
    std::wstring name = Found.cFileName;
    if (name == L"." || name == L"..")
        return false;
    // Other systems allow these in a name. In a path they would lead to another entry.
    std::ranges::replace_if(
        name, [](wchar_t Unit) { return Unit == L'\\' || Unit == L'/' || Unit == L':'; }, L'?');
    Search.Name = Narrow(name);
    Search.IsFolder = Found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
    return true;
}

} // namespace

TEntry Examine(const std::string& Path)
{
    using enum TEntryKind;
    if (!IsExactPath(Path))
        return {Unknown};
    const DWORD attributes = GetFileAttributesA(Path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return {IsGone(Path, GetLastError()) ? Gone : Unknown};

    const bool folder = attributes & FILE_ATTRIBUTE_DIRECTORY;
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) && !IsDriveRoot(Path)) {
        // A search tells the tag without opening anything.
        WIN32_FIND_DATAW found{};
        const TFindHandle search(NullIfInvalid(FindFirstFileW(Widen(Path).c_str(), &found)));
        if (!search || !(found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
            return {Unknown};
        if (IsLinkTag(found.dwReserved0))
            return {folder ? LinkToFolder : LinkToFile, attributes};
    }
    return {folder ? Folder : File, attributes};
}

bool FileExists(const std::string& Path)
{
    const DWORD attributes = AttributesOf(Path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool DirectoryExists(const std::string& Path)
{
    const DWORD attributes = AttributesOf(Path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::int64_t FileSize(const std::string& Path)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExA(Path.c_str(), GetFileExInfoStandard, &data))
        return -1;
    return std::int64_t{data.nFileSizeHigh} << 32 | data.nFileSizeLow;
}

void ClearReadOnly(const std::string& Path, DWORD Attributes)
{
    SetFileAttributesA(Path.c_str(), Attributes & 0xFFFF & ~FILE_ATTRIBUTE_READONLY);
}

void ForceDirectories(const std::string& Path)
{
    if (DirectoryExists(Path))
        return;
    if (const std::string parent = FolderPart(Path); parent.size() > 1 && parent.back() != ':')
        ForceDirectories(parent.substr(0, parent.size() - 1));
    CreateDirectoryA(Path.c_str(), nullptr);
}

DWORD FindFirst(const std::string& Folder, TSearchRec& Search)
{
    // The 8-bit search would hand out look-alikes of the names that it cannot spell.
    const std::wstring mask = Widen(Folder + "\\*.*");
    WIN32_FIND_DATAW found{};
    const HANDLE handle = FindFirstFileW(mask.c_str(), &found);
    if (handle == INVALID_HANDLE_VALUE) {
        // An empty root has not even "." to match.
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND ? ERROR_NO_MORE_FILES : error;
    }
    Search.Handle.reset(handle);
    return TakeEntry(found, Search) ? ERROR_SUCCESS : FindNext(Search);
}

DWORD FindNext(TSearchRec& Search)
{
    WIN32_FIND_DATAW found{};
    while (FindNextFileW(Search.Handle.get(), &found)) {
        if (TakeEntry(found, Search))
            return ERROR_SUCCESS;
    }
    return GetLastError();
}
