/*
 * Runs a test step with root given up in a forked child, and widens folder permissions so that
 * user can reach them.
 */
#include "Unprivileged.h"

#include <QFile>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Unprivileged {

int run(const std::function<int()> &step)
{
    if (::geteuid() != 0)
        return step();
    const pid_t pid = ::fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        // Supplementary groups are cleared while still root, and the gid is set before the uid
        // because after setuid the process can no longer change its gid. Any failure exits with
        // 126.
        if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(126);
        // 125 is the result if step never returns a value, and 124 if it throws.
        int result = 125;
        try {
            result = step();
        } catch (...) {
            result = 124;
        }
        ::_exit(result);
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    const int code = WEXITSTATUS(status);
    // 126 means root could not be given up, which is reported as -1.
    return code == 126 ? -1 : code;
}

void openUp(const QString &dir)
{
    QFile::setPermissions(dir, QFile::permissions(dir) | QFileDevice::ExeOther |
                                   QFileDevice::ReadOther | QFileDevice::ExeGroup |
                                   QFileDevice::ReadGroup);
}

} // namespace Unprivileged
