#pragma once

#include "platform/runtime/System.h"

#include <string>
#include <string_view>
#include <vector>

// One component of a stored form. The text of a layout reads:
//
//     # A comment
//     [Name: ClassName]
//     Key = Value
//     Key = "The quotes are optional, and keep a blank at either end "
//
// The first component is the form. A key may be repeated to give a list.
struct TLayout {
    struct TProperty {
        std::string Key, Value;
    };

    std::string Name, ClassName;
    std::vector<TProperty> Properties;

    TStringList Texts(std::string_view Key) const;
    std::string Text(std::string_view Key) const; // Empty when missing.
    bool Flag(std::string_view Key, bool Default = false) const;

    // These raise unless the key holds just so many integers.
    std::vector<int> Integers(std::string_view Key, std::size_t Count) const;
    int Integer(std::string_view Key) const { return Integers(Key, 1).front(); }

    int Integer(std::string_view Key, int Default) const
    {
        return Text(Key).empty() ? Default : Integer(Key);
    }
};

// Raises on a line that it does not understand. The result is never empty.
std::vector<TLayout> ParseLayout(std::string_view Text);
