#include "platform/runtime/FileStream.h"

TFileStream::TFileStream(const std::string& Path)
    : Handle(NullIfInvalid(CreateFileA(Path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)))
{
    if (!Handle)
        throw EFOpenError("Cannot open " + Path);
}

std::int64_t TFileStream::Size() const
{
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(Handle.get(), &size))
        throw EStreamError("Cannot read the length of the file");
    return size.QuadPart;
}

void TFileStream::Rewind()
{
    if (!SetFilePointerEx(Handle.get(), LARGE_INTEGER{}, nullptr, FILE_BEGIN))
        throw EStreamError("Cannot go to the start of the file");
}

void TFileStream::Write(std::span<const std::uint8_t> Bytes)
{
    DWORD written = 0;
    const DWORD count = static_cast<DWORD>(Bytes.size());
    if (!WriteFile(Handle.get(), Bytes.data(), count, &written, nullptr) || written != Bytes.size())
        throw EStreamError("Cannot write to the file");
}

void TFileStream::Flush()
{
    if (FlushFileBuffers(Handle.get()))
        return;
    const DWORD error = GetLastError();
    if (error != ERROR_INVALID_FUNCTION && error != ERROR_NOT_SUPPORTED)
        throw EStreamError("Cannot flush the file");
}
