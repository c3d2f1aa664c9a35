#pragma once

// Opening a file to read it, when only a regular file will do. Plain POSIX, no Qt: the starter
// (app/launcher), which links no Qt, reads the splash's kept picture through it too.
//
// A name that is a FIFO, a device or a socket would block an ordinary open (a FIFO waits for a
// writer for ever) or feed endless bytes; a symbolic link may lead out of the program's
// folders. So the file is opened without blocking and without following a link at its last
// component, and what was opened is looked at before a byte is read.

#include <sys/stat.h>

namespace RegularFile {

enum class Outcome {
    Opened,
    Missing,  // no such file (or a folder on the way is missing)
    Link,     // the name is a symbolic link: never followed
    Folder,   // the name is a folder
    NotAFile, // a FIFO, a device, a socket: nothing a reader can take
    Failed,   // any other failure; error holds the system's reason
};

struct Opened
{
    int fd = -1; // the descriptor (close-on-exec, blocking reads) when outcome is Opened
    Outcome outcome = Outcome::Failed;
    int error = 0;  // errno of the failure
    struct stat st; // what was opened (size, times), when outcome is Opened
};

// Opens path for reading. The caller closes fd.
Opened open(const char *path);
// The same for one of the program's own files (a picture, a sound, the character art): a link
// at the name is followed, as an installer may make them, but what it leads to must still be a
// regular file. Never Outcome::Link.
Opened openFollowingLinks(const char *path);

} // namespace RegularFile
