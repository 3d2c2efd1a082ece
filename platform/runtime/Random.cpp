#include "platform/runtime/Random.h"

#include "platform/runtime/System.h"

#include <ntsecapi.h>

namespace {

std::uint64_t Entropy()
{
    std::uint64_t bits = 0;
    if (!RtlGenRandom(&bits, sizeof bits))
        throw Exception("The system gives no random numbers");
    return bits;
}

} // namespace

TRandom::TRandom() : Generator(Entropy()) {}
