#include "platform/com/ComObject.h"

#include "platform/com/ComServer.h"

bool PrepareQuery(const IID& Id, void** Result)
{
    if (Result)
        *Result = nullptr;
    return Result && !IsNull(Id);
}

TComObject::TComObject()
{
    ComServer.CountUse(+1);
}

TComObject::~TComObject()
{
    ComServer.CountUse(-1);
}

HRESULT TComObject::TInner::QueryInterface(REFIID Id, void** Result) noexcept
{
    if (!PrepareQuery(Id, Result))
        return E_POINTER;
    IUnknown* found = Id == IID_IUnknown ? this : Object.FindInterface(Id);
    if (!found)
        return E_NOINTERFACE;
    found->AddRef();
    *Result = found;
    return S_OK;
}

ULONG TComObject::TInner::Release() noexcept
{
    const ULONG left = --References;
    if (left == 0)
        delete &Object;
    return left;
}
