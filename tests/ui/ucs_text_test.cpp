// The text layer: when the outside module is bound and where each call
// goes (a stand-in module the tests build, in the product folder), and the
// window layer's branch: fonts, extents, the swap of a vertical system
// face, code pages and the font listing.
#include "ui/ucs_text.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "modules/fake_txi/fake_txi.h"
#include "platform/core/shared_data.h"
#include "platform/core/win/win_layer_api.h"
#include "platform/windows.h"
#include "support/hosted_test.h"
#include "quib_test_paths.h"

namespace {

// Fixture that gives every test a text layer with no earlier load attempt and a fresh shared
// block. The layer tries to bind the outside module once, at the first call that needs it, so a
// test sets its switches and install folder first. TearDown resets the layer again before lpShared
// is cleared and the block is freed.
class TextLayer : public quibtest::HostedTest {
 protected:
  void SetUp() override {
    quibwin::testing::ForceMode(true);
    ucs_testing::Reset();
    shared_.reset(new tag_SharedData());
    lpShared = shared_.get();
  }
  void TearDown() override {
    ucs_testing::Reset();
    lpShared = nullptr;
  }

  // Call this before the first call into the text layer: the folder is read when the module is
  // looked for, and a failed attempt is not repeated until Reset. A path longer than the field is
  // cut short but still terminated.
  void InstallFolder(const char* folder) {
    std::snprintf(lpShared->szInstallFolder, sizeof lpShared->szInstallFolder, "%s", folder);
  }
  static std::string ModulePath(const char* folder) { return std::string(folder) + "/MVTEX.DLL"; }
  // The module's control block, or null when it is not loaded.
  static FakeTxiControl* Control(const char* folder) {
    // RTLD_NOLOAD gives a handle only if the module is already in the process, so asking here
    // cannot load it. That is what lets a null result prove that the text layer left the module
    // out.
    void* module = dlopen(ModulePath(folder).c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!module) return nullptr;
    auto block = reinterpret_cast<PFN_FakeTxiControl>(dlsym(module, "FakeTxiControlBlock"));
    // The successful dlopen above added a reference; it is dropped here so that the check does not
    // keep the module loaded. The entry called next stays valid only while the text layer holds
    // its own reference.
    dlclose(module);
    return block ? block() : nullptr;
  }

  std::unique_ptr<tag_SharedData> shared_;
};

TEST_F(TextLayer, TheSwitchSetBeforeTheFirstCallKeepsTheModuleOut) {
  InstallFolder(QUIB_TEST_FAKE_TXI_FULL);
  // The return value is the stored, negated switch: 0 gives 1 here, and 1 gives 0 below.
  EXPECT_EQ(1, UcsSetUseTxiLib(0)) << "stored negated";
  EXPECT_EQ(0, UcsIsTxiLoaded());
  EXPECT_EQ(0, UcsSetUseTxiLib(1));
  EXPECT_EQ(0, UcsIsTxiLoaded()) << "the attempt is made once";
  EXPECT_EQ(0, UCSMultiByteToWideChar(nullptr, "", 0, nullptr, 0));
  // The switch was back on for the last two calls, so a null here also shows that turning it on
  // late starts no second attempt.
  EXPECT_EQ(nullptr, Control(QUIB_TEST_FAKE_TXI_FULL)) << "the module was never loaded";
}

TEST_F(TextLayer, AModuleIsUsedOnlyWithAllItsEntriesAndFromItsFolder) {
  // No folder, a relative folder: nothing is looked for by a bare name.
  EXPECT_EQ(0, UcsIsTxiLoaded());
  // Without this reset the next query would repeat the answer of the attempt already made, and the
  // new folder would go untested. The same holds for each reset below.
  ucs_testing::Reset();
  InstallFolder("fake_txi_full");
  EXPECT_EQ(0, UcsIsTxiLoaded());

  ucs_testing::Reset();
  InstallFolder(QUIB_TEST_FAKE_TXI_NO106);
  EXPECT_EQ(0, UcsIsTxiLoaded()) << "the entry of ordinal 106 is missing";
  WCHAR faces[4][32];
  // With no module bound, the layer fills in its own built-in face names; the first and the last
  // are checked.
  UCSGetMvSpecialFont(faces[0], faces[1], faces[2], faces[3]);
  EXPECT_EQ(std::u16string(u"MorvUnitMark"), reinterpret_cast<const char16_t*>(faces[0]));
  EXPECT_EQ(std::u16string(u"Times New Roman"), reinterpret_cast<const char16_t*>(faces[3]));

  ucs_testing::Reset();
  // The switch is set after the reset and before the first query. The folder holds the complete
  // module, the one the next test binds, so the 0 comes from the preload switch and not from a
  // missing entry.
  UcsSetUserTxiPreload(1);
  InstallFolder(QUIB_TEST_FAKE_TXI_FULL);
  EXPECT_EQ(0, UcsIsTxiLoaded()) << "preload only: nothing has it loaded";
}

TEST_F(TextLayer, CallsGoToTheModulesEntries) {
  InstallFolder(QUIB_TEST_FAKE_TXI_FULL);
  ASSERT_EQ(1, UCSInit());
  // Control finds only a loaded module, so this has to follow UCSInit.
  FakeTxiControl* control = Control(QUIB_TEST_FAKE_TXI_FULL);
  ASSERT_NE(nullptr, control);

  // An arbitrary value that is only compared: it shows that the handle reaches the module
  // unchanged.
  HANDLE window = reinterpret_cast<HANDLE>(0x1234);
  HUCSDC context = UCSCreateDCU(window);
  ASSERT_NE(nullptr, context);
  EXPECT_EQ(window, control->descriptorHandle);

  const WCHAR text[] = u"候補";
  // One row per drawing call, with the module entry it must end in. The lambdas capture nothing,
  // so calls with different parameter lists fit one function pointer type.
  struct Route {
    const char* name;
    int (*call)(HUCSDC, const WCHAR*);
    const char* entry;
  };
  const Route routes[] = {
      {"TextOutW", [](HUCSDC c, const WCHAR* t) { return UCSTextOutW(c, 1, 2, t, 2); }, "TXIDrawTextQB"},
      {"ExtTextOutW", [](HUCSDC c, const WCHAR* t) { return UCSExtTextOutW(c, 1, 2, 0, nullptr, t, 2, nullptr); },
       "TXIDrawTextQB"},
      {"TextOutW4", [](HUCSDC c, const WCHAR* t) { return UCSTextOutW4(c, 1, 2, t, 2); }, "ordinal_105"},
      {"ExtTextOutW4", [](HUCSDC c, const WCHAR* t) { return UCSExtTextOutW4(c, 1, 2, 0, nullptr, t, 2, nullptr); },
       "ordinal_105"},
      {"TextOutWA", [](HUCSDC c, const WCHAR* t) { return UCSTextOutWA(c, 1, 2, t, 2, 0); }, "TXIDrawTextQB"},
  };
  // The control block remembers just the last call, so each row is checked before the next one
  // runs. The count of 2 is in characters, not bytes.
  for (const Route& r : routes) {
    EXPECT_EQ(1, r.call(context, text)) << r.name;
    EXPECT_STREQ(r.entry, control->lastEntry) << r.name;
    EXPECT_EQ(2, control->lastCount) << r.name;
  }

  SIZE size{};
  EXPECT_EQ(1, UCSGetTextExtentPoint32W(context, text, 2, &size));
  EXPECT_STREQ("TXIGetTextBBox", control->lastEntry) << "no QB bounding box: the named entry";
  EXPECT_EQ(20, size.cx);
  EXPECT_EQ(20, size.cy);
  control->vertical = 1;
  EXPECT_EQ(1, UCSGetTextExtentPoint32W4(context, text, 3, &size));
  EXPECT_STREQ("ordinal_106", control->lastEntry);
  EXPECT_EQ(20, size.cx) << "a vertical font exchanges width and height";
  EXPECT_EQ(33, size.cy);
  // The flag lives in the module's block and would stay set for the calls that follow.
  control->vertical = 0;

  // Fonts: the character height the module is asked for.
  LOGFONTA font{};
  // A negative lfHeight is a character height, so -12 asks the module for 12.
  font.lfHeight = -12;
  EXPECT_NE(nullptr, UCSCreateFontIndirect(context, &font));
  EXPECT_EQ(12u, control->heightAsked);
  EXPECT_EQ(0u, control->verticalAsked);
  font.lfHeight = 0;
  EXPECT_NE(nullptr, UCSCreateFontIndirect(context, &font));
  EXPECT_EQ(16u, control->heightAsked) << "the system font's";
  // Escapement is in tenths of a degree, so 2700 is 270 degrees. Together with a face name
  // starting with '@' it makes the request a vertical one.
  font.lfEscapement = 2700;
  std::strcpy(font.lfFaceName, "@Face");
  EXPECT_NE(nullptr, UCSCreateFontIndirect(context, &font));
  EXPECT_EQ(1u, control->verticalAsked);

  // Code pages and listings.
  tag_LOGFONTU record{};
  record.lfCharSet = SHIFTJIS_CHARSET;
  char bytes[4] = "abc";
  WCHAR wide[4];
  EXPECT_EQ(3, UCSMultiByteToWideChar(&record, bytes, 3, wide, 4));
  EXPECT_EQ(932u, control->codePage);
  // A capacity of 0 with no list asks for the count alone; the set is translated into the search
  // flag checked next.
  EXPECT_EQ(3, UCSFindFonts(SHIFTJIS_CHARSET, 0, nullptr));
  EXPECT_EQ(0x800u, control->findFlag);
  EXPECT_EQ(0, UCSFindFonts(1, 0, nullptr)) << "a set the module cannot search";

  WCHAR faces[4][32];
  // The digit in each name tells which of the module's faces went to which output: 2, 4, 0 and 0
  // again. The built-in names of the earlier test must not appear.
  UCSGetMvSpecialFont(faces[0], faces[1], faces[2], faces[3]);
  EXPECT_EQ(std::u16string(u"FakeFace2"), reinterpret_cast<const char16_t*>(faces[0]));
  EXPECT_EQ(std::u16string(u"FakeFace4"), reinterpret_cast<const char16_t*>(faces[1]));
  EXPECT_EQ(std::u16string(u"FakeFace0"), reinterpret_cast<const char16_t*>(faces[2]));
  EXPECT_EQ(std::u16string(u"FakeFace0"), reinterpret_cast<const char16_t*>(faces[3]));
  EXPECT_EQ(1, UCSDeleteDCU(context));
}

// The window layer's branch, as on this platform without a module.
class GdiTextLayer : public TextLayer {
 protected:
  void SetUp() override {
    TextLayer::SetUp();
    dc_ = CreateCompatibleDC(nullptr);
    // No folder is installed, so this query uses up the one attempt and fixes the window layer's
    // branch for the rest of the test.
    ASSERT_EQ(0, UcsIsTxiLoaded());
  }
  void TearDown() override {
    DeleteDC(dc_);
    TextLayer::TearDown();
  }
  // The face name is given in Shift-JIS bytes because LOGFONTA takes narrow text. The face is
  // fixed-pitch, which makes widths predictable: at height -16 a half-width letter takes 8 pixels
  // and a full-width character 16.
  static LOGFONTA FixedGothic(LONG height) {
    LOGFONTA font{};
    font.lfHeight = height;
    font.lfCharSet = SHIFTJIS_CHARSET;
    std::strcpy(font.lfFaceName, "\x82\x6C\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4E");  // ＭＳ ゴシック
    return font;
  }
  HDC dc_ = nullptr;
};

TEST_F(GdiTextLayer, FontsAndExtents) {
  HUCSDC context = UCSCreateDCU(dc_);
  EXPECT_EQ(static_cast<HUCSDC>(dc_), context) << "the device context itself";
  EXPECT_EQ(dc_, UCSGetWinDC(context));

  LOGFONTA twelve = FixedGothic(-12);
  HANDLE font = UCSCreateFontIndirect(context, &twelve);
  ASSERT_NE(nullptr, font);
  LOGFONTA made{};
  GetObject(font, sizeof made, &made);
  EXPECT_EQ(-12, made.lfHeight);
  UCSDeleteFont(context, font);

  // Height 0 is the system font's height.
  LOGFONTA zero = FixedGothic(0);
  font = UCSCreateFontIndirect(context, &zero);
  // The previous object is kept so that the font can be taken out of the device context before it
  // is deleted.
  HGDIOBJ old = UCSSelectFont(context, font);
  TEXTMETRICA metrics{}, system{};
  UCSGetTextMetrics(context, &metrics);
  // The tested font's metrics are already stored, so the stock font can replace it here to supply
  // the height to compare with.
  SelectObject(dc_, GetStockObject(SYSTEM_FONT));
  GetTextMetricsA(dc_, &system);
  EXPECT_EQ(system.tmHeight, metrics.tmHeight);
  SelectObject(dc_, old);
  UCSDeleteFont(context, font);

  LOGFONTA sixteen = FixedGothic(-16);
  font = UCSCreateFontIndirect(context, &sixteen);
  old = UCSSelectFont(context, font);
  SIZE size{};
  ASSERT_TRUE(UCSGetTextExtentPoint32W(context, reinterpret_cast<LPCWSTR>(u"ABC"), 3, &size));
  EXPECT_EQ(24, size.cx) << "half-width letters of 8 pixels";
  SIZE full{};
  ASSERT_TRUE(UCSGetTextExtentPoint32W(context, reinterpret_cast<LPCWSTR>(u"候補"), 2, &full));
  EXPECT_EQ(32, full.cx);
  SIZE narrow{};
  ASSERT_TRUE(UCSGetTextExtentPoint32AW(context, "ABC", 3, &narrow));
  EXPECT_EQ(24, narrow.cx);
  // The narrow path of the WA forms, and the wide call for a character
  // that code page 932 cannot hold.
  ASSERT_TRUE(UCSGetTextExtentPoint32WA(context, reinterpret_cast<LPCWSTR>(u"候補"), 2, &narrow, 1));
  // Code page 932 holds both characters, so the narrow path measures them and must agree with the
  // wide call: 2 x 16 = 32.
  EXPECT_EQ(32, narrow.cx);
  SIZE euro{};
  ASSERT_TRUE(UCSGetTextExtentPoint32WA(context, reinterpret_cast<LPCWSTR>(u"\u20AC"), 1, &euro, 1));
  EXPECT_GT(euro.cx, 0) << "measured through the wide call";
  EXPECT_EQ(0, UCSGetTextExtentPoint32WA(context, reinterpret_cast<LPCWSTR>(u""), 0, &euro, 1))
      << "nothing to measure";
  SelectObject(dc_, old);
  UCSDeleteFont(context, font);
}

TEST_F(GdiTextLayer, AVerticalSystemFaceSwapsLaterExtents) {
  HUCSDC context = UCSCreateDCU(dc_);
  LOGFONTA horizontal = FixedGothic(-16);
  HANDLE font = UCSCreateFontIndirect(context, &horizontal);
  HGDIOBJ old = UCSSelectFont(context, font);
  SIZE before{};
  UCSGetTextExtentPoint32W(context, reinterpret_cast<LPCWSTR>(u"ABCD"), 4, &before);
  // A swap shows only when width and height differ. Four half-width letters are 32 pixels wide,
  // and this stops the test if the height happened to be the same.
  ASSERT_NE(before.cx, before.cy);

  struct Case {
    const char* face;
    int checkTrueType;
    bool swapped;
  };
  // The third row follows two swapped ones, so it also shows that a swap does not carry over to
  // the next font created.
  const Case cases[] = {
      {"@System", 1, true},     // no family of that name: the vertical system faces swap
      {"@FixedSys", 1, true},
      {"@System", 0, false},    // no test without the switch
      {"@NoSuchFace", 1, false},
      {"@\x82\x6C\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4E", 1, false},  // a TrueType family
  };
  for (const Case& c : cases) {
    // This has to be set before the font is created, since creation is where the face is tested.
    UcsSetCheckTTFont(c.checkTrueType);
    LOGFONTA vertical{};
    vertical.lfHeight = -16;
    vertical.lfEscapement = 2700;
    vertical.lfCharSet = SHIFTJIS_CHARSET;
    std::strcpy(vertical.lfFaceName, c.face);
    // The new font is never selected: creating it is enough to change how later extents are
    // reported. The horizontal font stays in the device context, so any difference from `before`
    // comes from the layer's swap and not from other glyphs.
    HANDLE made = UCSCreateFontIndirect(context, &vertical);
    ASSERT_NE(nullptr, made);
    DeleteObject(made);
    SIZE after{};
    UCSGetTextExtentPoint32W(context, reinterpret_cast<LPCWSTR>(u"ABCD"), 4, &after);
    if (c.swapped) {
      EXPECT_EQ(before.cy, after.cx) << c.face;
      EXPECT_EQ(before.cx, after.cy) << c.face;
    } else {
      EXPECT_EQ(before.cx, after.cx) << c.face;
    }
  }
  UCSCreateFontIndirect(context, &horizontal);  // a new font ends the swap
  SIZE again{};
  UCSGetTextExtentPoint32W(context, reinterpret_cast<LPCWSTR>(u"ABCD"), 4, &again);
  EXPECT_EQ(before.cx, again.cx);
  SelectObject(dc_, old);
  UCSDeleteFont(context, font);
}

TEST_F(GdiTextLayer, CodePagesFollowTheCharacterSet) {
  struct Case {
    const char* name;
    BYTE charset;
    bool record;
    const char* bytes;
    const char16_t* expected;
  };
  // The same byte 0xE9 is one Western character, while 0x8C 0xF3 is a single character only when
  // read as a double-byte pair. Each row is converted to wide text and back, so both directions
  // must choose the same code page.
  const Case cases[] = {
      {"Shift-JIS", SHIFTJIS_CHARSET, true, "\x8C\xF3", u"候"},
      {"Western", ANSI_CHARSET, true, "\xE9", u"é"},
      {"a set without a code page reads 1252", 3, true, "\xE9", u"é"},
      {"no record: the system code page", 0, false, "\x8C\xF3", u"候"},
  };
  for (const Case& c : cases) {
    tag_LOGFONTU record{};
    record.lfCharSet = c.charset;
    WCHAR wide[8] = {};
    // The byte count leaves out the terminator, so n is the number of characters and the text is
    // compared by that length.
    const int n = UCSMultiByteToWideChar(c.record ? &record : nullptr, c.bytes,
                                         static_cast<int>(std::strlen(c.bytes)), wide, 8);
    EXPECT_EQ(std::u16string(c.expected), std::u16string(reinterpret_cast<const char16_t*>(wide), n)) << c.name;
    char back[8] = {};
    const int m = UCSWideCharToMultiByte(c.record ? &record : nullptr, wide, n, back, 8);
    EXPECT_EQ(std::string(c.bytes), std::string(back, m)) << c.name;
  }
}

TEST_F(GdiTextLayer, FindFontsCountsThenFills) {
  const int count = UCSFindFonts(SHIFTJIS_CHARSET, 0, nullptr);
  ASSERT_GT(count, 0);
  // One element more than needed: the last is filled with a pattern and must survive the call.
  std::unique_ptr<tag_UCSFONTENUM[]> list(new tag_UCSFONTENUM[count + 1]());
  std::memset(&list[count], 0x5A, sizeof list[count]);
  EXPECT_EQ(count, UCSFindFonts(SHIFTJIS_CHARSET, count, list.get()));
  bool gothic = false, mincho = false;
  // The listing is expected to keep to the requested set and to TrueType faces, and to leave out
  // the vertical '@' names. The two IPA families must be installed where the test runs.
  for (int i = 0; i < count; ++i) {
    EXPECT_EQ(SHIFTJIS_CHARSET, list[i].lf.lfCharSet);
    EXPECT_NE('@', list[i].lf.lfFaceName[0]);
    EXPECT_EQ(static_cast<DWORD>(TRUETYPE_FONTTYPE), list[i].dwFontType);
    gothic = gothic || std::strcmp(list[i].lf.lfFaceName, "IPAGothic") == 0;
    mincho = mincho || std::strcmp(list[i].lf.lfFaceName, "IPAMincho") == 0;
  }
  EXPECT_TRUE(gothic);
  EXPECT_TRUE(mincho);
  EXPECT_EQ(0x5A, list[count].lf.lfFaceName[0]) << "nothing past the capacity";
  // A capacity below the total limits what is written, not what is returned. The call may
  // overwrite list[0], so it comes after the checks on the entries.
  EXPECT_EQ(count, UCSFindFonts(SHIFTJIS_CHARSET, 1, list.get())) << "the count, whatever the capacity";
  EXPECT_EQ(1, bCheckFontName("IPAGothic Regular"));
  EXPECT_EQ(0, bCheckFontName("No Such Face"));
}

}  // namespace
