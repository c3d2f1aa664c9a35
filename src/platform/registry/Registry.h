#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>

// The machine-wide registry the game keeps its first-visit flags in. There is no system
// registry here, so keys and values live in "registry.ini" in the program folder, which the
// installer (the build) ships holding the program's own key. The functions keep the
// platform's names, arguments and result codes, so the code above them reads as it always has:
// names and texts are 8-bit (Windows-1252) strings, data is a byte block with a type number.
//
// A missing, damaged or oversized registry.ini reads as an empty store; it is never
// overwritten except by a later successful change, which writes the whole store atomically.
// A key that does not exist stays missing until RegCreateKeyExA (the set-up) makes it.

using LONG = std::int32_t;
using DWORD = std::uint32_t;
using BYTE = std::uint8_t;
using REGSAM = DWORD;
using HKEY = std::uint32_t; // a 32-bit handle, as the game passes it around

inline constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000u;
inline constexpr HKEY HKEY_CURRENT_USER = 0x80000001u;
inline constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002u;
inline constexpr HKEY HKEY_USERS = 0x80000003u;
inline constexpr HKEY HKEY_CURRENT_CONFIG = 0x80000005u;

inline constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
inline constexpr REGSAM KEY_SET_VALUE = 0x0002;
inline constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
inline constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
inline constexpr REGSAM KEY_NOTIFY = 0x0010;
inline constexpr REGSAM KEY_CREATE_LINK = 0x0020;
inline constexpr REGSAM KEY_READ = 0x20019;
inline constexpr REGSAM KEY_WRITE = 0x20006;
inline constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

inline constexpr DWORD REG_NONE = 0;
inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_EXPAND_SZ = 2;
inline constexpr DWORD REG_BINARY = 3;
inline constexpr DWORD REG_DWORD = 4;
inline constexpr DWORD REG_MULTI_SZ = 7;

inline constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
inline constexpr DWORD REG_CREATED_NEW_KEY = 1;
inline constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

inline constexpr LONG ERROR_SUCCESS = 0;
inline constexpr LONG ERROR_FILE_NOT_FOUND = 2;
inline constexpr LONG ERROR_ACCESS_DENIED = 5;
inline constexpr LONG ERROR_INVALID_HANDLE = 6;
inline constexpr LONG ERROR_WRITE_FAULT = 29;
inline constexpr LONG ERROR_INVALID_PARAMETER = 87;
inline constexpr LONG ERROR_MORE_DATA = 234;
inline constexpr LONG ERROR_NOACCESS = 998;
inline constexpr LONG ERROR_KEY_DELETED = 1018;
inline constexpr LONG ERROR_NOT_ENOUGH_QUOTA = 1816;

// Opens an existing key. 2 when it does not exist. The handle remembers samDesired:
// values may be read only with KEY_QUERY_VALUE and set only with KEY_SET_VALUE in it.
LONG RegOpenKeyExA(HKEY hKey, const char *lpSubKey, DWORD ulOptions, REGSAM samDesired,
                   HKEY *phkResult);
// Opens the key, creating it (and the keys above it) when missing. For the set-up.
LONG RegCreateKeyExA(HKEY hKey, const char *lpSubKey, DWORD Reserved, char *lpClass,
                     DWORD dwOptions, REGSAM samDesired, void *lpSecurityAttributes,
                     HKEY *phkResult, DWORD *lpdwDisposition);
// Without lpData: the type and size only. With lpData: *lpcbData is the buffer's size on
// entry and the value's size on return; 234 (buffer too small, nothing copied), 2 (no such
// value), 6 (not an open key), 5 (opened without KEY_QUERY_VALUE).
LONG RegQueryValueExA(HKEY hKey, const char *lpValueName, DWORD *lpReserved, DWORD *lpType,
                      BYTE *lpData, DWORD *lpcbData);
// Stores cbData bytes as given, under any type. 5 on a key opened without KEY_SET_VALUE;
// 1816 when the store would grow past its size limit.
LONG RegSetValueExA(HKEY hKey, const char *lpValueName, DWORD Reserved, DWORD dwType,
                    const BYTE *lpData, DWORD cbData);
LONG RegDeleteValueA(HKEY hKey, const char *lpValueName);
LONG RegCloseKey(HKEY hKey);

namespace Registry {
// The store's file: "registry.ini" in the program folder.
QString storePath();
// Above this size the file is taken for damaged and read as empty; a change that would
// make the store bigger is refused.
inline constexpr qint64 kMaxStoreBytes = 1024 * 1024;
// Tests: runs before every RegQueryValueExA (to change a value between two reads).
void setQueryHook(std::function<void()> hook);
// Tests: forgets every open handle.
void closeAllHandles();
} // namespace Registry
