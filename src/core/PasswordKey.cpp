#include "PasswordKey.h"

#include <QMessageAuthenticationCode>

QByteArray PasswordKey(const QByteArray &password, const QByteArray &salt, int iterations,
                       int keyBytes)
{
    QByteArray key;
    if (iterations < 1 || keyBytes < 1)
        return key;
    key.reserve(keyBytes);
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password);
    for (quint32 block = 1; key.size() < keyBytes; ++block) {
        // U1 = HMAC(password, salt || block number, big-endian); each next U is the HMAC of
        // the one before, and the block is all of them XOR-ed together.
        const char counter[4] = {char(block >> 24), char(block >> 16), char(block >> 8),
                                 char(block)};
        mac.reset();
        mac.addData(salt);
        mac.addData(counter, 4);
        QByteArray u = mac.result();
        QByteArray sum = u;
        for (int i = 1; i < iterations; ++i) {
            mac.reset();
            mac.addData(u);
            u = mac.result();
            for (qsizetype j = 0; j < sum.size(); ++j)
                sum[j] = char(sum[j] ^ u[j]);
        }
        key.append(sum.left(keyBytes - key.size()));
    }
    return key;
}
