/*
 * Emulates the registry functions over a text file. Every call reads the whole file with load(),
 * looks up or changes keys in the in-memory Store, and on a change writes the whole store back
 * through save(). Open handles live in g_handles as a number mapped to a key path and the access
 * asked for; the predefined roots need no entry. Key paths are compared part by part and value
 * names after decoding, both ignoring letter case. The file holds a header line, then "[root\sub]"
 * key lines, each followed by "name"=type:HEX value lines, with %HH escapes in names.
 */
#include "Registry.h"

#include "platform/files/AppPaths.h"
#include "platform/files/FileOps.h"
#include "platform/files/TextFile.h"
#include "platform/ui/RuntimeError.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <algorithm>

namespace {

// The file starts with this line; anything else is not our store.
constexpr char kHeader[] = "QuorbelRegistry=1";

// A named value. The type number and the data bytes are stored and returned exactly as given,
// never interpreted.
struct Value
{
    QByteArray name; // 8-bit, as the caller gave it
    DWORD type = REG_NONE;
    QByteArray data;
};

// A key that has an entry of its own. A key with no entry still exists while some stored key lies
// below it (see keyExists).
struct Key
{
    QStringList path; // root name first, then the sub-key names, spelt as created
    QList<Value> values;
};

using Store = QList<Key>;

// What an open handle stands for: the key path and the access mask given when it was opened.
struct Handle
{
    QStringList path;
    REGSAM access = 0;
};

// Handles opened and not yet closed; entries go only through RegCloseKey or closeAllHandles.
QHash<HKEY, Handle> g_handles;
// The next handle number to try; newHandle moves it on in steps of 4.
HKEY g_nextHandle = 0x1000;
std::function<void()> g_queryHook;

// Empty for anything that is not a predefined root; handleFor and RegCloseKey rely on that
// emptiness to tell roots from opened handles.
QString rootName(HKEY root)
{
    switch (root) {
    case HKEY_CLASSES_ROOT:
        return QStringLiteral("HKEY_CLASSES_ROOT");
    case HKEY_CURRENT_USER:
        return QStringLiteral("HKEY_CURRENT_USER");
    case HKEY_LOCAL_MACHINE:
        return QStringLiteral("HKEY_LOCAL_MACHINE");
    case HKEY_USERS:
        return QStringLiteral("HKEY_USERS");
    case HKEY_CURRENT_CONFIG:
        return QStringLiteral("HKEY_CURRENT_CONFIG");
    default:
        return {};
    }
}

bool isRootName(const QString &name)
{
    for (HKEY r : {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS,
                   HKEY_CURRENT_CONFIG}) {
        if (rootName(r) == name)
            return true;
    }
    return false;
}

// Letter case is ignored in each part, so "HKEY_LOCAL_MACHINE\Software" matches
// "hkey_local_machine\SOFTWARE".
bool samePath(const QStringList &a, const QStringList &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].compare(b[i], Qt::CaseInsensitive) != 0)
            return false;
    }
    return true;
}

// Also true when key equals ancestor; e.g. A\B\C and A\B are both under A\B.
bool isUnder(const QStringList &key, const QStringList &ancestor)
{
    return key.size() >= ancestor.size() && samePath(key.mid(0, ancestor.size()), ancestor);
}

// Names are decoded before comparing so that letter case is ignored; names differing only in case
// count as one value.
bool sameName(const QByteArray &a, const QByteArray &b)
{
    return TextFile::decode(a).compare(TextFile::decode(b), Qt::CaseInsensitive) == 0;
}

// ---- the file ----

// Bytes that may stand as themselves; everything else is written %HH so that the file is
// plain ASCII and a name can hold any byte.
bool isPlain(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x20 && u <= 0x7E && c != '%' && c != '"' && c != '[' && c != ']' && c != '\\';
}

bool isHex(const QByteArray &s)
{
    for (char c : s) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
            return false;
    }
    return true;
}

QByteArray escape(const QByteArray &bytes)
{
    QByteArray out;
    for (char c : bytes) {
        if (isPlain(c)) {
            out.append(c);
        } else {
            out.append('%');
            // number(…, 16) gives lowercase without padding, hence the padding and upper case:
            // byte 0x0A becomes "%0A", byte 0xE9 becomes "%E9".
            out.append(QByteArray::number(static_cast<unsigned char>(c), 16)
                           .rightJustified(2, '0')
                           .toUpper());
        }
    }
    return out;
}

bool unescape(const QByteArray &text, QByteArray *out)
{
    out->clear();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%') {
            // Near the end mid() returns fewer than two bytes, so a text ending in "%4" is
            // refused.
            const QByteArray hex = text.mid(i + 1, 2);
            if (hex.size() != 2 || !isHex(hex))
                return false;
            const int v = hex.toInt(nullptr, 16);
            out->append(char(v));
            // Skips the two hex digits; the loop's ++ then moves past them.
            i += 2;
        } else if (isPlain(c)) {
            out->append(c);
        } else {
            // A special byte that should have been escaped makes the text malformed.
            return false;
        }
    }
    return true;
}

// Reads the store. Anything that is not a whole, well-formed store of ours (missing, empty,
// cut short, binary, too big) gives the empty store: the game then behaves as on a machine
// where the set-up never ran, which it handles.
Store load()
{
    Store store;
    // Read as every data file is read: a link is a missing store, and a FIFO or a device under
    // the name is not waited on.
    QFile f;
    try {
        FileOps::openToRead(f, Registry::storePath(), Registry::storePath());
    } catch (const RuntimeError &) {
        return {};
    }
    // Reading one byte past the limit tells an oversized file apart from one exactly at the limit.
    const QByteArray bytes = f.read(Registry::kMaxStoreBytes + 1);
    if (bytes.size() > Registry::kMaxStoreBytes)
        return {};
    const QList<QByteArray> lines = bytes.split('\n');
    bool headerSeen = false;
    for (QByteArray line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
        // Blank lines and ";" comment lines are skipped anywhere, before the header as well.
        if (line.isEmpty() || line.startsWith(';'))
            continue;
        if (!headerSeen) {
            // The first line that is neither blank nor a comment must be the header.
            if (line != kHeader)
                return {};
            headerSeen = true;
            continue;
        }
        if (line.startsWith('[')) {
            // size() < 3 refuses "[]", which has no path.
            if (!line.endsWith(']') || line.size() < 3)
                return {};
            Key key;
            for (const QByteArray &part : line.mid(1, line.size() - 2).split('\\')) {
                QByteArray name;
                // An empty part, as from a doubled backslash, refuses the whole file.
                if (part.isEmpty() || !unescape(part, &name))
                    return {};
                key.path << TextFile::decode(name);
            }
            // The root is compared exactly, so it must be spelt in upper case as rootName gives
            // it.
            if (!isRootName(key.path.first()))
                return {};
            bool merged = false;
            for (qsizetype i = 0; i < store.size(); ++i) {
                if (samePath(store[i].path, key.path)) {
                    // A key appearing twice is moved to the end rather than duplicated, because
                    // value lines are added to store.last().
                    store.move(i, store.size() - 1); // the values that follow go into it
                    merged = true;
                    break;
                }
            }
            if (!merged)
                store.append(key);
            continue;
        }
        if (line.startsWith('"')) {
            // A value line before any key section is malformed.
            if (store.isEmpty())
                return {};
            const qsizetype close = line.indexOf('"', 1);
            if (close < 0 || close + 1 >= line.size() || line[close + 1] != '=')
                return {};
            // The colon after '=' splits type from data: "Visited"=4:01000000 gives type 4 and the
            // four bytes 01 00 00 00.
            const qsizetype colon = line.indexOf(':', close + 2);
            if (colon < 0)
                return {};
            Value v;
            if (!unescape(line.mid(1, close - 1), &v.name))
                return {};
            bool ok = false;
            const QByteArray typeText = line.mid(close + 2, colon - close - 2);
            v.type = typeText.toUInt(&ok);
            // Only decimal digits are taken as the type; empty type text is refused.
            if (!ok || typeText.isEmpty() ||
                !std::all_of(typeText.begin(), typeText.end(),
                             [](char c) { return c >= '0' && c <= '9'; }))
                return {};
            const QByteArray hex = line.mid(colon + 1);
            // An odd count or a non-hex byte is refused; an empty hex part gives empty data.
            if (hex.size() % 2 != 0 || !isHex(hex))
                return {};
            v.data = QByteArray::fromHex(hex);
            QList<Value> &values = store.last().values;
            bool replaced = false;
            // A repeated name (in any case) replaces the earlier value, spelling included, so the
            // last line wins.
            for (Value &old : values) {
                if (sameName(old.name, v.name)) {
                    old = v;
                    replaced = true;
                }
            }
            if (!replaced)
                values.append(v);
            continue;
        }
        return {};
    }
    // A file of only blank or comment lines has no header and reads as empty.
    if (!headerSeen && !bytes.isEmpty())
        return {};
    return store;
}

QByteArray serialize(const Store &store)
{
    // Writes CRLF line ends and a blank line before each key; load() reads the output back to the
    // same store.
    QByteArray out = QByteArray(kHeader) + "\r\n";
    for (const Key &key : store) {
        QByteArrayList parts;
        for (const QString &p : key.path)
            parts << escape(TextFile::encode(p));
        out += "\r\n[" + parts.join('\\') + "]\r\n";
        for (const Value &v : key.values)
            out += '"' + escape(v.name) + "\"=" + QByteArray::number(v.type) + ':' +
                   v.data.toHex().toUpper() + "\r\n";
    }
    return out;
}

LONG save(const Store &store)
{
    const QByteArray bytes = serialize(store);
    // Refused before anything is written, so the file keeps its previous contents.
    if (bytes.size() > Registry::kMaxStoreBytes)
        return ERROR_NOT_ENOUGH_QUOTA;
    try {
        TextFile::writeBytes(Registry::storePath(), bytes);
    } catch (const RuntimeError &e) {
        // A permission failure is reported as ERROR_ACCESS_DENIED, any other write failure as
        // ERROR_WRITE_FAULT.
        return e.number() == RuntimeError::PermissionDenied ? ERROR_ACCESS_DENIED
                                                            : ERROR_WRITE_FAULT;
    }
    return ERROR_SUCCESS;
}

bool keyExists(const Store &store, const QStringList &path)
{
    // A path of one part is a root.
    if (path.size() == 1)
        return true; // the roots always exist
    for (const Key &k : store) {
        // With only HKEY_LOCAL_MACHINE\A\B stored, HKEY_LOCAL_MACHINE\A exists too.
        if (isUnder(k.path, path))
            return true; // the key itself, or one below it (which implies this one)
    }
    return false;
}

Key *findKey(Store &store, const QStringList &path)
{
    for (Key &k : store) {
        if (samePath(k.path, path))
            return &k;
    }
    return nullptr;
}

// ---- handles ----

bool handleFor(HKEY hKey, Handle *out)
{
    const QString root = rootName(hKey);
    if (!root.isEmpty()) {
        *out = {QStringList{root}, KEY_ALL_ACCESS};
        return true;
    }
    const auto it = g_handles.constFind(hKey);
    if (it == g_handles.constEnd())
        return false;
    *out = it.value();
    return true;
}

HKEY newHandle(const QStringList &path, REGSAM access)
{
    // Skips numbers still open, the root values and 0, so a new handle is never mistaken for
    // either.
    while (g_handles.contains(g_nextHandle) || !rootName(g_nextHandle).isEmpty() ||
           g_nextHandle == 0)
        g_nextHandle += 4;
    const HKEY h = g_nextHandle;
    g_nextHandle += 4;
    g_handles.insert(h, {path, access});
    return h;
}

bool subPath(const Handle &base, const char *subKey, QStringList *out)
{
    *out = base.path;
    // A null sub-key names the base key itself.
    if (!subKey)
        return true;
    const QString text = TextFile::decode(QByteArray(subKey));
    // Empty parts are dropped, so "A\\B", "\A\B\" and "A\B" give the same path, and "" gives the
    // base key.
    for (const QString &part : text.split(u'\\', Qt::SkipEmptyParts))
        *out << part;
    return true;
}

QByteArray nameBytes(const char *name)
{
    return name ? QByteArray(name) : QByteArray();
}

} // namespace

LONG RegOpenKeyExA(HKEY hKey, const char *lpSubKey, DWORD ulOptions, REGSAM samDesired,
                   HKEY *phkResult)
{
    if (!phkResult)
        return ERROR_INVALID_PARAMETER;
    Handle base;
    if (!handleFor(hKey, &base))
        return ERROR_INVALID_HANDLE;
    QStringList path;
    subPath(base, lpSubKey, &path);
    // Existence is checked against the file as it is now; the opened handle does not keep the key
    // alive.
    if (!keyExists(load(), path))
        return ERROR_FILE_NOT_FOUND;
    *phkResult = newHandle(path, samDesired);
    return ERROR_SUCCESS;
}

LONG RegCreateKeyExA(HKEY hKey, const char *lpSubKey, DWORD Reserved, char *lpClass,
                     DWORD dwOptions, REGSAM samDesired, void *lpSecurityAttributes,
                     HKEY *phkResult, DWORD *lpdwDisposition)
{
    // Unlike opening, creating needs a sub-key name.
    if (!phkResult || !lpSubKey)
        return ERROR_INVALID_PARAMETER;
    Handle base;
    if (!handleFor(hKey, &base))
        return ERROR_INVALID_HANDLE;
    QStringList path;
    subPath(base, lpSubKey, &path);
    Store store = load();
    DWORD disposition = REG_OPENED_EXISTING_KEY;
    if (!keyExists(store, path)) {
        // Only the new key gets an entry; the keys above it then exist because it lies under them.
        store.append(Key{path, {}});
        const LONG rc = save(store);
        // When the store cannot be written no handle is made.
        if (rc != ERROR_SUCCESS)
            return rc;
        disposition = REG_CREATED_NEW_KEY;
    }
    *phkResult = newHandle(path, samDesired);
    if (lpdwDisposition)
        *lpdwDisposition = disposition;
    return ERROR_SUCCESS;
}

LONG RegQueryValueExA(HKEY hKey, const char *lpValueName, DWORD *lpReserved, DWORD *lpType,
                      BYTE *lpData, DWORD *lpcbData)
{
    // The hook runs first, before the handle is even checked.
    if (g_queryHook)
        g_queryHook();
    Handle h;
    if (!handleFor(hKey, &h))
        return ERROR_INVALID_HANDLE;
    if (!(h.access & KEY_QUERY_VALUE))
        return ERROR_ACCESS_DENIED;
    if (lpReserved || (lpData && !lpcbData))
        return ERROR_INVALID_PARAMETER;
    Store store = load();
    // The key may have left the file since it was opened, if the file was changed meanwhile.
    if (!keyExists(store, h.path))
        return ERROR_KEY_DELETED;
    // Null when the key exists only as a root or as a parent, which then has no values.
    const Key *key = findKey(store, h.path);
    // A null name is taken as the empty name.
    const QByteArray name = nameBytes(lpValueName);
    const Value *found = nullptr;
    if (key) {
        for (const Value &v : key->values) {
            if (sameName(v.name, name)) {
                found = &v;
                break;
            }
        }
    }
    if (!found)
        return ERROR_FILE_NOT_FOUND;
    if (lpType)
        *lpType = found->type;
    const auto size = static_cast<DWORD>(found->data.size());
    if (!lpData) {
        if (lpcbData)
            *lpcbData = size;
        return ERROR_SUCCESS;
    }
    // For a 4-byte value and *lpcbData of 2, *lpcbData becomes 4, nothing is copied and
    // ERROR_MORE_DATA is returned.
    if (*lpcbData < size) {
        *lpcbData = size;
        return ERROR_MORE_DATA;
    }
    std::copy(found->data.cbegin(), found->data.cend(), lpData);
    *lpcbData = size;
    return ERROR_SUCCESS;
}

LONG RegSetValueExA(HKEY hKey, const char *lpValueName, DWORD Reserved, DWORD dwType,
                    const BYTE *lpData, DWORD cbData)
{
    Handle h;
    if (!handleFor(hKey, &h))
        return ERROR_INVALID_HANDLE;
    if (!(h.access & KEY_SET_VALUE))
        return ERROR_ACCESS_DENIED;
    if (Reserved != 0)
        return ERROR_INVALID_PARAMETER;
    if (!lpData && cbData > 0)
        return ERROR_NOACCESS;
    if (cbData > Registry::kMaxStoreBytes)
        return ERROR_NOT_ENOUGH_QUOTA;
    Store store = load();
    if (!keyExists(store, h.path))
        return ERROR_KEY_DELETED;
    Key *key = findKey(store, h.path);
    // A root, or a key existing only as a parent of another, gets an entry here.
    if (!key) {
        // A root, or a key that exists only as the parent of another: give it an entry.
        store.append(Key{h.path, {}});
        key = &store.last();
    }
    Value v{nameBytes(lpValueName), dwType,
            QByteArray(reinterpret_cast<const char *>(lpData), static_cast<qsizetype>(cbData))};
    bool replaced = false;
    for (Value &old : key->values) {
        if (sameName(old.name, v.name)) {
            old.type = v.type; // the name keeps the spelling it was first stored with
            old.data = v.data;
            replaced = true;
            break;
        }
    }
    if (!replaced)
        key->values.append(v);
    // The whole store is written; save() may still refuse it for size.
    return save(store);
}

LONG RegDeleteValueA(HKEY hKey, const char *lpValueName)
{
    Handle h;
    if (!handleFor(hKey, &h))
        return ERROR_INVALID_HANDLE;
    if (!(h.access & KEY_SET_VALUE))
        return ERROR_ACCESS_DENIED;
    Store store = load();
    if (!keyExists(store, h.path))
        return ERROR_KEY_DELETED;
    Key *key = findKey(store, h.path);
    const QByteArray name = nameBytes(lpValueName);
    if (key) {
        // The first value whose name matches, in any case, is removed.
        for (qsizetype i = 0; i < key->values.size(); ++i) {
            if (sameName(key->values[i].name, name)) {
                key->values.removeAt(i);
                return save(store);
            }
        }
    }
    // Also when the key has no entry and so no values.
    return ERROR_FILE_NOT_FOUND;
}

LONG RegCloseKey(HKEY hKey)
{
    // Roots are never in g_handles, so closing one succeeds without effect.
    if (!rootName(hKey).isEmpty())
        return ERROR_SUCCESS;
    // An unknown or already closed handle fails.
    return g_handles.remove(hKey) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

namespace Registry {

QString storePath()
{
    return AppPaths::programFile(QStringLiteral("registry.ini"));
}

void setQueryHook(std::function<void()> hook)
{
    // Passing an empty function turns the hook off, since RegQueryValueExA only calls a non-empty
    // one.
    g_queryHook = std::move(hook);
}

void closeAllHandles()
{
    // Afterwards every opened handle gives ERROR_INVALID_HANDLE; g_nextHandle is not reset, so
    // numbers are not handed out again at once.
    g_handles.clear();
}

} // namespace Registry
