#pragma once

#include "platform/runtime/Handles.h"

#include <unknwn.h>

#include <atomic>

// The one guard for wherever COM calls in: an exception becomes E_FAIL.
HRESULT Guard(auto Call) noexcept
{
    try {
        return Call();
    } catch (...) {
        return E_FAIL;
    }
}

// A caller written in C can pass null where C++ sees a reference.
inline bool IsNull(const GUID& Id)
{
    const GUID* volatile address = &Id;
    return !address;
}

// How every call that hands out an interface begins: it clears the result, and answers whether
// the pointers that it was given are usable.
bool PrepareQuery(const IID& Id, void** Result);

inline void ReleaseReference(IUnknown* Interface)
{
    Interface->Release();
}

using TReference = TOwned<IUnknown*, ReleaseReference>;

// A reference-counted object, which keeps the library loaded while it lives. It starts with one
// reference, its factory's.
class TComObject : public TObject {
public:
    TComObject();
    ~TComObject() override;

protected:
    // Runs once on the finished object, before its first interface is handed out.
    virtual void InitializeInstance() {}

    // The object's interface of that identifier, other than IUnknown, or null. It is not counted.
    virtual IUnknown* FindInterface(const IID& Id) = 0;

    // Stands behind the IUnknown methods of every interface. In an aggregate, it is the outer
    // object.
    IUnknown* Controller = &Inner;

private:
    friend class TComObjectFactory;

    class TInner final : public IUnknown {
    public:
        explicit TInner(TComObject& Whole) : Object(Whole) {}
        STDMETHODIMP QueryInterface(REFIID Id, void** Result) noexcept override;
        STDMETHODIMP_(ULONG) AddRef() noexcept override { return ++References; }
        STDMETHODIMP_(ULONG) Release() noexcept override;

    private:
        TComObject& Object;
        std::atomic<ULONG> References = 1;
    } Inner{*this};
};

// Adds interfaces to a TComObject class, and gives them their IUnknown methods.
template <class TBase, class... TInterfaces>
class TImplements : public TBase, public TInterfaces... {
public:
    STDMETHODIMP QueryInterface(REFIID Id, void** Result) noexcept override
    {
        return this->Controller->QueryInterface(Id, Result);
    }
    STDMETHODIMP_(ULONG) AddRef() noexcept override { return this->Controller->AddRef(); }
    STDMETHODIMP_(ULONG) Release() noexcept override { return this->Controller->Release(); }
};
