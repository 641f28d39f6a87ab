// Where a disc's cover file is kept: copies into the cover directory, named
// after the disc.
//
// Errors: a copy answers the system error number (0 when done); nothing
// here throws.
#pragma once

#include <string>

namespace quill {

// The cover file's name in the cover directory: the disc id, with the
// extension of the source's file name when it has a plain one. Only the last
// part of the source (an address or a path) counts, so no source can place
// the file outside the directory.
std::string CoverTargetPath(const std::string &directory, long dvdid, const std::string &source);
// 0 or the system error number of the copy.
int CopyCoverFile(const std::string &from, const std::string &to, bool overwrite);

} // namespace quill
