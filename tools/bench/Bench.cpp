// Sets Purgix against bare loops of the system calls that a wipe cannot do without. Each figure is
// the median of several rounds, in which the two sides take turns to go first.

#include "dialog/uMain.h"
#include "tests/support/Sandbox.h"

#include <process.h>
#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

// An odd number gives Median a true middle value. With 7 rounds, Compare lets Purgix go first in
// four of them and the bare side in three.
constexpr int Rounds = 7;
// The engine and the memory measurement take Method and Passes from here. TimeDialog hands neither
// on, so the dialog's own settings decide what it does, while BareWipe still follows Passes.
constexpr std::uint8_t Method = 6;
constexpr int Passes = 3;

using TClock = std::chrono::steady_clock;
using TMeasure = std::function<double()>;

double SecondsSince(TClock::time_point Start)
{
    return std::chrono::duration<double>(TClock::now() - Start).count();
}

// Sorts its own copy, as Compare needs the rounds to keep their order. Of 7 values it answers the
// one at index 3; an even count would give the upper of the two middle ones, and an empty list is
// not allowed.
double Median(std::vector<double> Values)
{
    std::ranges::sort(Values);
    return Values[Values.size() / 2];
}

void Require(bool Succeeded)
{
    if (!Succeeded)
        throw Exception("A step of the benchmark failed");
}

void Pump()
{
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&message);
}

// The files here have 4 KiB or more, so the engine too renames them first.
void BareWipe(std::string Path, bool Pumps)
{
    if (Pumps)
        Pump();
    // Writes back the attributes that were just read, so the two calls are paid for and nothing
    // changes.
    SetFileAttributesA(Path.c_str(), GetFileAttributesA(Path.c_str()));
    const std::size_t nameStart = Path.rfind('\\') + 1;
    // Both ends count, so 3 passes mean four renames: "large.bin" becomes nine times "a", then
    // "b", "c" and "d". The length of the name stays the same.
    for (char letter = 'a'; letter <= 'a' + Passes; ++letter) {
        const auto name = Path.substr(0, nameStart) + std::string(Path.size() - nameStart, letter);
        Require(GetFileAttributesA(name.c_str()) == INVALID_FILE_ATTRIBUTES);
        Require(MoveFileA(Path.c_str(), name.c_str()));
        // The later open and delete must use the newest name.
        Path = name;
    }

    const HANDLE file = CreateFileA(Path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    // Only the low 32 bits of the size are asked for, which is enough for the 512 MiB and 4 KiB
    // files measured here.
    const DWORD size = GetFileSize(file, nullptr);
    const PByte buffer(BufferLength(size), 0x5A);
    for (int pass = 0; pass < Passes; ++pass) {
        SetFilePointer(file, 0, nullptr, FILE_BEGIN);
        // Goes on from what was really written, and the last chunk may be shorter than the buffer.
        for (DWORD left = size, written = 0; left > 0; left -= written) {
            const DWORD chunk = std::min(left, static_cast<DWORD>(buffer.size()));
            Require(WriteFile(file, buffer.data(), chunk, &written, nullptr));
            if (Pumps)
                Pump();
        }
        // Without a flush in each pass, the cache could take in several passes and the disk would
        // see only the last.
        Require(FlushFileBuffers(file));
    }
    // The file was opened without sharing, so it can't be deleted while this handle is open.
    CloseHandle(file);
    Require(DeleteFileA(Path.c_str()));
}

void BareWipeFolder(const std::string& Path)
{
    WIN32_FIND_DATAA found{};
    const HANDLE search = FindFirstFileA((Path + "\\*.*").c_str(), &found);
    do {
        // This also passes over "." and "..". A real subfolder would be left in place, and
        // RemoveDirectoryA would then fail.
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            BareWipe(Path + '\\' + found.cFileName, true);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    Require(RemoveDirectoryA(Path.c_str()));
}

// Shows a dialog window with a plain list view, which has a ticked row for each path.
HWND BareOpen(const TStringList& Paths)
{
    const HWND dialog = CreateWindowA(WC_DIALOG, "", WS_POPUP | WS_CAPTION, 0, 0, 431, 370, nullptr,
                                      nullptr, nullptr, nullptr);
    const HWND list = CreateWindowA(WC_LISTVIEWA, "", WS_CHILD | WS_VISIBLE | LVS_REPORT, 16, 110,
                                    399, 160, dialog, nullptr, nullptr, nullptr);
    ListView_SetExtendedListViewStyle(list, LVS_EX_CHECKBOXES);
    // A report view shows its rows only under a column, even when the column has no title.
    LVCOLUMNA column{};
    column.mask = LVCF_WIDTH;
    column.cx = 372;
    ListView_InsertColumn(list, 0, &column);
    SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    LVITEMA row{};
    row.mask = LVIF_TEXT;
    for (const std::string& path : Paths) {
        Require(GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES);
        // The row's text is the part after the last backslash. It points into the path itself, and
        // the list view keeps its own copy.
        row.pszText = const_cast<char*>(&path[path.rfind('\\') + 1]);
        // The answer is the index of the new row, so this also proves that the rows stay in the
        // order of the paths.
        Require(ListView_InsertItem(list, &row) == row.iItem);
        ListView_SetCheckState(list, row.iItem, TRUE);
        ++row.iItem;
    }
    SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    ShowWindow(dialog, SW_SHOW);
    // Painting happens here, so it falls within the time that BareOpening takes.
    Pump();
    return dialog;
}

// Shows the dialog, and presses a button as soon as it is painted and idle, which is when the timer
// comes. Answers the seconds before the press and the seconds after it.
std::pair<double, double> TimeDialog(const TStringList& Paths, const char* Button)
{
    // Static, because a callback without captures has to reach it. Two calls of TimeDialog must
    // therefore not overlap.
    static TClock::time_point pressed;
    const auto start = TClock::now();
    TfrMain dialog;
    dialog.FileList = Paths;
    SetTimer(dialog.Component<TButton>(Button).Handle(), 1, 0,
             [](HWND Window, UINT, UINT_PTR Id, DWORD) {
                 // Comes before the click, which may run a message loop of its own and would let
                 // the timer press again.
                 KillTimer(Window, Id);
                 pressed = TClock::now();
                 SendMessageA(Window, BM_CLICK, 0, 0);
             });
    dialog.ShowModal();
    // SendMessageA and ShowModal have both returned by now, so the second figure runs up to the
    // end of the modal loop, but leaves out the destruction of the dialog.
    return {std::chrono::duration<double>(pressed - start).count(), SecondsSince(pressed)};
}

double Timed(const std::function<void()>& Work)
{
    const auto start = TClock::now();
    Work();
    return SecondsSince(start);
}

// The data goes to the disk first, or the first flush of the wipe would pay for it.
std::string SettledFile(const TSandbox& Sandbox, const std::string& Name, std::int64_t Size)
{
    const std::string path = Sandbox.File(Name, std::string(Size, 'x'));
    // The stream is a temporary, so its handle is closed again before the wipe opens the file.
    TFileStream(path).Flush();
    return path;
}

using TWipe = std::function<double(const std::string& Path)>;

// Only what Wipe answers is counted; making the file and removing the sandbox are not. The
// function is captured by copy, as it is called long after this one has returned.
TMeasure OnLargeFile(TWipe Wipe)
{
    return [=] {
        const TSandbox sandbox;
        const double seconds = Wipe(SettledFile(sandbox, "large.bin", MB(512)));
        // An empty sandbox proves that the wipe was carried out, which matters because the
        // engine's and the dialog's measures don't look at a result.
        Require(sandbox.Names().empty());
        return seconds;
    };
}

TMeasure OnSmallFiles(TWipe Wipe)
{
    return [=] {
        const TSandbox sandbox;
        // Starting at 1000 gives all the names the same length.
        for (int i = 1000; i < 2000; ++i)
            SettledFile(sandbox, "folder\\file" + std::to_string(i), KB(4));
        const double seconds = Wipe(sandbox.Path("folder"));
        Require(sandbox.Names().empty());
        return seconds;
    };
}

// The paths come in no order, as the sort is part of what is measured.
TStringList Selection(const TSandbox& Sandbox, int Count)
{
    TStringList paths;
    for (int i = 0; i < Count; ++i)
        paths.push_back(
            Sandbox.File(std::to_string(Count) + "\\file" + std::to_string(i * 7919 % Count)));
    return paths;
}

// Copies the list, since PrintTable also passes a temporary one. Cancelling leaves the files in
// place for the next round.
TMeasure Opening(const TStringList& Paths)
{
    return [=] { return TimeDialog(Paths, "btnCancel").first; };
}

TMeasure BareOpening(const TStringList& Paths)
{
    return [=] {
        TOwned<HWND, DestroyWindow> dialog; // Closing is not timed, on either side.
        return Timed([&] { dialog.reset(BareOpen(Paths)); });
    };
}

// Runs in a process of its own, as a peak never comes down. Answers it in KiB.
int PeakMemoryOfWipe(std::int64_t Size)
{
    const TSandbox sandbox;
    // The file is sparse, so making one of 4 GiB costs little time and space before the wipe.
    Require(TWiper(sandbox.SparseFile("data.bin", Size), Method, Passes).Execute());
    PROCESS_MEMORY_COUNTERS counters{};
    Require(GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters));
    return static_cast<int>(counters.PeakWorkingSetSize / 1024);
}

TMeasure PeakMemory(const char* Mebibytes)
{
    return [=] {
        // The child is this same program; "bench" fills its first argument, so main sees a count
        // of two. Waiting makes the exit code the answer, which carries the peak.
        const intptr_t peak = _spawnl(_P_WAIT, _pgmptr, "bench", Mebibytes, nullptr);
        // Main answers 1 on failure and the spawn itself gives -1, so neither can pass for a peak.
        Require(peak > 1);
        return static_cast<double>(peak) / 1024;
    };
}

// Figure is the median of the rounds' own figures, not the relation of the two medians. Rounds of
// 2, 4, 9 against 1, 4, 3 have the ratios 2, 1, 3 and so give 2, where the medians 4 and 3 would
// give 1.33.
struct TComparison {
    double Ours, Theirs, Figure;
};

TComparison Compare(const TMeasure& Ours, const TMeasure& Theirs, int Count, auto Relate)
{
    std::vector<double> ours(Count), theirs(Count), figures(Count);
    for (int i = 0; i < Count; ++i) {
        if (i % 2 == 0)
            ours[i] = Ours();
        theirs[i] = Theirs();
        if (i % 2 == 1)
            ours[i] = Ours();
        figures[i] = Relate(ours[i], theirs[i]);
    }
    return {Median(ours), Median(theirs), Median(figures)};
}

void PrintRatio(const char* Work, const TMeasure& Ours, const TMeasure& Theirs, double Goal)
{
    const auto [ours, theirs, ratio] = Compare(Ours, Theirs, Rounds, std::divides());
    // The goal is held against the unrounded ratio, so 1.054 with a goal of 1.05 prints as 1.05
    // and still counts as missed.
    std::printf("| %s | %.2f s | %.2f s | %.2f | %.2f%s |\n", Work, ours, theirs, ratio, Goal,
                ratio > Goal ? ", missed" : "");
    std::fflush(stdout);
}

void PrintTable()
{
    using TPath = const std::string&;
    const TWipe engine = [](TPath Path) {
        return Timed([&] { TWiper(Path, Method, Passes).Execute(); });
    };
    const TWipe dialog = [](TPath Path) { return TimeDialog({Path}, "btnWipe").second; };
    const TWipe bare = [](TPath Path) { return Timed([&] { BareWipe(Path, false); }); };
    const TWipe pumping = [](TPath Path) { return Timed([&] { BareWipe(Path, true); }); };
    const TWipe folder = [](TPath Path) { return Timed([&] { BareWipeFolder(Path); }); };

    std::puts("| work | Purgix | against | result | goal, at most |\n|---|---|---|---|---|");
    PrintRatio("a 512 MiB file by the engine, against bare writes and flushes", OnLargeFile(engine),
               OnLargeFile(bare), 1.05);
    PrintRatio("the same by the dialog, against bare calls that pump messages", OnLargeFile(dialog),
               OnLargeFile(pumping), 1.10);
    PrintRatio("1,000 files of 4 KiB by the dialog, against bare calls", OnSmallFiles(dialog),
               OnSmallFiles(folder), 1.25);
    {
        // Both comparisons share these files, and the block removes them before memory is
        // measured.
        const TSandbox sandbox;
        const TStringList many = Selection(sandbox, 10'000);
        PrintRatio("opening the dialog on 10,000 paths, against 1,000", Opening(many),
                   Opening(Selection(sandbox, 1'000)), 15);
        PrintRatio("the same, against bare calls that fill a plain list view", Opening(many),
                   BareOpening(many), 4);
    }
    const auto [large, small, more] = Compare(PeakMemory("4096"), PeakMemory("1"), 5, std::minus());
    std::printf("| peak memory wiping 4 GiB, against 1 MiB | %.1f MiB | %.1f MiB | %+.2f MiB | "
                "+1 MiB%s |\n",
                large, small, more, more > 1 ? ", missed" : "");
}

} // namespace

// With one argument it is the child that PeakMemory starts, and its exit code is the peak in KiB.
// Otherwise it prints the table.
int main(int Count, char** Arguments)
{
    try {
        if (Count == 2)
            return PeakMemoryOfWipe(MB(std::atoi(Arguments[1])));
        PrintTable();
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench: %s\n", error.what());
        return 1;
    }
}
