#pragma once

#include "tests/support/DialogDriver.h"
#include "tests/support/Hook.h"
#include "tests/support/Sandbox.h"

#include <doctest/doctest.h>

#include <ostream>

// So that a failed check shows what a list held.
template <class T>
struct doctest::StringMaker<std::vector<T>> {
    static String convert(const std::vector<T>& List)
    {
        String text = "{";
        for (const T& item : List)
            text += " " + toString(item) + ";";
        return text + " }";
    }
};
