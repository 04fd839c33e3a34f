// Runs the built vindecode as a user would: arguments, bytes on standard input, and what comes
// back on standard output and standard error with the exit status.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace vindecode::test {

struct Launch {
    std::vector<std::string> args;
    std::string input;
    // Standard output is closed after this many bytes have been read, as `head -c` does.
    std::size_t read_limit = static_cast<std::size_t>(-1);
    // Standard output goes to this file instead of a pipe.
    std::string output_file;
};

struct Outcome {
    std::string out;
    std::string err;
    int status = -1;  // exit status; -1 when ended by a signal
    int signal = 0;
};

Outcome Vindecode(const Launch& launch);
inline Outcome Vindecode(std::vector<std::string> args, std::string input = {}) {
    return Vindecode(Launch{std::move(args), std::move(input)});
}

}  // namespace vindecode::test
