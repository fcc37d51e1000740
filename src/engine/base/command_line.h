#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace gm {

/// The program was started with options that it does not take.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ProgramSyntax {
    std::string name;
    std::vector<std::string> flags;
    /// These take a value, as "--name VALUE" or "--name=VALUE".
    std::vector<std::string> options;
};

/// A program's arguments. Whatever is wrong with them throws `UsageError`.
class CommandLine {
public:
    CommandLine(const ProgramSyntax& syntax, const std::vector<std::string>& arguments);

    bool Has(const std::string& name) const { return values_.contains(name); }
    std::string Value(const std::string& name, const std::string& otherwise = {}) const;
    /// The value, checked to read HOST[:PORT]; empty when the option is absent.
    std::string ServerAddress(const std::string& name) const;
    /// The arguments that are no options.
    const std::vector<std::string>& Operands() const { return operands_; }

private:
    std::map<std::string, std::string> values_;
    std::vector<std::string> operands_;
};

/// Runs `body` and turns what it throws into one line on standard error: exit status 2 for a wrong usage,
/// otherwise 1.
int RunProgram(const ProgramSyntax& syntax, int argc, char** argv, int (*body)(const CommandLine&));

}  // namespace gm
