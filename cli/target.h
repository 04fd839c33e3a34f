// Where the output goes: standard output, or the file named with -o. A file is written under a
// temporary name in its own folder and renamed into place once it is complete, so a failed run
// leaves no half-written file under the name asked for.
#pragma once

#include <string>

namespace vindecode {

class Target {
  public:
    // `path`: the file named with -o; empty (or "-") for standard output.
    explicit Target(std::string path);
    ~Target();  // removes what is not committed
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;

    bool to_standard_output() const { return path_.empty(); }
    // The name to give in messages.
    const std::string& name() const { return name_; }

    // For output written as a stream of bytes: the descriptor to write to, or -1 with the
    // message in `error`.
    int OpenStream(std::string& error);
    // For output that a library writes into a file of its own (it needs to seek): the path of
    // the file to write, or empty with the message in `error`.
    std::string OpenFile(std::string& error);

    // Puts the complete output in place: closes the stream, renames the file into place, or
    // copies it to a descriptor that is no file (standard output, a pipe, a device). False
    // with the message in `error`. A reader that went away counts as success (`closed` is set).
    bool Commit(std::string& error, bool& closed);

  private:
    enum class Kind { Descriptor, Rename };

    bool Prepare(std::string& error);
    bool Copy(std::string& error, bool& closed);
    void Discard();

    std::string path_;  // as asked for; empty: standard output
    std::string name_;
    Kind kind_ = Kind::Descriptor;
    std::string final_;     // Rename: the path to rename to (symbolic links followed)
    unsigned mode_ = 0666;  // Rename: the mode the finished file gets
    std::string temp_;      // the temporary file, while it exists
    int fd_ = -1;           // the descriptor that is written (a stream), or copied to (a file)
    bool own_fd_ = false;
    bool stream_ = false;
};

}  // namespace vindecode
