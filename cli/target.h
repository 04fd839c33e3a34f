// Where the output goes: standard output, or the file named with -o.
//
// A plain file named by a path is written under a temporary name in its own folder and renamed
// into place once it is complete, so a failed run leaves no half-written file under the name
// asked for; the replaced file's owner, group and mode are kept where the user may set them. A
// symbolic link is followed to the file it names (a dangling one: that file is created). A file
// with more than one name (hard links) is written in place once the output is complete, so that
// every name sees the new text. A path that names a descriptor that is already open (/dev/stdout,
// /dev/fd/N, /proc/self/fd/N), anything reached through /proc, and anything that is no plain
// file (a device, a pipe) is written through as it is, as the shell's `>` writes to it; a
// descriptor of the program's own is written to itself, so that its place in the file (or its
// appending) goes on.
#pragma once

#include <string>

namespace vindecode {

// Makes sure descriptors 0, 1 and 2 are open, so that no file the program opens lands on one of
// them: a closed one gets /dev/null (standard output read-only, so that writing to it fails).
// Returns which were closed: bit 0 standard input, bit 1 standard output, bit 2 standard error;
// -1 when one could not be opened.
int OpenStandardDescriptors();

// The temporary file of the run is removed when a signal ends the program: installs that for
// every signal whose default action ends the program, where its disposition is the default
// (one that is ignored stays ignored). SIGPIPE and SIGXFSZ are not among them: the program
// ignores them, and a write then fails and takes the error path.
void RemoveTempOnSignals();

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

    // Whether what is written goes to a terminal (a descriptor written through).
    bool terminal() const;

    // Puts the complete output in place: closes the stream, renames the file into place, copies
    // it into a file with several names, or copies it to a descriptor that is no file to seek
    // in (standard output, a pipe, a device). False with the message in `error`. A reader that
    // went away counts as success (`closed` is set).
    bool Commit(std::string& error, bool& closed);

  private:
    // Descriptor: written to `fd_` as it is. Rename: a temporary file renamed to `final_`.
    // InPlace: a temporary file copied into `final_` (a file with several names).
    enum class Kind { Descriptor, Rename, InPlace };

    bool Prepare(std::string& error);
    bool OpenThrough(const std::string& path, std::string& error);
    bool Copy(std::string& error, bool& closed);
    bool CopyInPlace(std::string& error);
    bool Finalize(int fd, std::string& error);
    void Discard();

    std::string path_;  // as asked for; empty: standard output
    std::string name_;
    Kind kind_ = Kind::Descriptor;
    std::string final_;     // Rename, InPlace: the file to write (symbolic links followed)
    unsigned mode_ = 0666;  // Rename: the mode the finished file gets
    long long uid_ = -1;    // Rename: the owner and group to keep, -1 for the user's own
    long long gid_ = -1;
    std::string temp_;  // the temporary file, while it exists
    int fd_ = -1;       // the descriptor that is written (a stream), or copied to (a file)
    bool own_fd_ = false;
    bool stream_ = false;
};

}  // namespace vindecode
