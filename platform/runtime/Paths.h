#pragma once

#include <string>

// Paths are 8-bit strings in the system's code page. They are split by characters, because the
// second byte of a character can look like a backslash.

// A buffer of so many units holds any wide path.
constexpr unsigned LongestPath = 32'768;

// Everything after the last backslash or colon.
std::string NamePart(const std::string& Path);

// Everything up to and including the last backslash or colon.
std::string FolderPart(const std::string& Path);

// Whether the 8-bit file functions take the path for the very entry that it was made from. They
// drop a dot or blank at the end of a name, and so reach a neighbour; they take some names for
// devices; they stop at 259 characters; they read all but ASCII as other characters while the host
// has set them to the OEM code page; and a '?' marks a character that was lost. Nothing may be done
// through a path that fails this.
bool IsExactPath(const std::string& Path);

// Whether the path has the form "C:\".
bool IsDriveRoot(const std::string& Path);
