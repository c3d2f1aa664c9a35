#pragma once

#include <QString>
#include <functional>

// Permission tests mean nothing to root, who may write anywhere. When the tests run as root,
// runUnprivileged runs the step in a child process that has given up root (user "nobody");
// otherwise it runs it here. Returns the step's result (0..125), or -1 when no unprivileged
// user could be taken on (the caller skips).
namespace Unprivileged {
int run(const std::function<int()> &step);
// Lets "nobody" walk into and read a test folder made by root (temporary folders are 0700).
void openUp(const QString &dir);
} // namespace Unprivileged
