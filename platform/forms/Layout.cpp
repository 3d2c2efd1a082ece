#include "platform/forms/Layout.h"

#include "platform/runtime/Text.h"

namespace {

std::string_view Trim(std::string_view Text)
{
    const std::size_t first = Text.find_first_not_of(" \r");
    if (first == std::string_view::npos)
        return {};
    return Text.substr(first, Text.find_last_not_of(" \r") - first + 1);
}

// Takes what stands before the separator off the text, and the separator too.
std::string_view Take(std::string_view& Text, char Separator)
{
    const std::string_view taken = Text.substr(0, Text.find(Separator));
    Text.remove_prefix(std::min(taken.size() + 1, Text.size()));
    return Trim(taken);
}

// Takes the two marks off a text that stands between them.
bool Unwrap(std::string_view& Text, char Open, char Close)
{
    const bool wrapped = Text.size() >= 2 && Text.front() == Open && Text.back() == Close;
    if (wrapped)
        Text = Text.substr(1, Text.size() - 2);
    return wrapped;
}

} // namespace

TStringList TLayout::Texts(std::string_view Key) const
{
    TStringList texts;
    for (const TProperty& property : Properties) {
        if (property.Key == Key)
            texts.push_back(property.Value);
    }
    return texts;
}

std::string TLayout::Text(std::string_view Key) const
{
    const TStringList texts = Texts(Key);
    return texts.empty() ? "" : texts.front();
}

bool TLayout::Flag(std::string_view Key, bool Default) const
{
    const std::string text = Text(Key);
    return text.empty() ? Default : text == "True";
}

std::vector<int> TLayout::Integers(std::string_view Key, std::size_t Count) const
{
    const std::string text = Text(Key);
    std::string_view rest = text;
    std::vector<int> numbers;
    while (numbers.size() < Count) {
        const auto number = ParseInteger(Take(rest, ','));
        if (!number)
            break;
        numbers.push_back(*number);
    }
    if (numbers.size() < Count || !rest.empty())
        throw Exception("Invalid value for " + Name + '.' + std::string(Key));
    return numbers;
}

std::vector<TLayout> ParseLayout(std::string_view Text)
{
    std::vector<TLayout> components;
    while (!Text.empty()) {
        std::string_view line = Take(Text, '\n');
        if (line.empty() || line.starts_with('#'))
            continue;
        if (Unwrap(line, '[', ']')) {
            const std::string name(Take(line, ':'));
            components.push_back({name, std::string(Trim(line)), {}});
        } else if (!components.empty() && line.find('=') != std::string_view::npos) {
            const std::string key(Take(line, '='));
            line = Trim(line);
            Unwrap(line, '"', '"');
            components.back().Properties.push_back({key, std::string(line)});
        } else {
            throw Exception("Invalid line in the layout: " + std::string(line));
        }
    }
    if (components.empty())
        throw Exception("The layout holds no form");
    return components;
}
