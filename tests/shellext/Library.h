#pragma once

#include "tests/support/Test.h"

#include <shlobj.h>
#include <wrl/client.h>

using Microsoft::WRL::ComPtr;
using TWidePaths = std::vector<std::wstring>;

// People have this identifier in their registries, so it is spelled out here and not shared.
inline constexpr char ClassText[] = "{8B4741F1-B69E-4569-9814-63D2E5FACED4}";
CLSID ClassId();

// The built library, which lies beside the test program.
std::string LibraryPath();

// Keeps the library loaded, and reaches it through its exports.
class TLibrary {
public:
    explicit TLibrary(const std::string& Path = LibraryPath());

    HMODULE Module() const { return Handle.get(); }
    HRESULT Call(const char* Export) const;
    HRESULT GetClassObject(const CLSID* Class, const IID* Interface, void** Result) const;
    ComPtr<IClassFactory> Factory() const;

    // A handler that has been given the paths, if there are any.
    ComPtr<IContextMenu3> Handler(const TWidePaths& Paths = {}) const;

    // Picks the item of a new handler, on the driver's thread.
    TDialogDriver Open(const TWidePaths& Paths) const;

private:
    TOwned<HMODULE, FreeLibrary> Handle;
};

// A data object that holds the paths as a file-drop list, whether they exist or not.
ComPtr<IDataObject> DropList(const TWidePaths& Paths);

HRESULT Select(IUnknown* Handler, IDataObject* Selection);
HRESULT Invoke(IContextMenu* Handler, const char* Verb = nullptr);

// Asks for the item to be drawn, 100 pixels wide at (10, 5).
HRESULT DrawItem(IContextMenu2* Handler, HDC DC, UINT State, int Height = 18);

// For a host's thread, where doctest's own checks may not run.
void Expect(bool Condition, const char* What);
