#pragma once

#include "platform/runtime/Handles.h"

#include <cstdint>
#include <string>

// A link is a symbolic link or a junction. Other reparse points, such as cloud and deduplicated
// files, are ordinary data.
enum class TEntryKind {
    Gone,
    Unknown, // The path is not exact, or what stands there cannot be found out.
    File,
    Folder,
    LinkToFile,
    LinkToFolder,
};

struct TEntry {
    TEntryKind Kind;
    DWORD Attributes = 0;
};

// What stands at the path. A link is not followed.
TEntry Examine(const std::string& Path);

// Links count as what they lead to. A path that is not exact is neither.
bool FileExists(const std::string& Path);
bool DirectoryExists(const std::string& Path);

// In bytes; -1 when it cannot be read.
std::int64_t FileSize(const std::string& Path);

// Writes back the low 16 bits of the attributes, less the read-only bit. A failure is left for the
// next operation on the entry to show.
void ClearReadOnly(const std::string& Path, DWORD Attributes);

// Creates the folder and its missing parents, as far as that is possible.
void ForceDirectories(const std::string& Path);

// A directory search, which ends with the record's life, and the entry that it has come to.
struct TSearchRec {
    std::string Name; // With '?' for each character that an 8-bit path cannot carry.
    bool IsFolder = false;
    TFindHandle Handle;
};

// Yield every entry of the folder but "." and "..". Both answer ERROR_SUCCESS with an entry,
// ERROR_NO_MORE_FILES at the end of a complete listing, and otherwise what went wrong.
DWORD FindFirst(const std::string& Folder, TSearchRec& Search);
DWORD FindNext(TSearchRec& Search);
