#pragma once

#include "engine/uUtil.h"
#include "platform/runtime/FileStream.h"

#include <cstdint>
#include <functional>
#include <string>

class TWiper;

// Called after every chunk written. Setting Abort ends the overwriting; the file is still deleted.
using TWipeProgressEvent = std::function<void(TWiper& Sender, bool& Abort)>;

// Destroys one file: renames it, overwrites it pass by pass, and deletes it. A file under 4 KiB, or
// of unknown length, is overwritten before it is renamed.
class TWiper : public TObject {
public:
    // Method is 0 to 14. Methods 2, 3 and 13 run Passes passes, and every method renames the file
    // Passes + 1 times.
    TWiper(std::string FileName, std::uint8_t Method, std::int32_t Passes);

    // True when the file was deleted, or when the user chose to keep a read-only file. After a
    // failure the file is still there, under its own name if that could be given back. Of a link,
    // only the link is deleted.
    bool Execute();

    bool ReadOnlyWarning = false;
    TWipeProgressEvent OnProgress;

protected:
    // Returns only when the file has been deleted.
    virtual void Wipe();
    virtual void FillBuffer(PByte& Buffer, std::uint8_t PatternKind, std::int32_t& Carry);

private:
    void Rename();
    void Overwrite();
    void WritePass(const PByte& Buffer, TFileStream& Stream);

    std::uint8_t Method;
    std::int32_t Passes;
    std::string FileName; // Follows the file through its renames.
    bool Aborted = false;
};

// A path in the same folder at which no file exists, whose name is as long as the old one and is
// one of the letters a to y, repeated. Empty when all 25 are taken.
std::string RandomFileName(const std::string& Path);
