#include "engine/uFileWiper.h"
#include "tests/support/Test.h"

#include <psapi.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <set>
#include <sstream>

namespace {

constexpr std::size_t Chunk = 32'767;

// The longest file that is overwritten first, and the shortest that is renamed first.
constexpr std::size_t Small = 4095, Large = 4096;

// What the file holds, read through the wiper's own handle, as nobody else can open it.
std::string ContentOf(HANDLE File)
{
    std::string content(GetFileSize(File, nullptr), '\0');
    OVERLAPPED start{};
    DWORD read = 0;
    ReadFile(File, content.data(), static_cast<DWORD>(content.size()), &read, &start);
    return content;
}

// Executes a wiper, and gives the file's content at each flush.
TStringList PassesOf(TWiper& Wiper)
{
    TStringList passes;
    const auto hook = HOOK(FlushFileBuffers, [&](auto Real, HANDLE File) {
        passes.push_back(ContentOf(File));
        return Real(File);
    });
    CHECK(Wiper.Execute());
    return passes;
}

// The pattern, which is given in hexadecimal, as a pass lays it over a small file.
std::string Tiled(const std::string& Pattern, std::size_t Size)
{
    std::string content(Size, '\0');
    for (std::size_t i = 0; i < Size; ++i) {
        const std::size_t digit = i % Chunk * 2 % Pattern.size();
        content[i] = static_cast<char>(std::stoi(Pattern.substr(digit, 2), nullptr, 16));
    }
    return content;
}

// Makes the system's entropy count up, so that the "random" bytes are the same in every run.
auto FixedEntropy()
{
    return Hook<BOOLEAN(void*, ULONG)>(
        OwnModule(), "SystemFunction036",
        [seed = 0](auto, void* Bytes, ULONG Count) mutable -> BOOLEAN {
            std::memset(Bytes, ++seed, Count);
            return TRUE;
        });
}

struct TOpenWiper : TWiper {
    TOpenWiper() : TWiper("", 0, 1) {}
    using TWiper::FillBuffer;
};

struct TFailingWipe : TSandbox {
    void TryEachFailure(const std::string& Content);
};

} // namespace

TEST_CASE_FIXTURE(TSandbox, "every pass of every method reaches the whole file before its flush")
{
    // r is the first random byte, 1 to 3 are r less so much, and s is a fresh random byte.
    const std::pair<std::uint8_t, const char*> methods[] = {
        {0, "00"},
        {1, "FF"},
        {2, "r r r r"},
        {4, "FF FF27FFFF r"},
        {5, "FF FFBFFFFF r"},
        {6, "r 1 s"},
        {7, "r 1 1 2 s"},
        {8, "r 1 1 2 2 3 s"},
        {9, "00 FF 00 FF 00 FF r"},
        {10, "00 FF 00 FF 00 FF AA"},
        {11, "00 FF 99 66 99 66 AA"},
        {12, "r 55 AA 924924 492492 249249 6DB6DB B6DB6D DB6DB6 r"},
        {13, "r r r r"},
        {14, "r r r r 55 AA 924924 492492 249249 00 11 22 33 44 55 66 77 88 99 AA BB CC DD EE FF "
             "924924 492492 249249 6DB6DB B6DB6D DB6DB6 r r r r"},
    };
    constexpr std::size_t Size = 2 * Chunk + 100;
    for (const auto& [method, sequence] : methods) {
        CAPTURE(int{method});
        const auto entropy = FixedEntropy();
        TWiper wiper(File("data.bin", std::string(Size, 'x')), method, 4);
        const TStringList passes = PassesOf(wiper);
        CHECK(Names().empty());

        std::istringstream words(sequence);
        const TStringList expected(std::istream_iterator<std::string>(words), {});
        REQUIRE(passes.size() == expected.size());
        const auto firstRandom = std::ranges::find(expected, "r") - expected.begin();
        const char r = passes[firstRandom % passes.size()].back();
        for (std::size_t i = 0; i < passes.size(); ++i) {
            CAPTURE(i);
            const std::string& word = expected[i];
            const char fresh = passes[i].back();
            const char byte = word == "s" ? fresh : word == "r" ? r : char(r - (word[0] - '0'));
            CHECK((passes[i] == (word.size() > 1 ? Tiled(word, Size) : std::string(Size, byte))));
            if (word == "s")
                CHECK((fresh != r && fresh != passes[i - 1].back()));
        }
    }
}

TEST_CASE_FIXTURE(TSandbox, "method 3 writes half zeros and half random bytes, anew in each pass")
{
    TWiper wiper(File("data.bin", std::string(2 * Chunk, 'x')), 3, 2);
    const TStringList passes = PassesOf(wiper);
    REQUIRE(passes.size() == 2);
    CHECK((passes[0] != passes[1]));
    for (const std::string& pass : passes) {
        CHECK((pass.substr(0, Chunk) == pass.substr(Chunk)));
        CHECK(std::ranges::count(pass, 0) == doctest::Approx(Chunk).epsilon(0.05));
        CHECK(std::set(pass.begin(), pass.end()).size() == 256);
    }
}

TEST_CASE("the carried byte at its edges")
{
    TOpenWiper wiper;
    PByte buffer(100, 7);
    std::int32_t carry = -200;
    wiper.FillBuffer(buffer, 26, carry);
    CHECK((buffer == PByte(100, 7) && carry == -200));
    wiper.FillBuffer(buffer, 2, carry);
    CHECK((buffer == PByte(100, 199) && carry == 199));

    // In a row, as a generator seeded from the clock would give the same byte each time.
    std::set<std::int32_t> drawn;
    for (int i = 0; i < 20; ++i) {
        carry = -1;
        wiper.FillBuffer(buffer, 2, carry);
        CHECK((buffer.front() == 0 && buffer.back() == carry && carry != 0));
        drawn.insert(carry);
    }
    CHECK(drawn.size() > 8);
}

TEST_CASE_FIXTURE(TSandbox, "a pass writes chunks of the buffer's length, and reports each")
{
    const struct {
        std::int64_t Size;
        DWORD First;
        int Chunks;
    } files[] = {{0, 0, 0},
                 {100, 100, 1},
                 {Chunk, Chunk, 1},
                 {524'287, 32'767, 17},
                 {524'288, 65'535, 9},
                 {2'097'151, 65'535, 33},
                 {2'097'152, 131'071, 17},
                 {16'777'215, 131'071, 129},
                 {16'777'216, 262'143, 65}};
    for (const auto& file : files) {
        CAPTURE(file.Size);
        TWiper wiper(SparseFile("data.bin", file.Size), 1, 1);
        int events = 0, flushes = 0;
        DWORD first = 0;
        std::int64_t total = 0;
        wiper.OnProgress = [&](TWiper&, bool&) { ++events; };
        const auto flush = HOOK(FlushFileBuffers, Counting(flushes));
        const auto write =
            HOOK(WriteFile, [&](auto Real, HANDLE To, auto Bytes, DWORD Count, auto... Rest) {
                first = first ? first : Count;
                total += Count;
                return Real(To, Bytes, Count, Rest...);
            });
        CHECK(wiper.Execute());
        CHECK(first == file.First);
        CHECK(total == file.Size);
        CHECK(events == file.Chunks);
        CHECK(flushes == 1);
    }
}

TEST_CASE_FIXTURE(TSandbox, "a file over 4 GiB is overwritten to its last byte, in little memory")
{
    constexpr std::int64_t Size = (4LL << 30) + 300'000;
    TWiper wiper(SparseFile("huge.bin", Size), 1, 1);
    REQUIRE(CreateHardLinkA(Path("witness").c_str(), Path("huge.bin").c_str(), nullptr));
    const auto memoryInUse = [] {
        PROCESS_MEMORY_COUNTERS counters{};
        GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
        return counters.WorkingSetSize;
    };
    const std::size_t before = memoryInUse();
    std::size_t most = 0;
    wiper.OnProgress = [&](TWiper&, bool&) { most = std::max(most, memoryInUse()); };
    REQUIRE(wiper.Execute());
    CHECK(most > 0);
    CHECK(most < before + MB(1));

    const TKernelHandle witness = Hold("witness");
    const std::string ones(MB(1), '\xFF');
    std::string block = ones;
    std::int64_t overwritten = 0;
    DWORD read = 0;
    while (ReadFile(witness.get(), block.data(), MB(1), &read, nullptr) && read && block == ones)
        overwritten += read;
    CHECK(overwritten == Size);
}

TEST_CASE_FIXTURE(TSandbox, "after a stop nothing is written, some passes flush, and the file goes")
{
    const int flushesByMethod[] = {1, 1, 1, 1, 1, 1, 1, 2, 1, 3, 3, 1, 1, 1, 1};
    for (std::uint8_t method = 0; method < 15; ++method) {
        CAPTURE(int{method});
        TWiper wiper(File("data.bin", std::string(3 * Chunk, 'x')), method, 3);
        int events = 0;
        wiper.OnProgress = [&](TWiper&, bool& Abort) { Abort = ++events; };
        const TStringList passes = PassesOf(wiper);
        CHECK(events == 1);
        REQUIRE(std::ssize(passes) == flushesByMethod[method]);
        CHECK(passes.back().ends_with(std::string(2 * Chunk, 'x')));
        CHECK(Names().empty());
    }
}

TEST_CASE_FIXTURE(TSandbox, "a file that may lie in its file record is overwritten before it moves")
{
    const struct {
        std::int64_t Size;
        bool LengthKnown, Stop;
        std::string Steps; // F for a flush, R for a rename, D for the delete.
    } files[] = {{Small, true, false, "FFFRRRRD"},
                 {Large, true, false, "RRRRFFFD"},
                 {Large, false, false, "FFFRRRRD"},
                 {Small, true, true, "FRRRRD"},
                 {4LL << 30, true, true, "RRRRFD"}};
    for (const auto& file : files) {
        CAPTURE(file.Size);
        TWiper wiper(SparseFile("data.bin", file.Size), 6, 3);
        wiper.OnProgress = [&](TWiper&, bool& Abort) { Abort = file.Stop; };
        std::string steps;
        const auto noting = [&](char Step) {
            return [&steps, Step](auto Real, auto... Arguments) {
                steps += Step;
                return Real(Arguments...);
            };
        };
        const auto flush = HOOK(FlushFileBuffers, noting('F'));
        const auto rename = HOOK(MoveFileA, noting('R'));
        const auto remove = HOOK(DeleteFileA, noting('D'));
        const auto length = HOOK(GetFileAttributesExA, [&](auto Real, auto... Arguments) {
            return Real(Arguments...) && file.LengthKnown;
        });
        CHECK(wiper.Execute());
        CHECK(steps == file.Steps);
    }
}

TEST_CASE_FIXTURE(TSandbox, "the file takes one name more than the pass count")
{
    std::size_t size = Small;
    SUBCASE("small") {}
    SUBCASE("large")
    {
        size = Large;
    }
    for (const int passes : {-1, 0, 3, 200}) {
        TStringList names{SparseFile("report.doc", size)};
        const auto hook = HOOK(MoveFileA, [&](auto Real, const char* From, const char* To) {
            CHECK(From == names.back());
            CHECK(To != names.back());
            names.push_back(To);
            const char letter = names.back().back();
            CHECK(To == Path(std::string(10, letter)));
            CHECK((letter >= 'a' && letter <= 'y'));
            return Real(From, To);
        });
        CHECK(TWiper(names.front(), 0, passes).Execute());
        CHECK(std::ssize(names) - 1 == passes + 1);
        CHECK(Names().empty());
    }
}

TEST_CASE_FIXTURE(TSandbox, "with no name free, the file is wiped under its own")
{
    const bool folders = [] {
        SUBCASE("files hold the names")
        {
            return false;
        }
        SUBCASE("folders hold them") {}
        return true;
    }();
    for (char letter = 'a'; letter <= 'y'; ++letter)
        folders ? Folder({letter}) : File({letter});
    const TSnapshot neighbours = Snapshot();
    for (const std::size_t size : {Small, Large}) {
        TWiper wiper(File("z", std::string(size, 'x')), 1, 3);
        CHECK((PassesOf(wiper) == TStringList{std::string(size, '\xFF')}));
        CHECK(Snapshot() == neighbours);
    }
}

TEST_CASE_FIXTURE(TFailingWipe, "a failure is reported, and leaves the file under its own name")
{
    SUBCASE("small")
    {
        TryEachFailure(std::string(Small, 'x'));
    }
    SUBCASE("large")
    {
        TryEachFailure(std::string(Large, 'x'));
    }
}

void TFailingWipe::TryEachFailure(const std::string& Content)
{
    TWiper wiper(File("plan.txt", Content, FILE_ATTRIBUTE_READONLY), 6, 3);
    SUBCASE("held with no sharing")
    {
        const auto held = Hold("plan.txt");
        CHECK_FALSE(wiper.Execute());
    }
    SUBCASE("held so that it can be renamed but not written")
    {
        const auto held = Hold("plan.txt", FILE_SHARE_READ | FILE_SHARE_DELETE);
        CHECK_FALSE(wiper.Execute());
    }
    SUBCASE("held by a reader that shares everything")
    {
        const auto held = Hold("plan.txt", FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
        CHECK_FALSE(wiper.Execute());
    }
    SUBCASE("a later rename fails, and then the open")
    {
        const auto held = Hold("plan.txt", FILE_SHARE_READ | FILE_SHARE_DELETE);
        int calls = 0;
        const auto hook = HOOK(
            MoveFileA, [&](auto Real, auto... Names) { return ++calls != 2 && Real(Names...); });
        CHECK_FALSE(wiper.Execute());
    }
    SUBCASE("length")
    {
        const auto hook = HOOK(GetFileSizeEx, FailWith(ERROR_IO_DEVICE));
        CHECK_FALSE(wiper.Execute());
    }
    SUBCASE("seek")
    {
        const auto hook = HOOK(SetFilePointerEx, FailWith(ERROR_SEEK));
        CHECK_FALSE(wiper.Execute());
    }
    SUBCASE("write")
    {
        const auto hook = HOOK(WriteFile, FailWith(ERROR_DISK_FULL));
        CHECK_FALSE(wiper.Execute());
    }
    SUBCASE("short write")
    {
        const auto hook =
            HOOK(WriteFile, [](auto Real, HANDLE To, auto Bytes, DWORD Count, auto... Rest) {
                return Real(To, Bytes, Count - 1, Rest...);
            });
        CHECK_FALSE(wiper.Execute());
    }
    SUBCASE("flush")
    {
        const auto hook = HOOK(FlushFileBuffers, FailWith(ERROR_IO_DEVICE));
        CHECK_FALSE(wiper.Execute());
    }
    SUBCASE("delete")
    {
        const auto hook = HOOK(DeleteFileA, FailWith(ERROR_ACCESS_DENIED));
        CHECK_FALSE(wiper.Execute());
        CHECK((Read("plan.txt") != Content));
    }
    SUBCASE("the progress handler raises")
    {
        wiper.OnProgress = [](TWiper&, bool&) { throw 1; };
        CHECK_FALSE(wiper.Execute());
    }
    CHECK(Names() == TStringList{"plan.txt"});
    CHECK_FALSE((Attributes("plan.txt") & FILE_ATTRIBUTE_READONLY));
}

TEST_CASE_FIXTURE(TSandbox, "a file system without a flush is no failure")
{
    for (const DWORD error : {ERROR_INVALID_FUNCTION, ERROR_NOT_SUPPORTED}) {
        const auto hook = HOOK(FlushFileBuffers, FailWith(error));
        CHECK(TWiper(File("plan.txt"), 6, 3).Execute());
    }
}

TEST_CASE_FIXTURE(TSandbox, "what cannot be wiped properly is not touched")
{
    ReadOnlyFile("x");
    for (const char* name : {"x.", "x ", "dir\\y", "dir.\\y"})
        File(name);
    const TSnapshot before = Snapshot();

    const std::pair<std::uint8_t, int> noOverwriting[] = {
        {15, 3}, {255, 3}, {2, 0}, {3, -1}, {13, 0}};
    for (const auto& [method, passes] : noOverwriting)
        CHECK_FALSE(TWiper(Path("x"), method, passes).Execute());
    for (const std::string name : {"missing", "dir", "x.", "x ", "dir.\\y", "?"})
        CHECK_MESSAGE(!TWiper(Path(name), 6, 3).Execute(), name);
    CHECK(Snapshot() == before);
}

TEST_CASE_FIXTURE(TSandbox, "a link to a file is only deleted; other reparse points are data")
{
    // Wine cannot make these. A hard link that is passed off as one shows what its target suffers.
    const struct {
        DWORD Tag;
        bool Link;
    } points[] = {{IO_REPARSE_TAG_SYMLINK, true}, {0, true}, {IO_REPARSE_TAG_DEDUP, false}};
    const std::string entry = Path("entry");
    File("target");
    for (const auto& point : points) {
        CAPTURE(point.Tag);
        REQUIRE(CreateHardLinkA(entry.c_str(), Path("target").c_str(), nullptr));
        const auto attributes = HOOK(GetFileAttributesA, [&](auto Real, const char* Name) {
            return Real(Name) | (Name == entry ? FILE_ATTRIBUTE_REPARSE_POINT : 0);
        });
        CHECK_FALSE(TWiper(entry, 1, 1).Execute()); // As yet there is no tag to go by.
        const auto tag = HOOK(FindFirstFileW, [&](auto Real, auto Mask, WIN32_FIND_DATAW* Found) {
            const HANDLE search = Real(Mask, Found);
            Found->dwFileAttributes |= FILE_ATTRIBUTE_REPARSE_POINT;
            Found->dwReserved0 = point.Tag;
            return search;
        });
        int opens = 0;
        const auto open = HOOK(CreateFileA, Counting(opens));
        CHECK(TWiper(entry, 1, 1).Execute());
        CHECK(opens == (point.Link ? 0 : 1));
        CHECK(Names() == TStringList{"target"});
        CHECK((Read("target") == "secret") == point.Link);
    }
}
