// Runs the built vindecode as a user would (or another program, such as a reader of its output):
// arguments, bytes on standard input, and what comes back on standard output and standard error
// with the exit status.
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
    // The program to run, by its full path; empty: the built vindecode.
    std::string program;
    // Descriptors (0, 1, 2) that the program starts with closed, as after `<&-`.
    std::vector<int> closed;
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
inline Outcome Run(std::string program, std::vector<std::string> args, std::string input = {}) {
    Launch launch{std::move(args), std::move(input)};
    launch.program = std::move(program);
    return Vindecode(launch);
}

}  // namespace vindecode::test
