#pragma once

#include "platform/runtime/System.h"

#include <utility>

const IMAGE_NT_HEADERS& HeadersOf(HMODULE Module);
void* DirectoryOf(HMODULE Module, int Entry);

// The place from which a module takes the address of a system function.
void** ImportSlot(HMODULE Module, const char* Name);

template <class TFunction, class TCall>
class THook;

// For its lifetime, a module's calls of one system function go to Call instead, which gets the real
// function in front of the arguments. The product needs no seam for this.
template <class TResult, class... TArguments, class TCall>
class THook<TResult(TArguments...), TCall> : public TObject {
public:
    THook(void** Import, TCall Replacement) : Slot(Import), Real(*Import), Call(Replacement)
    {
        Active = this;
        *Slot = reinterpret_cast<void*>(Divert);
    }
    ~THook() override
    {
        *Slot = Real;
        Active = nullptr;
    }

private:
    static TResult Divert(TArguments... Arguments)
    {
        return Active->Call(reinterpret_cast<TResult (*)(TArguments...)>(Active->Real),
                            Arguments...);
    }

    static inline THook* Active = nullptr;
    void** Slot;
    void* Real;
    TCall Call;
};

template <class TFunction, class TCall>
THook<TFunction, TCall> Hook(HMODULE Module, const char* Name, TCall Call)
{
    return {ImportSlot(Module, Name), Call};
}

#define HOOK_IN(Module, Function, ...) Hook<decltype(Function)>(Module, #Function, __VA_ARGS__)
#define HOOK(Function, ...) HOOK_IN(OwnModule(), Function, __VA_ARGS__)

// A replacement that fails as a system function does.
template <class TResult = BOOL>
auto FailWith(DWORD Error, TResult Result = FALSE)
{
    return [=](auto...) {
        SetLastError(Error);
        return Result;
    };
}

// A replacement that adds Step to a count, and lets the call through.
inline auto Counting(int& Count, int Step = 1)
{
    return [&Count, Step](auto Real, auto... Arguments) {
        Count += Step;
        return Real(Arguments...);
    };
}

// A replacement that does something before the first call goes through.
inline auto AtFirstCall(auto Action)
{
    return [Action, done = false](auto Real, auto... Arguments) mutable {
        if (!std::exchange(done, true))
            Action();
        return Real(Arguments...);
    };
}
