// What the commands that hand a found file to the desktop work out first: the folder part of
// a path, and whether opening a file would run it (a program or a script), which the user is
// asked about before anything is opened.
#pragma once

#include <string>
#include <string_view>

namespace mtl {

// Everything up to and including the last "/"; empty when there is none.
std::string folderPart(std::string_view path);

// Whether the desktop's default handler could start the file as a program: a regular file
// with an execute permission, a file that begins with "#!", or a name of a kind that is run
// when opened (a desktop entry, a shell or script file, an installer or Windows program).
// Links are followed, as opening follows them.
bool looksRunnable(const std::string& path);

} // namespace mtl
