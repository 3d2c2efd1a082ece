#pragma once

#include "platform/runtime/System.h"

#include <memory>
#include <type_traits>

template <auto Close>
struct TCloser {
    void operator()(auto* Handle) const noexcept { Close(Handle); }
};

// The one owner of a handle, which it gives to Close in the end. Null stands for no handle.
template <class Handle, auto Close>
using TOwned = std::unique_ptr<std::remove_pointer_t<Handle>, TCloser<Close>>;

using TKernelHandle = TOwned<HANDLE, CloseHandle>;
using TFindHandle = TOwned<HANDLE, FindClose>;
using TKeyHandle = TOwned<HKEY, RegCloseKey>;
using TMemoryDC = TOwned<HDC, DeleteDC>;
using TBitmapHandle = TOwned<HBITMAP, DeleteObject>;
using TFontHandle = TOwned<HFONT, DeleteObject>;
using TBrushHandle = TOwned<HBRUSH, DeleteObject>;

// The file functions have a way of their own to say "no handle".
inline HANDLE NullIfInvalid(HANDLE Handle)
{
    return Handle == INVALID_HANDLE_VALUE ? nullptr : Handle;
}

// Keeps a GDI object selected for a scope. Declare it after the object's owner: an object that is
// still selected cannot be deleted.
class TSelection : public TObject {
public:
    TSelection(HDC Context, HGDIOBJ Object) : DC(Context), Replaced(SelectObject(Context, Object))
    {
    }
    ~TSelection() override { SelectObject(DC, Replaced); }

private:
    HDC DC;
    HGDIOBJ Replaced;
};
