/*
 * Runs the services through one table of named lambdas, then looks at the arguments they were
 * given. The lambdas capture the test's locals by reference, so all rows share the same buffers
 * and the checks after the loop cover every call at once. A row that passes a new output argument
 * needs its own check there.
 */
#include "dic/dic_lib_unix_absent.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

// Every service this platform lacks answers 0 (null) and changes nothing.
TEST(DicLibUnixAbsent, EveryServiceAnswersNothingAndChangesNothing) {
  char text[8];
  // Five bytes take in the terminating null, which the string comparison at the end relies on.
  std::memcpy(text, "keep", 5);
  FILETIME times[3] = {{1, 2}, {3, 4}, {5, 6}};
  DWORD word = 77;
  // Points at a local, so dFreeDicAttribute must leave it alone: this memory was never allocated.
  void* attribute = &word;
  HANDLE file = reinterpret_cast<HANDLE>(5);
  char server[8] = "srv";
  char object[8] = "obj";
  const struct {
    const char* name;
    // Wide enough for the handles that some rows cast to a number, so one comparison with 0 serves
    // integers and pointers.
    std::function<long long()> call;
  } cases[] = {
      {"dSetFileTime",
       [&] { return dSetFileTime(file, &times[0], &times[1], &times[2], nullptr); }},
      {"dReleaseReadOnlyAttribute", [&] { return dReleaseReadOnlyAttribute("/tmp/x.dic"); }},
      {"dSetDicAttribute", [&] { return dSetDicAttribute("/tmp/x.dic", attribute); }},
      {"dGetDicAttribute", [&] { return dGetDicAttribute("/tmp/x.dic", &attribute); }},
      {"dFreeDicAttribute", [&] { return dFreeDicAttribute(attribute); }},
      {"dInetOpen", [&] { return reinterpret_cast<long long>(dInetOpen("quib")); }},
      {"dInetOpenConnection",
       [&] { return reinterpret_cast<long long>(dInetOpenConnection(file, "host", 80)); }},
      {"dInetOpenRequest",
       [&] { return reinterpret_cast<long long>(dInetOpenRequest(file, "/x.dic")); }},
      {"dInetClose", [&] { return dInetClose(file); }},
      {"dInetReadFile", [&] { return dInetReadFile(file, text, sizeof text, &word); }},
      {"dInetGetFileSize", [&] { return dInetGetFileSize(file, &word); }},
      {"dInetGetFileTime", [&] { return dInetGetFileTime(file, &times[0]); }},
      {"dInetIsUrl", [&] { return dInetIsUrl("http://example.org/x.dic"); }},
      {"dInetAuthentication", [&] { return dInetAuthentication(file); }},
      {"dInetIsConnectionEstablished", [&] { return dInetIsConnectionEstablished(); }},
      {"dInetCrackUrl", [&] { return dInetCrackUrl("http://example.org/x", server, object); }},
      {"dInetLoadLibrary", [&] { return dInetLoadLibrary(); }},
      {"MakePath",
       [&] {
         MakePath(text, "C:", "\\dic", "x", ".dic");
         // MakePath's result is not used: this 0 is the lambda's own, and the evidence is that
         // text still reads "keep".
         return 0;
       }},
      {"dGetFileTime",
       [&] {
         dGetFileTime(file, &times[0], &times[1], &times[2], nullptr);
         return 0;
       }},
      {"dInetTerm",
       [&] {
         dInetTerm(file);
         return 0;
       }},
      {"dInetFreeLibrary",
       [&] {
         dInetFreeLibrary();
         return 0;
       }},
  };
  // EXPECT rather than ASSERT lets the remaining rows run after a failure, and the name tells
  // which row failed.
  for (const auto& c : cases) EXPECT_EQ(c.call(), 0) << c.name;
  EXPECT_STREQ(text, "keep");
  EXPECT_EQ(times[0].dwLowDateTime, 1u);
  EXPECT_EQ(times[2].dwHighDateTime, 6u);
  EXPECT_EQ(word, 77u);
  EXPECT_EQ(attribute, &word);
  EXPECT_STREQ(server, "srv");
  EXPECT_STREQ(object, "obj");
}

}  // namespace
