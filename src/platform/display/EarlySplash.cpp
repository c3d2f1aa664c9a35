#include "EarlySplash.h"

#include "platform/files/RegularFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace EarlySplash {

namespace {

// Size and modification time of a file, or "none".
std::string fileStamp(const std::string &path)
{
    struct stat st
    {
    };
    if (path.empty() || ::stat(path.c_str(), &st) != 0)
        return "none";
    char buf[96];
    std::snprintf(buf, sizeof buf, "%lld:%lld.%09ld", static_cast<long long>(st.st_size),
                  static_cast<long long>(st.st_mtim.tv_sec), st.st_mtim.tv_nsec);
    return buf;
}

// The folder's file of that name in any letter case (the first one listed when there are
// several), as the game finds its program-folder files.
std::string findInFolder(const std::string &folder, const char *name)
{
    const std::string exact = folder + '/' + name;
    if (::access(exact.c_str(), F_OK) == 0)
        return exact;
    std::string found;
    if (DIR *dir = ::opendir(folder.c_str())) {
        while (const dirent *entry = ::readdir(dir)) {
            if (::strcasecmp(entry->d_name, name) == 0) {
                found = folder + '/' + entry->d_name;
                break;
            }
        }
        ::closedir(dir);
    }
    return found;
}

// What a setting of the environment holds, with anything but printable ASCII made '?', so
// the key stays one line.
std::string setting(const char *name)
{
    const char *value = std::getenv(name);
    std::string out = name;
    out += '=';
    if (!value)
        return out + "(unset)";
    for (const char *c = value; *c; ++c)
        out += (*c >= 0x20 && *c < 0x7f) ? *c : '?';
    return out;
}

bool readAll(int fd, char *to, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::read(fd, to, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        to += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Reads one line of at most `limit` characters (without its newline).
bool readLine(int fd, std::string &line, std::size_t limit)
{
    line.clear();
    char c = 0;
    while (line.size() <= limit) {
        if (!readAll(fd, &c, 1))
            return false;
        if (c == '\n')
            return true;
        line += c;
    }
    return false;
}

} // namespace

std::string cachePath()
{
    const char *cache = std::getenv("XDG_CACHE_HOME");
    if (cache && cache[0] == '/')
        return std::string(cache) + "/quorbel/splash";
    const char *home = std::getenv("HOME");
    if (home && home[0] == '/')
        return std::string(home) + "/.cache/quorbel/splash";
    return {};
}

std::string key(const std::string &programFolder)
{
    std::string k = "game=" + fileStamp(programFolder + '/' + kGameName);
    k += " details=" + fileStamp(findInFolder(programFolder, "Details.txt"));
    k += " logo=" + fileStamp(findInFolder(programFolder, "cdlogo.bmp"));
    for (const char *name :
         {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_ENABLE_HIGHDPI_SCALING",
          "QT_SCALE_FACTOR_ROUNDING_POLICY", "QT_FONT_DPI", "QT_USE_PHYSICAL_DPI"})
        k += ' ' + setting(name);
    return k;
}

bool read(const std::string &path, Picture &picture)
{
    // Only a regular file: a FIFO under the name would block the open (the game's splash and
    // the starter's picture would wait for ever), and a link is never followed.
    const RegularFile::Opened file = RegularFile::open(path.c_str());
    if (file.outcome != RegularFile::Outcome::Opened)
        return false;
    const int fd = file.fd;
    std::string line;
    bool ok = readLine(fd, line, 64) && line == kMagic && readLine(fd, picture.key, 4096) &&
              readLine(fd, line, 128);
    if (ok) {
        char rest = 0;
        ok = std::sscanf(line.c_str(), "%d %d %d %d %d %d%c", &picture.screenWidth,
                         &picture.screenHeight, &picture.x, &picture.y, &picture.width,
                         &picture.height, &rest) == 6 &&
             picture.width > 0 && picture.height > 0 && picture.width <= kMaxSide &&
             picture.height <= kMaxSide && picture.screenWidth > 0 && picture.screenHeight > 0;
    }
    if (ok) {
        // The file must hold exactly the pixels its header promises: a damaged header never
        // makes the reader allocate, or wait for, more than the file has.
        const off_t headerEnd = ::lseek(fd, 0, SEEK_CUR);
        const off_t pixelBytes = off_t(picture.width) * picture.height * 4;
        ok = headerEnd > 0 && file.st.st_size - headerEnd == pixelBytes;
    }
    if (ok) {
        picture.pixels.resize(static_cast<std::size_t>(picture.width) * picture.height * 4);
        char extra = 0;
        ok = readAll(fd, picture.pixels.data(), picture.pixels.size()) &&
             ::read(fd, &extra, 1) == 0; // nothing after the pixels
    }
    ::close(fd);
    if (!ok)
        picture.pixels.clear();
    return ok;
}

} // namespace EarlySplash
