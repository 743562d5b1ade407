#include "batch/CommandTokens.h"

#include <string_view>
#include <utility>

namespace {

struct KnownOption {
    Option option;
    const char *name;
    char letter; // 0 when there is no short form
    bool takesValue;
};
constexpr KnownOption kOptions[] = {
    {Option::Help, "help", 'h', false},
    {Option::Version, "version", 'v', false},
    {Option::PrintPdf, "print-pdf", 0, true},
    {Option::ExportPng, "export-png", 0, true},
    {Option::Scale, "scale", 0, true},
    {Option::Date, "date", 0, true},
    {Option::Jobs, "jobs", 'j', true},
    {Option::Thumbnail, "thumbnail", 0, false},
    {Option::Size, "size", 's', true},
    {Option::Lang, "lang", 0, true},
    {Option::ExportView, "export-view", 0, true},
    {Option::View, "view", 0, true},
    {Option::Vision, "vision", 0, true},
    {Option::WithPicture, "with-picture", 0, false},
};

// The options that QGuiApplication and QApplication read from the arguments, with one dash or two and
// the value in the next argument, as Qt takes them; not in the help, and never abbreviated.
struct QtOption {
    const char *name;
    bool takesValue;
};
constexpr QtOption kQtOptions[] = {
    {"platform", true},     {"platformpluginpath", true}, {"platformtheme", true},
    {"plugin", true},       {"qwindowgeometry", true},    {"qwindowicon", true},
    {"qwindowtitle", true}, {"qmljsdebugger", true},      {"session", true},
    {"display", true},      {"geometry", true},           {"style", true},
    {"stylesheet", true},   {"reverse", false},           {"widgetcount", false},
};

const QtOption *FindQtOption(std::string_view name)
{
    for (const QtOption &qt : kQtOptions)
        if (name == qt.name)
            return &qt;
    return nullptr;
}

} // namespace

CommandTokens TokenizeArguments(const std::vector<std::string> &arguments)
{
    CommandTokens parsed;
    using Kind = TokenError::Kind;
    const auto fail = [&parsed](Kind kind, std::string text) { parsed.error = {kind, std::move(text), {}}; };
    bool operandsOnly = false;
    for (std::size_t i = 1; i < arguments.size() && !parsed.error; ++i) {
        const std::string &argument = arguments[i];
        if (operandsOnly || argument.size() < 2 || argument[0] != '-') {
            parsed.operands.push_back(argument);
            continue;
        }
        if (argument == "--") {
            operandsOnly = true;
            continue;
        }
        const bool twoDashes = argument[1] == '-';
        const std::string_view body = std::string_view(argument).substr(twoDashes ? 2 : 1);
        if (const QtOption *qt = FindQtOption(body)) {
            if (std::string_view(qt->name) == "platform")
                parsed.platform = true;
            if (qt->takesValue && ++i >= arguments.size())
                fail(Kind::QtValueMissing, argument);
            continue;
        }
        if (twoDashes) {
            const std::size_t equals = body.find('=');
            const std::string_view name = body.substr(0, equals);
            const KnownOption *found = nullptr;
            std::vector<std::string> candidates;
            for (const KnownOption &known : kOptions) {
                if (name == known.name) {
                    found = &known;
                    candidates.clear();
                    break;
                }
                if (std::string_view(known.name).starts_with(name)) {
                    found = &known;
                    candidates.push_back(known.name);
                }
            }
            if (!found) {
                fail(Kind::Unrecognised, argument);
                continue;
            }
            if (candidates.size() > 1) {
                fail(Kind::Ambiguous, argument.substr(0, 2 + name.size()));
                parsed.error.candidates = std::move(candidates);
                continue;
            }
            const std::string full = std::string("--") + found->name;
            if (equals != std::string_view::npos) {
                if (!found->takesValue)
                    fail(Kind::ValueNotAllowed, full);
                else
                    parsed.options[found->option] = std::string(body.substr(equals + 1));
            } else if (!found->takesValue) {
                parsed.options[found->option] = {};
            } else if (i + 1 < arguments.size()) {
                parsed.options[found->option] = arguments[++i];
            } else {
                fail(Kind::ValueMissing, full);
            }
            continue;
        }
        // Short options, several in one argument; one that takes a value takes the rest of it.
        for (std::size_t at = 0; at < body.size() && !parsed.error; ++at) {
            const KnownOption *found = nullptr;
            for (const KnownOption &known : kOptions)
                if (known.letter != 0 && known.letter == body[at])
                    found = &known;
            const std::string letter(1, body[at]);
            if (!found) {
                fail(Kind::UnknownLetter, letter);
            } else if (!found->takesValue) {
                parsed.options[found->option] = {};
            } else if (at + 1 < body.size()) {
                parsed.options[found->option] = std::string(body.substr(at + 1));
                break;
            } else if (i + 1 < arguments.size()) {
                parsed.options[found->option] = arguments[++i];
            } else {
                fail(Kind::LetterValueMissing, letter);
            }
        }
    }
    return parsed;
}
