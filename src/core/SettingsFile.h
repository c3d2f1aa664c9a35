#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The settings file "Set" in the program folder: three lines of 8-bit text, each ended by
// CR LF:
//   1. "Intro" or "No Intro" - only exactly "Intro" turns the introductions on;
//   2. the authoring password as stored (see HashPassword), empty when there is none;
//   3. "local" (the program folder holds the content) or the network data folder.
// A file that ends after line 2 also means the program folder. The installer ships the file;
// the program never creates it.

// What the file says, for the shared settings boolPlayIntro, strEditPassword and strDataPath.
struct SetContents
{
    bool playIntro = false;
    QString editPassword; // as stored: a hash, or a plain password from an older file
    QString dataPath;     // the program folder, or line 3 as read
};

// The password boxes show this when a password is set; saving it keeps the stored password.
inline const QString kUnchangedPassword = QStringLiteral("****");

// Shown when line 3 names a folder that cannot be found.
QString NetworkPathWarningText();
// The start-up warning for a registry store (registry.ini) that is a symbolic link, which is
// never followed, so the first-visit records are not kept; empty when it is no link.
QString RegistryStoreWarning();

// The main menu's reading of Set, once per run. Every step that fails shows the standard
// error box; Yes ends the program (programEnding is set and the caller returns at once),
// No goes on: a line that could not be read counts as empty (introductions off, no
// password) and the data folder falls back to the program folder. A missing file gives one
// box (53) and those outcomes. Each box names the file and says what is wrong with it.
// A share path in line 3 ("\\server\share\folder") becomes the folder where that share is
// mounted here (NetworkFolder::localFolder); an unmounted one stays as read and is warned
// about. Only the first three lines are read, each at most
// kMaxSetLineBytes long, so a damaged or huge file cannot hang the start.
SetContents ReadSetFile(const QString &programFolder, bool *programEnding = nullptr);
inline constexpr qsizetype kMaxSetLineBytes = 64 * 1024;

// Line 2 as a save writes it: the box's "****" keeps the current stored password (a
// plain one from an older file is hashed now), an empty box means no password, and any
// other text is hashed.
QString StoredPasswordFor(const QString &passwordBox, const QString &currentStored);
// The three lines: "Intro"/"No Intro", the stored password, netPath or "local".
QStringList SetFileLines(bool playIntro, const QString &storedPassword, bool network,
                         const QString &netPath);
// Replaces the contents of the existing Set, atomically. Throws RuntimeError: 53 when Set is
// missing (nothing is created), 5 when a line holds a line break or a character that 8-bit
// text cannot hold, or the file
// layer's numbers when the save fails; the old file stays whole in every case.
void WriteSetFile(const QString &programFolder, const QStringList &lines);

// Why Set could not take these lines, in words for a message box; empty when it can (the
// file is there, and no line holds a line break or a character 8-bit text cannot hold).
// The settings screen asks before it makes anything, so a refused save leaves no trace.
QString SetFileSaveProblem(const QString &programFolder, const QStringList &lines);

// The settings screen's save, after its own password and path checks. On success returns
// what the settings in memory become: editPassword the stored form (never the plain text),
// dataPath netPath or the program folder, playIntro as written (the caller leaves
// boolPlayIntro alone: a changed introduction setting takes effect at the next start).
// On failure shows a message box saying why, writes nothing and returns nullopt; the run
// goes on.
std::optional<SetContents> SaveSetFile(const QString &programFolder, bool playIntro,
                                       const QString &passwordBox,
                                       const QString &currentStoredPassword, bool network,
                                       const QString &netPath);

// The rounds of the key HashPassword makes, and the most a stored key may name: a count above
// it is not one of ours. One check at the most takes about twice as long as one at the rounds
// we write (bench/password: about 0.45 s on a busy machine, against 0.22 s), so a damaged or
// planted Set cannot hold the password box for seconds.
inline constexpr int kPasswordIterations = 100000;
inline constexpr int kMaxPasswordIterations = 200000;

// "pbkdf2-sha256$<iterations>$<salt, base64>$<key, base64>" with a fresh random salt; an
// empty password stays empty (no password).
QString HashPassword(const QString &plain);
// True when stored is in the form HashPassword makes.
bool IsPasswordHash(const QString &stored);
// True when stored begins as HashPassword's form does, whole or damaged.
bool LooksLikePasswordHash(const QString &stored);
// Whether a typed password opens what is stored. Stored empty: no password is set, so
// anything opens it. A plain stored password (older files) is compared as text; a key that is
// damaged opens with nothing (never with its own text). The comparison takes the same time
// wherever the texts differ.
bool PasswordMatches(const QString &typed, const QString &stored);
