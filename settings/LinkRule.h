#pragma once
// Whether a file of ours may be written through a symbolic link. Another
// user who can plant a link where we write (a shared or sticky directory
// such as /tmp) could send our write, or root's, to any file we may write;
// the kernel's protected_symlinks rule refuses such links in sticky
// directories, and we refuse them everywhere. A link the user made in a
// directory of their own (a dotfile manager's) is followed.

#include <string>

// Empty when path is no symbolic link, or one this process's user made
// outside a sticky directory of someone else's; else the reason for
// refusing it, in words.
std::string LinkRefusal(const std::string& path);

// LinkRefusal for each link on the way from path to the file it leads to.
std::string LinkChainRefusal(const std::string& path);
