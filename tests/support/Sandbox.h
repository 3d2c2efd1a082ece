#pragma once

#include "platform/runtime/Handles.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>

// The fixtures raise when they cannot do their work, and use none of the code under test.

// Raises when the condition has not come true within two minutes.
void WaitUntil(const std::string& What, const std::function<bool()>& Condition);

std::string TemporaryFolder();

inline constexpr char ShellFoldersKey[] =
    R"(Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders)";

// A temporary folder, with a settings folder and an HKEY_CURRENT_USER of its own beside it.
// Names are relative to the folder and in UTF-8, and are taken literally, be they "x." or overlong.
class TSandbox : public TObject {
public:
    using TSnapshot = std::map<std::string, std::string>;

    TSandbox();
    ~TSandbox() override;

    // The 8-bit path that the product takes, and the wide one that the shell would hand over.
    std::string Path(const std::string& Name) const { return Root + '\\' + Name; }
    std::wstring WidePath(const std::string& Name) const;

    // These make missing parents too, and answer the Path.
    std::string File(const std::string& Name, const std::string& Content = "secret",
                     DWORD Attributes = FILE_ATTRIBUTE_NORMAL) const;
    std::string SparseFile(const std::string& Name, std::int64_t Size) const;
    std::string ReadOnlyFile(const std::string& Name) const;
    std::string Folder(const std::string& Name) const;
    std::string LinkToFolder(const std::string& Name, const std::string& Target) const;

    // Makes a folder the root of a drive, and answers that root's path.
    std::string MapDrive(const std::string& Name);

    // Renames an entry to a name that only Unix allows.
    void UnixRename(const std::string& Name, const std::string& NewName) const;

    // Opens a file or folder, as another program would.
    TKernelHandle Hold(const std::string& Name, DWORD Sharing = 0) const;

    bool Exists(const std::string& Name) const;
    DWORD Attributes(const std::string& Name) const;
    std::string Read(const std::string& Name) const;

    // Every entry at any depth, with its attributes and content. Links are not followed.
    TSnapshot Snapshot() const;
    TStringList Names() const;

    void WriteSettings(const std::string& Lines) const;
    std::string ReadSettings() const;
    void SetShellFolder(const char* Value, const std::string& Data, DWORD Type = REG_SZ) const;

    const std::string Home;
    const std::string Root = Home + "\\files";
    const std::string AppData = Home + "\\appdata";

private:
    std::wstring Literal(const std::string& Name) const;
    TKernelHandle Create(const std::string& Name, DWORD Attributes) const;
    void AddToSnapshot(const std::string& Prefix, TSnapshot& Entries) const;

    std::string DriveLink;
};
