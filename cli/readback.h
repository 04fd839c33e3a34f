// Reads a written workbook back, for the writes that the library does not check: it assembles
// each sheet's XML in a temporary file and packs what that file holds, so a write that failed
// there (a full disk) gives an archive whose parts are whole but whose XML breaks off or lacks a
// piece.
#pragma once

#include <cstddef>
#include <string>

namespace vindecode {

// Checks the Zip archive at `path`: its central directory, each member's local header, its
// data inflated against the recorded size and CRC-32, the well-formedness of every XML member
// (tags nested and closed, attributes quoted, references complete, one root), and that the
// parts of a workbook with `sheets` sheets are there. False with what is wrong in `problem`.
bool ReadBackWorkbook(const std::string& path, std::size_t sheets, std::string& problem);

}  // namespace vindecode
