/*
 * Sorts a program's arguments into flags, options with values, and operands, by the lists in its
 * `ProgramSyntax`. `RunProgram` does this inside its `try`, so a bad argument ends in the same
 * one-line report as a failure in the body.
 */
#include "engine/base/command_line.h"

#include <algorithm>

#include "engine/base/strings.h"

namespace gm {

CommandLine::CommandLine(const ProgramSyntax& syntax, const std::vector<std::string>& arguments) {
    for (std::size_t i = 0; i < arguments.size(); i++) {
        const std::string& argument = arguments[i];
        // Without a '=' the name is the whole argument, which is how the code below tells "--name
        // VALUE" from "--name=VALUE".
        const std::string name = argument.substr(0, argument.find('='));
        // A lone "-" and an empty argument count as operands.
        if (argument.size() < 2 || argument[0] != '-') {
            operands_.push_back(argument);
        } else if (std::ranges::count(syntax.flags, argument) > 0) {
            // Indexing creates an empty entry, and its presence is what `Has` looks for.
            values_[argument];
        } else if (std::ranges::count(syntax.options, name) == 0) {
            throw UsageError("unknown option " + argument);
        } else {
            std::string& value = values_[name];
            if (name != argument) {
                value = argument.substr(name.size() + 1);
            } else if (i + 1 < arguments.size() && !arguments[i + 1].starts_with("--")) {
                // Steps past the argument it takes, so that it isn't read again as an operand. One
                // that begins with "--" is left alone, while "-5" is accepted as a value.
                value = arguments[++i];
            }
            if (value.empty()) throw UsageError(name + " needs a value");
        }
    }
}

std::string CommandLine::Value(const std::string& name, const std::string& otherwise) const {
    return Has(name) ? values_.at(name) : otherwise;
}

std::string CommandLine::ServerAddress(const std::string& name) const {
    if (!Has(name)) return {};
    const std::vector<std::string> parts = Split(Value(name), ':');
    // A missing port counts as 1 merely to pass the range check; one that isn't a number becomes 0
    // and fails it.
    const int port = parts.size() == 2 ? ParseInt(parts[1]).value_or(0) : 1;
    if (parts.size() > 2 || parts[0].empty() || port < 1 || port > 65535) {
        throw UsageError(fmt::format("{} takes HOST or HOST:PORT, not '{}'", name, Value(name)));
    }
    return Value(name);
}

int RunProgram(const ProgramSyntax& syntax, int argc, char** argv, int (*body)(const CommandLine&)) {
    // `UsageError` is a `std::exception` too, so its handler must come first or wrong usage would
    // exit with 1.
    try {
        return body(CommandLine(syntax, {argv + 1, argv + argc}));
    } catch (const UsageError& error) {
        fmt::print(stderr, "{0}: {1} (see {0} --help)\n", syntax.name, error.what());
        return 2;
    } catch (const std::exception& error) {
        fmt::print(stderr, "{}: {}\n", syntax.name, error.what());
        return 1;
    }
}

}  // namespace gm
