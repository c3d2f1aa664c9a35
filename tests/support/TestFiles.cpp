#include "TestFiles.h"

#include <QFile>
#include <QTest>

namespace TestFiles {

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return "<missing>";
    return f.readAll();
}

void putBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

int errorNumberOf(const std::function<void()> &fn)
{
    try {
        fn();
    } catch (const RuntimeError &e) {
        return e.number();
    }
    return 0;
}

} // namespace TestFiles
