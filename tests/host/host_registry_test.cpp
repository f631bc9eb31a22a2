/*
 * Tests the registry that the host emulates in a store file inside a user folder, reached through
 * its function table, and the helpers that read and fill that store in bulk. `Registry` wraps the
 * table, and its calls return Win32 error codes, with 0 for success. A root key is tied to a store
 * by the folder given to Open or, without one, by the configured UsersDir; handles opened below it
 * stay with that store. Several tests rewrite the file directly or use a second host or process,
 * since what counts is the state on disk and not what one host remembers.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "host/host_registry.h"
#include "host/reference_registry.h"
#include "host_test_util.h"

using quibhost_test::ReadText;
using quibhost_test::TempDir;
using quibhost_test::WriteText;

namespace {

// Win32 access masks. kReadWrite has the two bits 0x6 on top of kRead, and a handle opened without
// them refuses to set or delete values.
const DWORD kRead = 0x20019;
const DWORD kReadWrite = 0x2001F;
const char kKeyPath[] = "Software\\Morvane\\QUIB\\DRT\\1.0";

// The registry table of a host, called the way the emulated registry
// functions call it.
class Registry {
 public:
  // Keeps pointers taken from the host and owns neither, so the host must outlive this object.
  explicit Registry(quibhost::Host& host) : t_(host.RegTable()), mng_(host.FileManager()) {}

  // `folder` matters when `key` is a root. Below a handle the tests pass null, because the handle
  // knows its store.
  LONG Open(HKEY key, const char* subkey, DWORD access, HKEY* out, const char* folder) {
    return t_->open_key(key, subkey, 0, access, out, folder, mng_);
  }
  // `disposition` receives 1 for a new key and 2 for an existing one, and may be null. There is no
  // folder argument, so a root given here means the configured users' folder.
  LONG Create(HKEY key, const char* subkey, DWORD access, HKEY* out, DWORD* disposition) {
    return t_->create_key(key, subkey, 0, nullptr, 0, access, nullptr, out, disposition, mng_);
  }
  LONG Close(HKEY key) { return t_->close_key(key, mng_); }
  LONG SetText(HKEY key, const char* name, const std::string& text) {
    // Type 1 is text. The size includes the terminator, so "main.dic" is stored as 9 bytes.
    return t_->set_value(key, name, 0, 1, reinterpret_cast<const BYTE*>(text.c_str()),
                         static_cast<DWORD>(text.size() + 1), mng_);
  }
  LONG SetNumber(HKEY key, const char* name, DWORD value) {
    BYTE data[4];
    memcpy(data, &value, 4);
    // Type 4 is a 4-byte number, handed over in the byte order of the machine.
    return t_->set_value(key, name, 0, 4, data, 4, mng_);
  }
  // `size` goes in as the capacity of `data` and comes back as the length of the value.
  LONG Query(HKEY key, const char* name, DWORD* type, BYTE* data, DWORD* size) {
    return t_->query_value(key, name, nullptr, type, data, size, mng_);
  }
  LONG Delete(HKEY key, const char* name) { return t_->delete_value(key, name, mng_); }

  // Reads a text value; "" with the error code in `rc` when it fails.
  std::string Text(HKEY key, const char* name, LONG* rc) {
    char buffer[256] = {};
    DWORD type = 0;
    DWORD size = sizeof buffer;
    *rc = Query(key, name, &type, reinterpret_cast<BYTE*>(buffer), &size);
    // A value of another type also gives "", but with 0 in `rc`, so a caller that must tell the
    // cases apart has to look at `rc`.
    return *rc == 0 && type == 1 ? std::string(buffer) : std::string();
  }

 private:
  tagWINREG_FUNCTBL* t_;
  NSIO_MNG* mng_;
};

TEST(HostRegistry, ValuesSurviveARestart) {
  TempDir users;
  // Only a path so far: the folder is made by the registry, which is why its permissions can be
  // checked at the end.
  std::string folder = users.File("alice");
  {
    quibhost::Host host;
    Registry reg(host);
    // A second folder beside `folder`. The keys created straight from the root go here, which the
    // Open further down relies on.
    host.config().Set("ModulePath", "UsersDir", users.File("configured"));
    HKEY key = nullptr;
    DWORD disposition = 0;
    ASSERT_EQ(0, reg.Create(HKEY_CURRENT_USER, kKeyPath, kReadWrite, &key, &disposition));
    EXPECT_EQ(1u, disposition) << "a new key";
    ASSERT_EQ(0, reg.Close(key));
    ASSERT_EQ(0, reg.Create(HKEY_CURRENT_USER, kKeyPath, kReadWrite, &key, &disposition));
    EXPECT_EQ(2u, disposition) << "an existing key";
    ASSERT_EQ(0, reg.Close(key));

    // The store lives in the user folder given when opening from a root.
    ASSERT_EQ(2, reg.Open(HKEY_CURRENT_USER, kKeyPath, kReadWrite, &key, folder.c_str()))
        << "the key was made in the configured users' folder, not in this one";
    HKEY root = nullptr;
    // An empty subkey opens the root itself and ties the handle to `folder`, so the key created
    // below it lands in that store.
    ASSERT_EQ(0, reg.Open(HKEY_CURRENT_USER, "", kReadWrite, &root, folder.c_str()));
    ASSERT_EQ(0, reg.Create(root, kKeyPath, kReadWrite, &key, nullptr));
    // The root is closed while `key` is still in use: a handle does not depend on the one it was
    // made from.
    EXPECT_EQ(0, reg.Close(root));
    EXPECT_EQ(0, reg.SetText(key, "File0", "main.dic"));
    EXPECT_EQ(0, reg.SetNumber(key, "Count", 3));
    EXPECT_EQ(0, reg.Close(key));
  }
  // The first host is gone by now, so the values can come from the file alone.
  quibhost::Host restarted;
  Registry reg(restarted);
  HKEY key = nullptr;
  ASSERT_EQ(0, reg.Open(HKEY_CURRENT_USER, kKeyPath, kRead, &key, folder.c_str()));
  LONG rc;
  EXPECT_EQ("main.dic", reg.Text(key, "file0", &rc)) << "names ignore case";
  EXPECT_EQ(0, rc);
  DWORD type = 0, count = 0, size = 4;
  EXPECT_EQ(0, reg.Query(key, "Count", &type, reinterpret_cast<BYTE*>(&count), &size));
  EXPECT_EQ(4u, type);
  EXPECT_EQ(3u, count);
  EXPECT_EQ(0, reg.Close(key));

  struct stat st;
  ASSERT_EQ(0, stat(folder.c_str(), &st));
  EXPECT_EQ(0700u, st.st_mode & 0777) << "store folder";
  ASSERT_EQ(0, stat((folder + "/" + quibhost::kQuibRegistryFileName).c_str(), &st));
  EXPECT_EQ(0600u, st.st_mode & 0777) << "store file";
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(1, files) << "no temporary file is left behind";
}

TEST(HostRegistry, RootsKeepTheirOwnKeys) {
  TempDir users;
  quibhost::Host host;
  Registry reg(host);
  HKEY user = nullptr, machine = nullptr;
  // Both roots use the same folder and so the same store file. An empty subkey and a null one both
  // mean the root itself.
  ASSERT_EQ(0, reg.Open(HKEY_CURRENT_USER, "", kReadWrite, &user, users.path().c_str()));
  ASSERT_EQ(0, reg.Open(HKEY_LOCAL_MACHINE, nullptr, kReadWrite, &machine,
                        users.path().c_str()));
  ASSERT_EQ(0, reg.SetText(user, "Who", "user"));
  ASSERT_EQ(0, reg.SetText(machine, "Who", "machine"));
  LONG rc;
  EXPECT_EQ("user", reg.Text(user, "Who", &rc));
  EXPECT_EQ("machine", reg.Text(machine, "Who", &rc));
  HKEY sub = nullptr;
  // The backslash separates levels, and missing ones are made on the way: this call creates "A"
  // and "B" below it.
  ASSERT_EQ(0, reg.Create(user, "A\\B", kReadWrite, &sub, nullptr)) << "made below a handle";
  reg.Close(sub);
  EXPECT_EQ(0, reg.Open(user, "a\\b", kRead, &sub, nullptr)) << "key names ignore case";
  reg.Close(sub);
  EXPECT_EQ(0, reg.Open(user, "A", kRead, &sub, nullptr)) << "the parent was made too";
  reg.Close(sub);
  EXPECT_EQ(2, reg.Open(machine, "A\\B", kRead, &sub, nullptr)) << "the other root has none";
  reg.Close(user);
  reg.Close(machine);
}

TEST(HostRegistry, QueryAnswersSizesAndMoreData) {
  TempDir users;
  quibhost::Host host;
  Registry reg(host);
  HKEY key = nullptr;
  ASSERT_EQ(0, reg.Open(HKEY_CURRENT_USER, nullptr, kReadWrite, &key, users.path().c_str()));
  ASSERT_EQ(0, reg.SetText(key, "Title", "辞書"));  // 6 bytes of UTF-8 and the terminator
  const DWORD needed = 7;

  // Null data asks for the length alone and is no error, even with a size of 0.
  DWORD type = 0, size = 0;
  EXPECT_EQ(0, reg.Query(key, "Title", &type, nullptr, &size)) << "size only";
  EXPECT_EQ(needed, size);
  EXPECT_EQ(1u, type);

  char small[4] = {'x', 'x', 'x', 'x'};
  size = sizeof small;
  // Four bytes cannot hold the seven of the value. The answer is 234 and not a shortened text, and
  // `size` tells the caller how much room to bring for a second try.
  EXPECT_EQ(234, reg.Query(key, "Title", &type, reinterpret_cast<BYTE*>(small), &size));
  EXPECT_EQ(needed, size) << "the needed size comes back";

  // The smallest buffer that fits, with no byte to spare.
  char exact[7];
  size = sizeof exact;
  EXPECT_EQ(0, reg.Query(key, "Title", &type, reinterpret_cast<BYTE*>(exact), &size));
  EXPECT_STREQ("辞書", exact);
  reg.Close(key);
}

TEST(HostRegistry, ErrorCodes) {
  TempDir users;
  quibhost::Host host;
  Registry reg(host);
  HKEY writable = nullptr, readonly = nullptr, out = nullptr;
  ASSERT_EQ(0, reg.Open(HKEY_CURRENT_USER, "", kReadWrite, &writable, users.path().c_str()));
  // The value must exist so that the rows about "N" fail for the reason they name and not because
  // it is missing.
  ASSERT_EQ(0, reg.SetNumber(writable, "N", 1));
  // A second handle to the same key with fewer rights. Access belongs to the handle, so `writable`
  // can still change what `readonly` cannot.
  ASSERT_EQ(0, reg.Open(writable, "", kRead, &readonly, nullptr));
  // A made-up handle. It has to be rejected by its value, since following it as a pointer could
  // crash.
  HKEY bogus = reinterpret_cast<HKEY>(uintptr_t{0x7777});
  BYTE data[4] = {};
  DWORD size = 4;

  // The calls run in row order while the table is filled. The refused writes and deletes must
  // leave "N" in place, because the delete after the loop still needs it.
  const struct {
    const char* what;
    LONG rc;
    LONG expected;
  } cases[] = {
      {"open a missing key", reg.Open(writable, "Missing", kRead, &out, nullptr), 2},
      {"open without an out key", reg.Open(writable, "", kRead, nullptr, nullptr), 87},
      {"open through a bad handle", reg.Open(bogus, "", kRead, &out, nullptr), 6},
      {"query a missing value", reg.Query(writable, "Missing", nullptr, data, &size), 2},
      {"query data without a size", reg.Query(writable, "N", nullptr, data, nullptr), 87},
      {"write through a read-only key", reg.SetNumber(readonly, "N", 2), 5},
      {"delete through a read-only key", reg.Delete(readonly, "N"), 5},
      {"a number that is not 4 bytes",
       host.RegTable()->set_value(writable, "N", 0, 4, data, 2, nullptr), 87},
      {"a type other than text or number",
       host.RegTable()->set_value(writable, "N", 0, 3, data, 4, nullptr), 87},
      {"create without a subkey", reg.Create(writable, nullptr, kRead, &out, nullptr), 87},
      {"close a bad handle", reg.Close(bogus), 6},
      {"delete a missing value", reg.Delete(writable, "Missing"), 2},
  };
  for (const auto& c : cases) EXPECT_EQ(c.expected, c.rc) << c.what;

  // Stored as "N" and deleted as "n": deleting ignores letter case too.
  EXPECT_EQ(0, reg.Delete(writable, "n"));
  EXPECT_EQ(2, reg.Query(writable, "N", nullptr, data, &size)) << "deleted";
  EXPECT_EQ(0, reg.Close(readonly));
  EXPECT_EQ(6, reg.Close(readonly)) << "a closed handle is gone";
  EXPECT_EQ(0, reg.Close(writable));
  // The roots are predefined constants and not handles given out by an open, so there is nothing
  // to release.
  EXPECT_EQ(0, reg.Close(HKEY_CURRENT_USER)) << "closing a root is harmless";
}

TEST(HostRegistry, WithoutAFolderTheConfiguredUsersFolderIsUsed) {
  TempDir users;
  quibhost::Host host;
  Registry reg(host);
  HKEY key = nullptr;
  EXPECT_EQ(3, reg.Create(HKEY_CURRENT_USER, "K", kReadWrite, &key, nullptr))
      << "no folder given and none configured";
  // Neither "nested" nor "users" exists yet, so the first Create has to make both levels.
  host.config().Set("ModulePath", "UsersDir", users.File("nested/users"));
  ASSERT_EQ(0, reg.Create(HKEY_CURRENT_USER, "K", kReadWrite, &key, nullptr));
  reg.Close(key);
  EXPECT_TRUE(std::filesystem::exists(users.File("nested/users/") +
                                      quibhost::kQuibRegistryFileName));
}

// A key's values read at once answer as the table's queries do: by name
// whatever its letter case, each with its type and bytes, from the store as
// it is on disk now; a missing key or a store without a folder answers as
// the table's open does.
TEST(HostRegistry, AKeysValuesReadAtOnceAnswerAsItsQueries) {
  TempDir users;
  quibhost::Host host;
  Registry reg(host);
  // Keyed by what RegistryNameKey makes of a value's name, so look-ups go through that function to
  // be independent of letter case.
  std::map<std::string, quibhost::RegistryValue> values;
  EXPECT_EQ(3, quibhost::ReadUserKeyValues(kKeyPath, &values)) << "no users' folder configured";
  // ReadUserKeyValues takes no host, yet it follows the folder configured here. The answer moves
  // from 3, no folder, to 2, a folder without the key.
  host.config().Set("ModulePath", "UsersDir", users.path());
  EXPECT_EQ(2, quibhost::ReadUserKeyValues(kKeyPath, &values)) << "no store yet";
  HKEY key = nullptr;
  ASSERT_EQ(0, reg.Create(HKEY_CURRENT_USER, kKeyPath, kReadWrite, &key, nullptr));
  ASSERT_EQ(0, reg.SetText(key, "File0", "/dic/ja.drt"));
  ASSERT_EQ(0, reg.SetNumber(key, "Count", 7));
  reg.Close(key);
  ASSERT_EQ(0, quibhost::ReadUserKeyValues(kKeyPath, &values));
  // Checked before the look-ups, since operator[] would add an empty entry for a missing name.
  ASSERT_EQ(2u, values.size());
  const quibhost::RegistryValue& file = values[quibhost::RegistryNameKey("FILE0")];
  EXPECT_EQ(1u, file.type);
  // The path has 11 characters and the stored terminator makes 12. The explicit length keeps that
  // zero byte in the expected string.
  EXPECT_EQ(std::string("/dic/ja.drt", 12), file.data) << "the bytes written, the end included";
  const quibhost::RegistryValue& count = values[quibhost::RegistryNameKey("count")];
  EXPECT_EQ(4u, count.type);
  // 7 as four bytes, lowest first. Without the length the string would end at the first zero byte.
  EXPECT_EQ(std::string("\x07\0\0\0", 4), count.data);
  EXPECT_EQ(2, quibhost::ReadUserKeyValues("Software\\Morvane\\Other", &values));
  // The map still held two values from the successful read. A failed one must clear them, or a
  // caller could take them for this key's.
  EXPECT_TRUE(values.empty());

  // Rewritten behind the process: read as it is now.
  const std::string store = users.File(quibhost::kQuibRegistryFileName);
  const std::string text = ReadText(store);
  const size_t at = text.find("ja.drt");
  ASSERT_NE(std::string::npos, at);
  WriteText(store, text.substr(0, at) + "en.drt" + text.substr(at + 6));
  ASSERT_EQ(0, quibhost::ReadUserKeyValues(kKeyPath, &values));
  EXPECT_EQ(std::string("/dic/en.drt", 12), values[quibhost::RegistryNameKey("File0")].data);
}

// Two processes that change one store at once: each change is a load, a
// change and a save of the whole store, and neither process's values may be
// lost to the other's save.
TEST(HostRegistry, TwoProcessesSavingAtOnceLoseNeithersValues) {
  TempDir users;
  const std::string folder = users.File("shared");
  const int kValues = 60;
  {
    quibhost::Host host;
    Registry reg(host);
    HKEY root = nullptr, key = nullptr;
    // The store and the key are made before the fork, because the writers only open the key and do
    // not create it.
    ASSERT_EQ(0, reg.Open(HKEY_CURRENT_USER, "", kReadWrite, &root, folder.c_str()));
    ASSERT_EQ(0, reg.Create(root, kKeyPath, kReadWrite, &key, nullptr));
    reg.Close(key);
    reg.Close(root);
  }
  std::vector<pid_t> writers;
  for (char who : {'A', 'B'}) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // Each child builds a host of its own, as a separate program would, so the two share nothing
      // but the file.
      quibhost::Host host;
      Registry reg(host);
      HKEY root = nullptr, key = nullptr;
      // A failed expectation in a child would not reach the parent's test result, so success is
      // gathered in `ok` and passed on as the exit code.
      bool ok = reg.Open(HKEY_CURRENT_USER, "", kReadWrite, &root, folder.c_str()) == 0 &&
                reg.Open(root, kKeyPath, kReadWrite, &key, nullptr) == 0;
      for (int i = 0; ok && i < kValues; ++i) {
        // The names are A0 to A59 and B0 to B59, so the writers never set the same value and every
        // one of the 120 must be found later.
        ok = reg.SetNumber(key, (std::string(1, who) + std::to_string(i)).c_str(),
                           static_cast<DWORD>(i)) == 0;
      }
      // _exit does not run the host's destructor, so each change has to be on disk by the time
      // SetNumber returns.
      _exit(ok ? 0 : 1);
    }
    writers.push_back(pid);
  }
  for (pid_t pid : writers) {
    int status = 0;
    // Both writers are waited for before the store is read, so a value missing below is lost and
    // not merely late.
    ASSERT_EQ(pid, waitpid(pid, &status, 0));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a writer failed";
  }
  quibhost::Host host;
  Registry reg(host);
  HKEY root = nullptr, key = nullptr;
  ASSERT_EQ(0, reg.Open(HKEY_CURRENT_USER, "", kRead, &root, folder.c_str()));
  ASSERT_EQ(0, reg.Open(root, kKeyPath, kRead, &key, nullptr));
  // Counts the losses and does not stop at the first, so that the message shows how much went
  // missing. A value with the wrong number counts as lost too.
  int lost = 0;
  for (char who : {'A', 'B'}) {
    for (int i = 0; i < kValues; ++i) {
      DWORD type = 0, value = 0, size = 4;
      if (reg.Query(key, (std::string(1, who) + std::to_string(i)).c_str(), &type,
                    reinterpret_cast<BYTE*>(&value), &size) != 0 ||
          value != static_cast<DWORD>(i)) {
        ++lost;
      }
    }
  }
  EXPECT_EQ(0, lost) << "values lost of " << 2 * kValues;
  reg.Close(key);
  reg.Close(root);
}

// A store another process rewrites is read as it is now, even a text of the
// same length written within the same clock tick; a store damaged after a
// good read is reported, not answered from what was read before.
TEST(HostRegistry, AStoreChangedBehindTheSessionIsReadAnew) {
  TempDir users;
  const std::string store = users.File(quibhost::kQuibRegistryFileName);
  // Builds a store file by hand: a header, the user root as the key with the empty path, and one
  // text value. %00 is the terminator in the file's escaped form.
  const auto text = [](const char* value) {
    return std::string("quibhost-registry 1\nkey HKCU \"\"\nvalue \"Name\" 1 \"") + value + "%00\"\n";
  };
  WriteText(store, text("first"));
  quibhost::Host host;
  Registry reg(host);
  HKEY root = nullptr;
  ASSERT_EQ(0, reg.Open(HKEY_CURRENT_USER, "", kRead, &root, users.path().c_str()));
  LONG rc;
  EXPECT_EQ("first", reg.Text(root, "Name", &rc));
  WriteText(store, text("other"));
  EXPECT_EQ("other", reg.Text(root, "Name", &rc));
  EXPECT_EQ(0, rc);
  // The header is good, but the value line comes before any key line and gives a single byte for a
  // number, which takes four.
  WriteText(store, "quibhost-registry 1\nvalue \"N\" 4 \"%01\"\n");
  EXPECT_EQ("", reg.Text(root, "Name", &rc));
  EXPECT_EQ(1009, rc);
  // The handle can still be closed although its store can no longer be read.
  EXPECT_EQ(0, reg.Close(root));
}

// A store left alone for a while is served as read while its file is
// unchanged, and read again once another process writes it; a change that
// leaves every value as it was does not write the file.
TEST(HostRegistry, AStoreLeftAloneIsReadAgainOnceWritten) {
  TempDir users;
  const std::string store = users.File(quibhost::kQuibRegistryFileName);
  quibhost::Host host;
  Registry reg(host);
  host.config().Set("ModulePath", "UsersDir", users.path());
  ASSERT_EQ(0, reg.SetText(HKEY_CURRENT_USER, "Name", "first"));
  struct stat written;
  ASSERT_EQ(0, stat(store.c_str(), &written));
  // Puts the file's time well behind the clock, so that a later write gets a clearly newer one. In
  // the test above two writes may share a clock tick.
  sleep(2);
  HKEY root = nullptr;
  ASSERT_EQ(0, reg.Open(HKEY_CURRENT_USER, "", kReadWrite, &root, users.path().c_str()));
  LONG rc;
  EXPECT_EQ("first", reg.Text(root, "Name", &rc));
  // Asked twice on purpose: the second answer may come from memory and must be the same.
  EXPECT_EQ("first", reg.Text(root, "Name", &rc));
  ASSERT_EQ(0, reg.SetText(root, "Name", "first"));
  struct stat after;
  ASSERT_EQ(0, stat(store.c_str(), &after));
  // A save that replaces the file would give it another inode, and one that writes in place would
  // change its time, so the two checks together notice either way.
  EXPECT_EQ(written.st_ino, after.st_ino) << "the same value again writes nothing";
  EXPECT_EQ(written.st_mtim.tv_nsec, after.st_mtim.tv_nsec);
  const std::string other = ReadText(store);
  const size_t at = other.find("first");
  ASSERT_NE(std::string::npos, at);
  // "other" is as long as "first", so the size of the file does not give the change away.
  WriteText(store, other.substr(0, at) + "other" + other.substr(at + 5));
  EXPECT_EQ("other", reg.Text(root, "Name", &rc));
  // A change made after the outside write builds on the store as it is now and does reach the
  // file.
  ASSERT_EQ(0, reg.SetText(root, "Name", "third"));
  EXPECT_NE(std::string::npos, ReadText(store).find("third"));
  EXPECT_EQ(0, reg.Close(root));
}

TEST(HostRegistry, DamagedStoreIsReportedAndKept) {
  TempDir users;
  std::string store = users.File(quibhost::kQuibRegistryFileName);
  const std::string damaged = "quibhost-registry 1\nvalue \"N\" 4 \"%01\"\n";
  WriteText(store, damaged);
  quibhost::Host host;
  Registry reg(host);
  HKEY key = nullptr;
  EXPECT_EQ(1009, reg.Open(HKEY_CURRENT_USER, "", kReadWrite, &key, users.path().c_str()));
  host.config().Set("ModulePath", "UsersDir", users.path());
  // The same refusal on the other way in: setting a value directly on the root, without opening it
  // first. Saving here would replace whatever could still be rescued from the file.
  EXPECT_EQ(1009, reg.SetNumber(HKEY_CURRENT_USER, "N", 1));
  EXPECT_EQ(damaged, ReadText(store)) << "a damaged store is not overwritten";
}

TEST(HostRegistry, OddBytesInNamesAndTextsRoundTrip) {
  TempDir users;
  // The percent sign and the quotes in the name are part of the store's own notation and must be
  // escaped. A literal "%20" must not come back as a space, and the byte FF is not valid UTF-8.
  const std::string name = "名前 with \"quotes\" and 100%";
  const std::string text = "line1\nline2\t%20 \xFF";
  {
    quibhost::Host host;
    Registry reg(host);
    HKEY key = nullptr;
    ASSERT_EQ(0, reg.Open(HKEY_CURRENT_USER, "", kReadWrite, &key, users.path().c_str()));
    // The parent is passed by value, so `key` can be both the parent and the place for the new
    // handle.
    ASSERT_EQ(0, reg.Create(key, "Key with space", kReadWrite, &key, nullptr));
    ASSERT_EQ(0, reg.SetText(key, name.c_str(), text));
    ASSERT_EQ(0, reg.SetText(key, "", "default"));
  }
  quibhost::Host host;
  Registry reg(host);
  HKEY key = nullptr;
  ASSERT_EQ(0, reg.Open(HKEY_CURRENT_USER, "Key with space", kRead, &key,
                        users.path().c_str()));
  LONG rc;
  EXPECT_EQ(text, reg.Text(key, name.c_str(), &rc));
  // Written under an empty name and read with a null one: both mean the key's default value.
  EXPECT_EQ("default", reg.Text(key, nullptr, &rc)) << "the default value";
  reg.Close(key);
}

}  // namespace

// The host registers the reference dictionaries it names beside what the
// user registered, as an installer does: once, and again only for an entry
// that changed.
TEST(HostRegistry, ReferenceDictionariesAreRegisteredBesideTheUsersOwn) {
  TempDir users;
  quibhost::Host host;
  Registry reg(host);
  host.config().Set("ModulePath", "UsersDir", users.path());
  HKEY key = nullptr;
  ASSERT_EQ(0, reg.Create(HKEY_CURRENT_USER, kKeyPath, kReadWrite, &key, nullptr));
  ASSERT_EQ(0, reg.SetText(key, "File0", "/own/words.drt"));
  ASSERT_EQ(0, reg.SetText(key, "Title0", "My words"));
  ASSERT_EQ(0, reg.SetNumber(key, "Type0", 0xFFFFFFFFu));
  // Count is the number of numbered entries, so the user's File0 and Title0 make it 1 and the next
  // free index is 1.
  ASSERT_EQ(0, reg.SetNumber(key, "Count", 1));
  reg.Close(key);

  std::vector<quibhost::RegisteredReference> dictionaries = {
      {"/dic/ja.drt", "Japanese-English", false},
      {"/dic/en.drt", "English-Japanese", true},
      {"/dic/TERMSD.DIC", "Terms", false, "/dic/TERMSI.IDX"}};
  std::string error;
  ASSERT_TRUE(quibhost::RegisterReferenceDictionaries(dictionaries, &error)) << error;
  // Uses whichever key `key` holds at the time of the call. A failed query is reported and yields
  // 0.
  const auto number = [&](const char* name) {
    DWORD type = 0, value = 0, size = 4;
    EXPECT_EQ(0, reg.Query(key, name, &type, reinterpret_cast<BYTE*>(&value), &size)) << name;
    return value;
  };
  LONG rc = 0;
  ASSERT_EQ(0, reg.Open(HKEY_CURRENT_USER, kKeyPath, kRead, &key, nullptr));
  // The user's entry plus two. The third dictionary has an index file, goes to the other list and
  // does not count here.
  EXPECT_EQ(3u, number("Count"));
  EXPECT_EQ("/own/words.drt", reg.Text(key, "File0", &rc));
  EXPECT_EQ("My words", reg.Text(key, "Title0", &rc));
  EXPECT_EQ("/dic/ja.drt", reg.Text(key, "File1", &rc));
  EXPECT_EQ("Japanese-English", reg.Text(key, "Title1", &rc));
  EXPECT_EQ(1u, number("Type1")) << "a Japanese list's dictionary";
  EXPECT_EQ("/dic/en.drt", reg.Text(key, "File2", &rc));
  EXPECT_EQ(0u, number("Type2")) << "an English list's dictionary";
  reg.Close(key);
  // A record/index dictionary goes into the search application's list.
  const char kSearchApp[] = "Software\\Morvane\\RirAruziv\\2.0\\USER\\Dictionary\\Dictionary0";
  ASSERT_EQ(0, reg.Open(HKEY_CURRENT_USER, kSearchApp, kRead, &key, nullptr));
  EXPECT_EQ("/dic/TERMSD.DIC", reg.Text(key, "DicPath", &rc));
  EXPECT_EQ("/dic/TERMSI.IDX", reg.Text(key, "IdxPath", &rc));
  EXPECT_EQ("Terms", reg.Text(key, "Name", &rc));
  reg.Close(key);

  // Registered already: the store is not written again.
  const std::string store = users.File(quibhost::kQuibRegistryFileName);
  struct stat before = {};
  ASSERT_EQ(0, stat(store.c_str(), &before));
  ASSERT_TRUE(quibhost::RegisterReferenceDictionaries(dictionaries, &error)) << error;
  struct stat after = {};
  ASSERT_EQ(0, stat(store.c_str(), &after));
  // Saving replaces the file, so an unchanged inode shows that nothing was saved.
  EXPECT_EQ(before.st_ino, after.st_ino) << "the store was rewritten";

  // A changed title is written over its entry, whose file may differ in case.
  dictionaries = {{"/DIC/ja.drt", "edict J-E", false}};
  ASSERT_TRUE(quibhost::RegisterReferenceDictionaries(dictionaries, &error)) << error;
  ASSERT_EQ(0, reg.Open(HKEY_CURRENT_USER, kKeyPath, kRead, &key, nullptr));
  // The list given this time names one dictionary, yet the count stays 3: entries it leaves out
  // are not removed, and the changed one keeps its index 1.
  EXPECT_EQ(3u, number("Count"));
  EXPECT_EQ("edict J-E", reg.Text(key, "Title1", &rc));
  reg.Close(key);

  // The same dictionaries installed elsewhere (another checkout of the
  // build) take over their entries by title: the lists do not grow.
  dictionaries = {{"/other/ja.drt", "edict J-E", false},
                  {"/other/TERMSD.DIC", "Terms", false, "/other/TERMSI.IDX"}};
  // No path matches an entry now, so the title decides: "edict J-E" belongs to entry 1, which
  // receives the new path, and "Terms" does the same in the search list.
  ASSERT_TRUE(quibhost::RegisterReferenceDictionaries(dictionaries, &error)) << error;
  ASSERT_EQ(0, reg.Open(HKEY_CURRENT_USER, kKeyPath, kRead, &key, nullptr));
  EXPECT_EQ(3u, number("Count"));
  EXPECT_EQ("/other/ja.drt", reg.Text(key, "File1", &rc));
  reg.Close(key);
  ASSERT_EQ(0, reg.Open(HKEY_CURRENT_USER, kSearchApp, kRead, &key, nullptr));
  EXPECT_EQ("/other/TERMSD.DIC", reg.Text(key, "DicPath", &rc));
  reg.Close(key);
  // sizeof counts the terminator, so taking off 2 drops it and the final "0". With "1" appended
  // this names Dictionary1, the place where a second entry would go.
  const std::string second = std::string(kSearchApp).substr(0, sizeof kSearchApp - 2) + "1";
  EXPECT_NE(0, reg.Open(HKEY_CURRENT_USER, second.c_str(), kRead, &key, nullptr))
      << "no second entry for the same title";

  // A full list takes no more.
  ASSERT_EQ(0, reg.Create(HKEY_CURRENT_USER, kKeyPath, kReadWrite, &key, nullptr));
  // Raising the count is enough to make the list full; the entries themselves need not exist.
  ASSERT_EQ(0, reg.SetNumber(key, "Count", 30));
  reg.Close(key);
  // The refusal must be reported to the caller with a reason, not pass as a success that
  // registered nothing.
  EXPECT_FALSE(quibhost::RegisterReferenceDictionaries({{"/dic/new.drt", "New", false}}, &error));
  EXPECT_NE(std::string::npos, error.find("full")) << error;
}
