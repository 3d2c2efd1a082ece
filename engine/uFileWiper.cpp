#include "engine/uFileWiper.h"

#include "platform/forms/Dialogs.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/Paths.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Text.h"

#include <algorithm>
#include <initializer_list>

namespace {

constexpr std::uint8_t CarriedByte = 2;
constexpr std::uint8_t ZeroOrRandom = 3;
constexpr std::int64_t LargestFileRecord = KB(4);

// The bytes that each pattern kind repeats.
constexpr std::initializer_list<std::uint8_t> Patterns[] = {
    /*  0 */ {0x00},
    /*  1 */ {0xFF},
    /*  2 */ {}, // CarriedByte
    /*  3 */ {}, // ZeroOrRandom
    /*  4 */ {0xFF, 0x27, 0xFF, 0xFF},
    /*  5 */ {0xFF, 0xBF, 0xFF, 0xFF},
    /*  6 */ {0x55},
    /*  7 */ {0xAA},
    /*  8 */ {0x92, 0x49, 0x24},
    /*  9 */ {0x49, 0x24, 0x92},
    /* 10 */ {0x24, 0x92, 0x49},
    /* 11 */ {0x11},
    /* 12 */ {0x22},
    /* 13 */ {0x33},
    /* 14 */ {0x44},
    /* 15 */ {0x66},
    /* 16 */ {0x77},
    /* 17 */ {0x88},
    /* 18 */ {0x99},
    /* 19 */ {0xBB},
    /* 20 */ {0xCC},
    /* 21 */ {0xDD},
    /* 22 */ {0xEE},
    /* 23 */ {0x6D, 0xB6, 0xDB},
    /* 24 */ {0xB6, 0xDB, 0x6D},
    /* 25 */ {0xDB, 0x6D, 0xB6},
};

struct TPass {
    std::uint8_t Kind;
    std::int32_t CarryFactor = 1; // What the carried value is multiplied by before the pass.
    bool Tested = true;           // After a stop it is skipped; an untested pass still flushes.
};

constexpr TPass Negated{CarriedByte, -1};
constexpr TPass Reset{CarriedByte, 0};

constexpr TPass Untested(std::uint8_t Kind)
{
    return {Kind, 1, false};
}

struct TMethod {
    std::initializer_list<TPass> Sequence;
    bool Counted = false; // The sequence runs as often as the pass count says, not once.
};

// clang-format off
constexpr TMethod Methods[] = {
    /*  0 */ {{Untested(0)}},
    /*  1 */ {{Untested(1)}},
    /*  2 */ {{TPass{2}}, true},
    /*  3 */ {{TPass{3}}, true},
    /*  4 */ {{Untested(1), {4}, {2}}},
    /*  5 */ {{Untested(1), {5}, {2}}},
    /*  6 */ {{Untested(2), Negated, Reset}},
    /*  7 */ {{Untested(2), Negated, Untested(2), Negated, Reset}},
    /*  8 */ {{{2}, Negated, {2}, Negated, {2}, Negated, Reset}},
    /*  9 */ {{Untested(0), {1}, Untested(0), {1}, Untested(0), {1}, {2}}},
    /* 10 */ {{Untested(0), {1}, Untested(0), {1}, Untested(0), {1}, {7}}},
    /* 11 */ {{Untested(0), {1}, {18}, {15}, {18}, {15}, {7}}},
    /* 12 */ {{{2}, {6}, {7}, {8}, {9}, {10}, {23}, {24}, {25}, {2}}},
    /* 13 */ {{TPass{2}}, true},
    /* 14 */ {{{2}, {2}, {2}, {2}, {6}, {7}, {8}, {9}, {10},
               {0}, {11}, {12}, {13}, {14}, {6}, {15}, {16}, {17}, {18}, {7}, {19}, {20}, {21}, {22}, {1},
               {8}, {9}, {10}, {23}, {24}, {25}, {2}, {2}, {2}, {2}}},
};
// clang-format on

// How often the method's sequence runs. Below 1, nothing would be overwritten.
std::int32_t Rounds(std::uint8_t Method, std::int32_t Passes)
{
    if (Method >= std::size(Methods))
        return 0;
    return Methods[Method].Counted ? Passes : 1;
}

// A carry of 0 draws a byte, r repeats r, and -r gives r - 1. Each byte is the next one's carry,
// so the first that is not 0 fills the rest.
void FillCarried(PByte& Buffer, std::int32_t& Carry)
{
    TRandom random;
    for (auto at = Buffer.begin(); at != Buffer.end(); ++at) {
        if (Carry == 0)
            *at = static_cast<std::uint8_t>(random.Draw(256));
        else
            *at = static_cast<std::uint8_t>(Carry < 0 ? ~Carry : Carry);
        Carry = *at;
        if (Carry != 0)
            return std::fill(at, Buffer.end(), static_cast<std::uint8_t>(Carry));
    }
}

void FillZeroOrRandom(PByte& Buffer)
{
    TRandom random;
    for (std::uint8_t& byte : Buffer)
        byte = static_cast<std::uint8_t>(random.Draw(256) % 2 == 1 ? random.Draw(256) : 0);
}

void FillRepeating(PByte& Buffer, std::span<const std::uint8_t> Pattern)
{
    for (std::size_t phase = 0; phase < Pattern.size(); ++phase) {
        for (std::size_t i = phase; i < Buffer.size(); i += Pattern.size())
            Buffer[i] = Pattern[phase];
    }
}

bool ConfirmReadOnly(const std::string& Path)
{
    return MessageDlg("The following read-only file: \"" + NamePart(Path) +
                          "\" will be wiped. Are you sure?",
                      TMessageButtons::OkCancel);
}

} // namespace

std::string RandomFileName(const std::string& Path)
{
    const std::string folder = FolderPart(Path);
    const std::size_t length = Widen(NamePart(Path)).size();
    TRandom random;
    std::string untried = "abcdefghijklmnopqrstuvwxy";
    while (!untried.empty()) {
        const std::size_t drawn = random.Draw(static_cast<unsigned>(untried.size()));
        std::string candidate = folder + std::string(length, untried[drawn]);
        if (!FileExists(candidate))
            return candidate;
        untried.erase(drawn, 1);
    }
    return {};
}

TWiper::TWiper(std::string FileName, std::uint8_t Method, std::int32_t Passes)
    : Method(Method), Passes(Passes), FileName(std::move(FileName))
{
}

bool TWiper::Execute()
{
    try {
        if (Rounds(Method, Passes) < 1)
            return false;
        const TEntry entry = Examine(FileName);
        if (entry.Kind != TEntryKind::File && entry.Kind != TEntryKind::LinkToFile)
            return false;
        const bool readOnly = entry.Attributes & FILE_ATTRIBUTE_READONLY;
        if (readOnly && ReadOnlyWarning && !ConfirmReadOnly(FileName))
            return true;
        ClearReadOnly(FileName, entry.Attributes);
        // Opening a link would open its target, which nobody selected.
        if (entry.Kind == TEntryKind::LinkToFile)
            return DeleteFileA(FileName.c_str());
        Wipe();
        return true;
    } catch (...) {
        return false;
    }
}

void TWiper::Wipe()
{
    const std::string InitialName = FileName;
    try {
        // NTFS keeps a small file's data in its file record, behind the name. A rename moves the
        // data there, and leaves a copy that no pass would reach.
        if (FileSize(FileName) < LargestFileRecord) {
            Overwrite();
            Rename();
        } else {
            Rename();
            Overwrite();
        }
        if (!DeleteFileA(FileName.c_str()))
            throw Exception("Cannot delete " + FileName);
    } catch (...) {
        if (FileName != InitialName)
            MoveFileA(FileName.c_str(), InitialName.c_str());
        throw;
    }
}

// A rename that fails ends the renames but not the wipe: the content matters more than the name.
void TWiper::Rename()
{
    for (std::int32_t left = Passes; left >= 0; --left) {
        std::string newName = RandomFileName(FileName);
        if (newName.empty() || !MoveFileA(FileName.c_str(), newName.c_str()))
            return;
        FileName = std::move(newName);
    }
}

void TWiper::Overwrite()
{
    TFileStream stream(FileName);
    PByte buffer(BufferLength(stream.Size()));
    std::int32_t Carry = 0;
    for (std::int32_t left = Rounds(Method, Passes); left > 0; --left) {
        for (const TPass& pass : Methods[Method].Sequence) {
            if (pass.Tested && Aborted)
                continue;
            Carry *= pass.CarryFactor;
            FillBuffer(buffer, pass.Kind, Carry);
            WritePass(buffer, stream);
        }
    }
}

void TWiper::FillBuffer(PByte& Buffer, std::uint8_t PatternKind, std::int32_t& Carry)
{
    if (PatternKind == CarriedByte)
        FillCarried(Buffer, Carry);
    else if (PatternKind == ZeroOrRandom)
        FillZeroOrRandom(Buffer);
    else if (PatternKind < std::size(Patterns))
        FillRepeating(Buffer, Patterns[PatternKind]);
}

void TWiper::WritePass(const PByte& Buffer, TFileStream& Stream)
{
    std::int64_t Remaining = Stream.Size();
    Stream.Rewind();
    while (Remaining > 0 && !Aborted) {
        const std::int64_t chunk = std::min(Remaining, std::ssize(Buffer));
        Stream.Write(std::span(Buffer).first(chunk));
        Remaining -= chunk;
        if (OnProgress)
            OnProgress(*this, Aborted);
    }
    Stream.Flush();
}
