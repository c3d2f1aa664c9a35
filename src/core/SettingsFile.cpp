#include "SettingsFile.h"

#include "core/NetworkFolder.h"
#include "core/PasswordKey.h"
#include "platform/files/FileErrors.h"
#include "platform/files/PathResolver.h"
#include "platform/files/RegularFile.h"
#include "platform/files/TextFile.h"
#include "platform/registry/Registry.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RuntimeError.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <unistd.h>

namespace {

const QString kHashPrefix = QStringLiteral("pbkdf2-sha256$");
constexpr int kIterations = kPasswordIterations;
constexpr int kMaxIterations = kMaxPasswordIterations;
constexpr int kSaltBytes = 16;
constexpr int kKeyBytes = 32;

QString setPath(const QString &programFolder)
{
    return PathResolver::resolve(programFolder + QStringLiteral("/Set"));
}

// A failure of the settings file, in words that name the file and say what is wrong with it;
// the number stays the run time's.
[[noreturn]] void setFileError(int number, const QString &path, const QString &what)
{
    throw RuntimeError(number, FileErrors::description(number) +
                                   QStringLiteral(": the settings file \"") +
                                   QDir::toNativeSeparators(path) + QStringLiteral("\" ") + what);
}

// Reads Set a line at a time, as the menu's reading does: each read either gives a line
// or throws the run-time error the read would raise.
class SetReader
{
public:
    explicit SetReader(const QString &path)
        : m_file(path)
        , m_shownPath(path)
    {
    }

    void open()
    {
        // Read as every data file is read: only a regular file, a link never followed (it is
        // a missing file), a FIFO or a device never waited on.
        const RegularFile::Opened o = RegularFile::open(QFile::encodeName(m_file.fileName()));
        switch (o.outcome) {
        case RegularFile::Outcome::Opened:
            if (m_file.open(o.fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
                break;
            ::close(o.fd);
            setFileError(FileErrors::PathFileAccess, m_shownPath,
                         QStringLiteral("cannot be opened for reading."));
        case RegularFile::Outcome::Missing:
            setFileError(FileErrors::FileNotFound, m_shownPath,
                         QStringLiteral("is missing from the program folder."));
        case RegularFile::Outcome::Link:
            // Read as a missing file all the same, but said as it is: the file is there, and
            // the one to put right is the link.
            setFileError(FileErrors::FileNotFound, m_shownPath,
                         QStringLiteral("is a symbolic link, which this program does not "
                                        "follow. Please put the file itself in its place."));
        case RegularFile::Outcome::Folder:
            setFileError(FileErrors::PathFileAccess, m_shownPath,
                         QStringLiteral("is a folder, not a file."));
        case RegularFile::Outcome::NotAFile:
            setFileError(FileErrors::PathFileAccess, m_shownPath, QStringLiteral("is not a file."));
        case RegularFile::Outcome::Failed:
            try {
                FileErrors::raiseFor(m_file, m_shownPath, o.error);
            } catch (const RuntimeError &e) {
                setFileError(e.number(), m_shownPath,
                             QStringLiteral("cannot be opened for reading."));
            }
        }
        m_open = true;
    }

    bool atEnd() const { return !m_open || m_damaged || m_file.atEnd(); }

    QString readLine(int number)
    {
        if (!m_open)
            RuntimeError::raise(RuntimeError::ObjectNotSet);
        if (m_damaged)
            return {}; // already reported; the rest of a damaged file counts as empty
        if (m_file.atEnd())
            setFileError(RuntimeError::InputPastEnd, m_shownPath,
                         QStringLiteral("ends before line %1; it should hold three lines: "
                                        "\"Intro\" or \"No Intro\", the password, and "
                                        "\"local\" or the data folder.")
                             .arg(number));
        QByteArray line = m_file.readLine(kMaxSetLineBytes + 1);
        if (m_file.error() != QFileDevice::NoError) {
            m_damaged = true;
            setFileError(FileErrors::DeviceIO, m_shownPath,
                         QStringLiteral("could not be read at line %1.").arg(number));
        }
        if (line.endsWith('\n')) {
            line.chop(1);
        } else if (!m_file.atEnd()) {
            // Longer than any setting can be: the file is damaged. Nothing after it is read.
            m_damaged = true;
            setFileError(
                FileErrors::PathFileAccess, m_shownPath,
                QStringLiteral("is damaged: line %1 is too long to be a setting.").arg(number));
        }
        if (line.endsWith('\r'))
            line.chop(1);
        return TextFile::decode(line);
    }

private:
    QFile m_file;
    QString m_shownPath;
    bool m_open = false;
    bool m_damaged = false;
};

// Compares without stopping at the first difference, so the time taken does not tell how
// much of a guess was right.
bool constantTimeEquals(const QByteArray &a, const QByteArray &b)
{
    const qsizetype n = std::max(a.size(), b.size());
    unsigned diff = unsigned(a.size() ^ b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
        const unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
        diff |= unsigned(x ^ y);
    }
    return diff == 0;
}

struct ParsedHash
{
    int iterations = 0;
    QByteArray salt;
    QByteArray key;
};

bool parseHash(const QString &stored, ParsedHash *out)
{
    if (!stored.startsWith(kHashPrefix))
        return false;
    const QStringList parts = stored.mid(kHashPrefix.size()).split(u'$');
    if (parts.size() != 3)
        return false;
    bool ok = false;
    const int iterations = parts[0].toInt(&ok);
    if (!ok || iterations < 1 || iterations > kMaxIterations)
        return false;
    const auto salt = QByteArray::fromBase64Encoding(parts[1].toLatin1(),
                                                     QByteArray::AbortOnBase64DecodingErrors);
    const auto key = QByteArray::fromBase64Encoding(parts[2].toLatin1(),
                                                    QByteArray::AbortOnBase64DecodingErrors);
    if (!salt || !key || salt.decoded.isEmpty() || key.decoded.size() < 16 ||
        key.decoded.size() > 64)
        return false;
    *out = {iterations, salt.decoded, key.decoded};
    return true;
}

QByteArray deriveKey(const QString &plain, const QByteArray &salt, int iterations, int keyBytes)
{
    return PasswordKey(plain.toUtf8(), salt, iterations, keyBytes);
}

} // namespace

QString NetworkPathWarningText()
{
    return QStringLiteral(
        "Warning: The network path is not available. There may be a problem with your network. "
        "Please either fix the network problem or click on the Settings button and set a new "
        "network path.");
}

SetContents ReadSetFile(const QString &programFolder, bool *programEnding)
{
    SetContents c;
    c.dataPath = programFolder;
    if (programEnding)
        *programEnding = false;
    // Each failing step shows the standard error box. Yes ends the program; No goes on with
    // the next step, the failed read counting as an empty line.
    auto failed = [&](const RuntimeError &e) {
        if (Dialogs::StandardError(e.number(), e.description())) {
            if (programEnding)
                *programEnding = true;
            return true;
        }
        return false;
    };

    SetReader reader(setPath(programFolder));
    try {
        reader.open();
    } catch (const RuntimeError &e) {
        // Without the file there is nothing to read line by line: one box, then the outcomes
        // of a file with no lines (introductions off, no password, the program folder).
        failed(e);
        return c;
    }

    try {
        c.playIntro = reader.readLine(1) == QStringLiteral("Intro");
    } catch (const RuntimeError &e) {
        if (failed(e))
            return c;
    }

    try {
        c.editPassword = reader.readLine(2);
    } catch (const RuntimeError &e) {
        if (failed(e))
            return c;
    }

    if (reader.atEnd())
        return c; // no line 3: the program folder

    QString line3;
    try {
        line3 = reader.readLine(3);
    } catch (const RuntimeError &e) {
        failed(e);
        return c; // an unreadable line 3 leaves the program folder
    }
    if (line3 == QStringLiteral("local"))
        return c;
    c.dataPath = line3;
    // A share path means the folder where that share is mounted here, found as the settings
    // screen finds it; a share that is not mounted stays as written, and is warned about.
    if (NetworkFolder::isUncPath(line3)) {
        const QString mounted = NetworkFolder::localFolder(line3);
        if (!mounted.isEmpty())
            c.dataPath = mounted;
    }
    if (!PathResolver::isDir(c.dataPath))
        Dialogs::instance().MsgBox(NetworkPathWarningText(), vbOKOnly);
    return c;
}

QString RegistryStoreWarning()
{
    const QString store = Registry::storePath();
    if (!PathResolver::isLink(store))
        return {};
    return QStringLiteral("The file \"%1\" is a symbolic link, which this program does not "
                          "follow, so it cannot keep its note of the introductions already given. "
                          "Please put the file itself in its place.")
        .arg(QDir::toNativeSeparators(store));
}

QString StoredPasswordFor(const QString &passwordBox, const QString &currentStored)
{
    if (passwordBox == kUnchangedPassword) {
        // A key (a damaged one too: its text is no password) stays as it is.
        if (currentStored.isEmpty() || LooksLikePasswordHash(currentStored))
            return currentStored;
        return HashPassword(currentStored); // a plain password from an older file
    }
    return HashPassword(passwordBox);
}

QStringList SetFileLines(bool playIntro, const QString &storedPassword, bool network,
                         const QString &netPath)
{
    return {playIntro ? QStringLiteral("Intro") : QStringLiteral("No Intro"), storedPassword,
            network ? netPath : QStringLiteral("local")};
}

void WriteSetFile(const QString &programFolder, const QStringList &lines)
{
    const QString path = setPath(programFolder);
    const QFileInfo info(path);
    // The installer puts Set in place; a missing one means a broken installation, which a
    // save must not paper over by making a new file.
    if (!info.exists())
        FileErrors::raise(FileErrors::FileNotFound, path);
    if (!info.isFile())
        FileErrors::raise(FileErrors::PathFileAccess, path);
    // A line break inside a setting would shift the lines after it and change their meaning.
    for (const QString &line : lines) {
        if (line.contains(u'\r') || line.contains(u'\n'))
            throw RuntimeError(RuntimeError::InvalidProcedureCall,
                               QStringLiteral("A setting cannot contain a line break."));
    }
    TextFile::writeLines(path, lines);
}

QString SetFileSaveProblem(const QString &programFolder, const QStringList &lines)
{
    const QFileInfo info(setPath(programFolder));
    if (!info.exists())
        return QStringLiteral("The settings could not be saved because the settings file "
                              "\"Set\" is missing from the program folder. Please reinstall "
                              "the program. Your settings have not been changed.");
    if (!info.isFile())
        return QStringLiteral("The settings could not be saved because \"%1\" is a folder, "
                              "not the settings file. Your settings have not been changed.")
            .arg(QDir::toNativeSeparators(info.filePath()));
    // Set is replaced whole (a new file renamed over it), so both it and its folder must be
    // writable; saying which is read-only tells the user what to change.
    if (!info.isWritable())
        return QStringLiteral("The settings could not be saved because the settings file \"%1\" "
                              "is read-only. Your settings have not been changed.")
            .arg(QDir::toNativeSeparators(info.absoluteFilePath()));
    if (!QFileInfo(info.absolutePath()).isWritable())
        return QStringLiteral("The settings could not be saved because the program folder "
                              "\"%1\" is read-only, so the settings file \"Set\" in it cannot "
                              "be replaced. Your settings have not been changed.")
            .arg(QDir::toNativeSeparators(info.absolutePath()));
    for (const QString &line : lines) {
        if (line.contains(u'\r') || line.contains(u'\n'))
            return QStringLiteral("The settings could not be saved: a setting cannot contain a "
                                  "line break. Your settings have not been changed.");
        QString bad;
        if (!TextFile::canEncode(line, &bad))
            return QStringLiteral("The settings could not be saved: the settings file cannot "
                                  "hold the character \"%1\" in \"%2\". Please choose a "
                                  "folder whose name does not use it. Your settings have not "
                                  "been changed.")
                .arg(bad, line);
    }
    return {};
}

std::optional<SetContents> SaveSetFile(const QString &programFolder, bool playIntro,
                                       const QString &passwordBox,
                                       const QString &currentStoredPassword, bool network,
                                       const QString &netPath)
{
    try {
        const QString problem =
            SetFileSaveProblem(programFolder, SetFileLines(playIntro, QString(), network, netPath));
        if (!problem.isEmpty()) {
            Dialogs::instance().MsgBox(problem, vbOKOnly | vbExclamation);
            return std::nullopt;
        }
        const QString stored = StoredPasswordFor(passwordBox, currentStoredPassword);
        WriteSetFile(programFolder, SetFileLines(playIntro, stored, network, netPath));
        return SetContents{playIntro, stored, network ? netPath : programFolder};
    } catch (const RuntimeError &e) {
        QString text;
        if (e.number() == FileErrors::FileNotFound) {
            text = QStringLiteral("The settings could not be saved because the settings file "
                                  "\"Set\" is missing from the program folder. Please reinstall "
                                  "the program. Your settings have not been changed.");
        } else {
            text = QStringLiteral("The settings could not be saved. ") + e.description() +
                   QStringLiteral(" Your settings have not been changed.");
        }
        Dialogs::instance().MsgBox(text, vbOKOnly | vbExclamation);
        return std::nullopt;
    }
}

QString HashPassword(const QString &plain)
{
    if (plain.isEmpty())
        return {};
    QByteArray salt(kSaltBytes, '\0');
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()),
                                          kSaltBytes / int(sizeof(quint32)));
    const QByteArray key = deriveKey(plain, salt, kIterations, kKeyBytes);
    return kHashPrefix + QString::number(kIterations) + u'$' +
           QString::fromLatin1(salt.toBase64()) + u'$' + QString::fromLatin1(key.toBase64());
}

bool IsPasswordHash(const QString &stored)
{
    ParsedHash h;
    return parseHash(stored, &h);
}

bool LooksLikePasswordHash(const QString &stored)
{
    return stored.startsWith(kHashPrefix);
}

bool PasswordMatches(const QString &typed, const QString &stored)
{
    if (stored.isEmpty())
        return true;
    ParsedHash h;
    if (parseHash(stored, &h))
        return constantTimeEquals(deriveKey(typed, h.salt, h.iterations, int(h.key.size())), h.key);
    // A key that is damaged opens with nothing: least of all with its own text, which anyone
    // who can read the settings file could type.
    if (LooksLikePasswordHash(stored))
        return false;
    return constantTimeEquals(typed.toUtf8(), stored.toUtf8());
}
