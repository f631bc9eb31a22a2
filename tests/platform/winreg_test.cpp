/*
 * Checks registry calls that take two extra arguments, a memory manager and a function table, and
 * reach the registry through that table. One test takes a value through its whole life in a
 * temporary folder: open a root, create a key, write, read, delete, close, and open the key again
 * by its path. The others pin down the failures, where a null table gives ERROR_CANTOPEN and a
 * call the table cannot serve gives ERROR_CALL_NOT_IMPLEMENTED, with the caller's output left as
 * it was.
 */
#include "platform/winreg.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/hosted_test.h"

namespace {

const char kKeyPath[] = "Software\\Morvane\\QUIB\\DRT\\1.0";

class WinRegTest : public quibtest::HostedTest {
 protected:
  tagWINREG_FUNCTBL* table() { return host_.RegTable(); }

  quibtest::TempDir dir_;
};

TEST_F(WinRegTest, ValuesRoundTripThroughTheHostTable) {
  HKEY root = nullptr;
  // An empty subkey with a folder gives the root of the registry kept in that folder; the later
  // calls name their keys relative to it. The cast is there because the parameter is not const.
  ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, "", 0, KEY_READ | KEY_WRITE, &root,
                                         const_cast<char*>(dir_.path().c_str()), mng(), table()));
  HKEY key = nullptr;
  DWORD disposition = 0;
  ASSERT_EQ(ERROR_SUCCESS,
            RegCreateKeyEx(root, kKeyPath, 0, nullptr, REG_OPTION_NON_VOLATILE,
                           KEY_READ | KEY_WRITE, nullptr, &key, &disposition, mng(), table()));
  // The temporary folder starts without the key, so the call has to report a new one and not one
  // it opened.
  EXPECT_EQ(REG_CREATED_NEW_KEY, disposition);

  const char title[] = "main dictionary";
  DWORD count = 3;
  // The size includes the terminator, 16 bytes for 15 letters, so the text read back can be
  // compared as a C string.
  ASSERT_EQ(ERROR_SUCCESS,
            RegSetValueEx(key, "Title0", 0, REG_SZ, reinterpret_cast<const BYTE*>(title),
                          sizeof title, mng(), table()));
  ASSERT_EQ(ERROR_SUCCESS, RegSetValueEx(key, "Count", 0, REG_DWORD,
                                         reinterpret_cast<const BYTE*>(&count), 4, mng(), table()));

  char text[64] = {};
  DWORD type = 0;
  DWORD size = sizeof text;
  ASSERT_EQ(ERROR_SUCCESS, RegQueryValueExA(key, "Title0", nullptr, &type,
                                            reinterpret_cast<BYTE*>(text), &size, mng(), table()));
  EXPECT_EQ(REG_SZ, type);
  EXPECT_STREQ(title, text);
  DWORD number = 0;
  // The size is both input and output: room on the way in, bytes used on the way out. It must be
  // set again before each query.
  size = 4;
  // Written as "Count" and asked for as "count": value names are compared without case.
  ASSERT_EQ(ERROR_SUCCESS,
            RegQueryValueExA(key, "count", nullptr, &type, reinterpret_cast<BYTE*>(&number), &size,
                             mng(), table()));
  EXPECT_EQ(3u, number);

  EXPECT_EQ(ERROR_SUCCESS, RegDeleteValue(key, "Title0", mng(), table()));
  size = sizeof text;
  EXPECT_EQ(ERROR_FILE_NOT_FOUND,
            RegQueryValueExA(key, "Title0", nullptr, &type, reinterpret_cast<BYTE*>(text), &size,
                             mng(), table()));
  EXPECT_EQ(ERROR_SUCCESS, RegCloseKey(key, mng(), table()));

  // The key is found again by path from the user folder.
  HKEY again = nullptr;
  // No folder is passed this time, as the root key already leads to it.
  EXPECT_EQ(ERROR_SUCCESS,
            RegOpenKeyExA(root, kKeyPath, 0, KEY_READ, &again, nullptr, mng(), table()));
  EXPECT_EQ(ERROR_SUCCESS, RegCloseKey(again, mng(), table()));
  EXPECT_EQ(ERROR_SUCCESS, RegCloseKey(root, mng(), table()));
}

TEST_F(WinRegTest, WithoutATableNothingIsReadOrWritten) {
  // A made-up handle is enough, since each call has to give up over the null table before it uses
  // the key.
  HKEY key = reinterpret_cast<HKEY>(0x1234);
  HKEY out = key;
  DWORD size = 4;
  DWORD value = 7;
  BYTE data[4] = {};
  char folder[] = "/nonexistent";
  EXPECT_EQ(ERROR_CANTOPEN,
            RegOpenKeyExA(HKEY_CURRENT_USER, kKeyPath, 0, KEY_READ, &out, folder, mng(), nullptr));
  EXPECT_EQ(key, out) << "the out key is not touched";
  EXPECT_EQ(ERROR_CANTOPEN, RegCloseKey(key, mng(), nullptr));
  EXPECT_EQ(ERROR_CANTOPEN,
            RegQueryValueExA(key, "Count", nullptr, nullptr, data, &size, mng(), nullptr));
  EXPECT_EQ(ERROR_CANTOPEN, RegCreateKeyEx(key, kKeyPath, 0, nullptr, 0, KEY_WRITE, nullptr, &out,
                                           nullptr, mng(), nullptr));
  EXPECT_EQ(ERROR_CANTOPEN,
            RegSetValueEx(key, "Count", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4,
                          mng(), nullptr));
  EXPECT_EQ(ERROR_CANTOPEN, RegDeleteValue(key, "Count", mng(), nullptr));
  // The failed query must leave the size alone too, or a caller would take it for the length of
  // data it never got.
  EXPECT_EQ(4u, size);
}

// The three calls the host has no slot for must not pass for success.
TEST_F(WinRegTest, CallsWithoutAHostSlotAnswerAnError) {
  char value[8] = "keep";
  LONG size = sizeof value;
  for (tagWINREG_FUNCTBL* t : {table(), static_cast<tagWINREG_FUNCTBL*>(nullptr)}) {
    SCOPED_TRACE(t ? "with a table" : "without a table");
    // The missing table is reported first: without one even these three calls answer
    // ERROR_CANTOPEN.
    LONG expected = t ? ERROR_CALL_NOT_IMPLEMENTED : ERROR_CANTOPEN;
    EXPECT_EQ(expected, RegQueryValue(HKEY_CURRENT_USER, kKeyPath, value, &size, mng(), t));
    EXPECT_EQ(expected, RegSetValue(HKEY_CURRENT_USER, kKeyPath, REG_SZ, "x", 2, mng(), t));
    EXPECT_EQ(expected, RegDeleteKey(HKEY_CURRENT_USER, kKeyPath, mng(), t));
  }
  // Checked after both passes, so neither form of the failed query may write to the buffer.
  EXPECT_STREQ("keep", value);
}

}  // namespace
