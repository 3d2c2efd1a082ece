#include "tests/support/Sandbox.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

constexpr char UserKey[] = R"(Software\PurgixTests)";

void Require(bool Succeeded, const std::string& What)
{
    if (!Succeeded)
        throw Exception("Cannot " + What + ", error " + std::to_string(GetLastError()));
}

std::wstring FromUtf8(const std::string& Text)
{
    return std::filesystem::path(std::u8string(Text.begin(), Text.end())).wstring();
}

std::string ToUtf8(const std::wstring& Text)
{
    const std::u8string text = std::filesystem::path(Text).u8string();
    return {text.begin(), text.end()};
}

template <class TFunction>
TFunction* WineFunction(const char* Library, const char* Name)
{
    void* address = reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA(Library), Name));
    Require(address, "do this outside Wine");
    return reinterpret_cast<TFunction*>(address);
}

std::string UnixPath(const std::string& Path)
{
    char* found = WineFunction<char*(const wchar_t*)>("kernel32", "wine_get_unix_file_name")(
        FromUtf8(Path).c_str());
    Require(found, "translate " + Path);
    std::string path = found;
    HeapFree(GetProcessHeap(), 0, found);
    return path;
}

// Wine's Windows functions can neither make a link nor delete one.
void RunUnix(std::vector<const char*> Command)
{
    Command.push_back(nullptr);
    WineFunction<LONG(const char* const*, int)>("ntdll", "__wine_unix_spawnvp")(Command.data(),
                                                                                TRUE);
}

std::string NewHome()
{
    for (unsigned number = GetTickCount();; ++number) {
        const std::string home = TemporaryFolder() + "purgix" + std::to_string(number);
        if (CreateDirectoryA(home.c_str(), nullptr))
            return home;
        Require(GetLastError() == ERROR_ALREADY_EXISTS, "create " + home);
    }
}

std::string ReadWhole(const std::wstring& Path)
{
    std::ifstream file(Path.c_str(), std::ios::binary);
    Require(file.is_open(), "read " + ToUtf8(Path));
    return (std::ostringstream() << file.rdbuf()).str();
}

} // namespace

void WaitUntil(const std::string& What, const std::function<bool()>& Condition)
{
    const ULONGLONG deadline = GetTickCount64() + 120'000;
    while (!Condition()) {
        if (GetTickCount64() > deadline)
            throw Exception("Timed out waiting for " + What);
        Sleep(2);
    }
}

std::string TemporaryFolder()
{
    char path[MAX_PATH];
    Require(GetTempPathA(sizeof path, path), "find the temporary folder");
    return path;
}

TSandbox::TSandbox() : Home(NewHome())
{
    Require(CreateDirectoryA(Root.c_str(), nullptr), "create " + Root);
    RegDeleteTreeA(HKEY_CURRENT_USER, UserKey);
    HKEY user = nullptr;
    RegCreateKeyA(HKEY_CURRENT_USER, UserKey, &user);
    const TKeyHandle owner(user);
    Require(user && RegOverridePredefKey(HKEY_CURRENT_USER, user) == ERROR_SUCCESS,
            "set the user's keys aside");
    SetShellFolder("AppData", AppData);
}

TSandbox::~TSandbox()
{
    RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    RegDeleteTreeA(HKEY_CURRENT_USER, UserKey);
    RunUnix({"rm", "-rf", UnixPath(Home).c_str(), DriveLink.c_str()});
}

std::wstring TSandbox::WidePath(const std::string& Name) const
{
    return FromUtf8(Path(Name));
}

std::wstring TSandbox::Literal(const std::string& Name) const
{
    return LR"(\\?\)" + WidePath(Name);
}

TKernelHandle TSandbox::Create(const std::string& Name, DWORD Attributes) const
{
    if (const std::size_t end = Name.rfind('\\'); end != std::string::npos)
        Folder(Name.substr(0, end));
    TKernelHandle file(NullIfInvalid(CreateFileW(Literal(Name).c_str(), GENERIC_WRITE, 0, nullptr,
                                                 CREATE_NEW, Attributes, nullptr)));
    Require(file.get(), "create " + Name);
    return file;
}

std::string TSandbox::File(const std::string& Name, const std::string& Content,
                           DWORD Attributes) const
{
    DWORD written = 0;
    Require(WriteFile(Create(Name, Attributes).get(), Content.data(),
                      static_cast<DWORD>(Content.size()), &written, nullptr),
            "write " + Name);
    return Path(Name);
}

std::string TSandbox::SparseFile(const std::string& Name, std::int64_t Size) const
{
    const TKernelHandle file = Create(Name, FILE_ATTRIBUTE_NORMAL);
    Require(SetFilePointerEx(file.get(), {.QuadPart = Size}, nullptr, FILE_BEGIN) &&
                SetEndOfFile(file.get()),
            "extend " + Name);
    return Path(Name);
}

std::string TSandbox::ReadOnlyFile(const std::string& Name) const
{
    return File(Name, "secret", FILE_ATTRIBUTE_READONLY);
}

std::string TSandbox::Folder(const std::string& Name) const
{
    if (const std::size_t end = Name.rfind('\\'); end != std::string::npos)
        Folder(Name.substr(0, end));
    Require(Exists(Name) || CreateDirectoryW(Literal(Name).c_str(), nullptr), "create " + Name);
    return Path(Name);
}

std::string TSandbox::LinkToFolder(const std::string& Name, const std::string& Target) const
{
    RunUnix({"ln", "-s", UnixPath(Path(Target)).c_str(), UnixPath(Path(Name)).c_str()});
    Require(Exists(Name) && (Attributes(Name) & FILE_ATTRIBUTE_REPARSE_POINT), "link " + Name);
    return Path(Name);
}

std::string TSandbox::MapDrive(const std::string& Name)
{
    // Wine keeps its drives as links, side by side.
    const std::string systemDrive = UnixPath("C:\\");
    DriveLink = systemDrive.substr(0, systemDrive.rfind("c:")) + "p:";
    RunUnix({"ln", "-sfn", UnixPath(Path(Name)).c_str(), DriveLink.c_str()});

    // The root is going to be wiped, so it had better be this folder.
    const std::string mark = "mark of " + Home.substr(Home.rfind('\\') + 1);
    File(Name + '\\' + mark);
    Require(DeleteFileA(("P:\\" + mark).c_str()), "map a drive");
    return "P:\\";
}

void TSandbox::UnixRename(const std::string& Name, const std::string& NewName) const
{
    const std::string from = UnixPath(Path(Name));
    RunUnix({"mv", from.c_str(), (from.substr(0, from.rfind('/') + 1) + NewName).c_str()});
    Require(!Exists(Name), "rename " + Name);
}

TKernelHandle TSandbox::Hold(const std::string& Name, DWORD Sharing) const
{
    TKernelHandle held(
        NullIfInvalid(CreateFileW(Literal(Name).c_str(), GENERIC_READ, Sharing, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr)));
    Require(held.get(), "open " + Name);
    return held;
}

bool TSandbox::Exists(const std::string& Name) const
{
    return Attributes(Name) != INVALID_FILE_ATTRIBUTES;
}

DWORD TSandbox::Attributes(const std::string& Name) const
{
    return GetFileAttributesW(Literal(Name).c_str());
}

std::string TSandbox::Read(const std::string& Name) const
{
    return ReadWhole(Literal(Name));
}

void TSandbox::AddToSnapshot(const std::string& Prefix, TSnapshot& Entries) const
{
    WIN32_FIND_DATAW found{};
    const TFindHandle search(NullIfInvalid(FindFirstFileW(Literal(Prefix + '*').c_str(), &found)));
    Require(search.get(), "list " + Prefix);
    do {
        const std::string own = ToUtf8(found.cFileName);
        if (own == "." || own == "..")
            continue;
        const std::string name = Prefix + own;
        Entries[name] = std::to_string(found.dwFileAttributes) + ':';
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            Entries[name] += Read(name);
        else if (!(found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
            AddToSnapshot(name + '\\', Entries);
    } while (FindNextFileW(search.get(), &found));
}

TSandbox::TSnapshot TSandbox::Snapshot() const
{
    TSnapshot entries;
    AddToSnapshot("", entries);
    return entries;
}

TStringList TSandbox::Names() const
{
    TStringList names;
    for (const auto& entry : Snapshot())
        names.push_back(entry.first);
    return names;
}

void TSandbox::WriteSettings(const std::string& Lines) const
{
    std::filesystem::create_directories(AppData + R"(\Tarnveld\Purgix)");
    std::ofstream(AppData + R"(\Tarnveld\Purgix\config.ini)") << "[Settings]\n" << Lines << '\n';
}

std::string TSandbox::ReadSettings() const
{
    return ReadWhole(FromUtf8(AppData + R"(\Tarnveld\Purgix\config.ini)"));
}

void TSandbox::SetShellFolder(const char* Value, const std::string& Data, DWORD Type) const
{
    Require(RegSetKeyValueA(HKEY_CURRENT_USER, ShellFoldersKey, Value, Type, Data.c_str(),
                            static_cast<DWORD>(Data.size() + 1)) == ERROR_SUCCESS,
            "set a shell folder");
}
