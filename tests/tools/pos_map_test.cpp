/*
 * Runs tab-separated table text through PosMap and checks what comes out, first with rows written
 * here, then with the file named by MKDIC_DEFAULT_MAP. Each case gives a fresh map and an error
 * string to Parse or Load. After a success the rows are read back with Find, IndexOf or rows(),
 * keyed by the first five columns joined with commas. After a refusal the error text is checked;
 * it starts with the source name and, for a bad row, its line number.
 */
#include "tools/mkdic/pos_map.h"

#include <gtest/gtest.h>

#include <string>
#include "quib_test_paths.h"

namespace mkdic {
namespace {

// The comment line and the blank line must both be skipped: four rows follow them, and rows()
// holds exactly four.
const char kHeader[] = "# comment\n\n";

TEST(PosMap, ReadsMappedAndExcludedRows) {
  std::string text = std::string(kHeader) +
                     "動詞\t自立\t*\t*\tカ変・来ル\tmap\t34\t-124\t-\t-\tdrop:ル vary:ク,コ,キ\t"
                     "00 00 00 04 00 00 00\t来 under ｸ, ｺ, ｷ\n"
                     "名詞\t固有名詞\t人名\t姓\t*\tmap\t2\t2\t0x80\t0xFF\twhole\t-\n"
                     "名詞\t接尾\tサ変接続\t*\t*\tmap\t21,35\t100\t0x41\t0x20\twhole\t-\t\n"
                     "助詞\t格助詞\t一般\t*\t*\texclude\t-\t-\t-\t-\t-\t-\tparticle\n";
  PosMap map;
  std::string error;
  ASSERT_TRUE(map.Parse(text, "t", &error)) << error;
  ASSERT_EQ(4u, map.rows().size());

  const PosMapRow* kahen = map.Find("動詞,自立,*,*,カ変・来ル");
  ASSERT_NE(nullptr, kahen);
  EXPECT_TRUE(kahen->map);
  EXPECT_EQ(-124, kahen->pos.code);
  // A dash in the sub-code or connection column leaves the value absent, so the has-flags are
  // false; it is not read as zero.
  EXPECT_FALSE(kahen->pos.hasSubCode);
  EXPECT_FALSE(kahen->pos.hasConnection);
  EXPECT_EQ(StemRule::Cut::kDropKana, kahen->stem.cut);
  EXPECT_EQ(u"ル", kahen->stem.dropKana);
  EXPECT_EQ((std::vector<char16_t>{u'ク', u'コ', u'キ'}), kahen->stem.variants);
  ASSERT_TRUE(kahen->hasAnl);
  EXPECT_EQ(0x04, kahen->anl[3]);
  EXPECT_EQ("来 under ｸ, ｺ, ｷ", kahen->note);

  const PosMapRow* sei = map.Find("名詞,固有名詞,人名,姓,*");
  ASSERT_NE(nullptr, sei);
  EXPECT_EQ(0x84, sei->pos.Flags());
  EXPECT_EQ(0x80, sei->pos.subCode);
  EXPECT_EQ(0xFF, sei->pos.connection);

  const PosMapRow* suffix = map.Find("名詞,接尾,サ変接続,*,*");
  ASSERT_NE(nullptr, suffix);
  // The registration column takes a comma-separated list, and "21,35" keeps its order.
  EXPECT_EQ((std::vector<int>{21, 35}), suffix->regNumbers);

  const PosMapRow* particle = map.Find("助詞,格助詞,一般,*,*");
  ASSERT_NE(nullptr, particle);
  // An excluded row is kept and can be found, with map false. IndexOf counts from 0 over data
  // rows, so the fourth row is 3.
  EXPECT_FALSE(particle->map);
  EXPECT_EQ(3, map.IndexOf("助詞,格助詞,一般,*,*"));
  // The key must have all five parts; dropping the last "*" finds nothing.
  EXPECT_EQ(nullptr, map.Find("助詞,格助詞,一般,*"));
}

TEST(PosMap, RefusesMalformedRowsWithTheirLine) {
  const std::string good = "名詞\t一般\t*\t*\t*\tmap\t1\t1\t-\t0x20\twhole\t-\n";
  struct Case {
    const char* name;
    std::string text;
    const char* message;
  } cases[] = {
      {"too few columns", "名詞\t一般\t*\t*\t*\tmap\t1\t1\n", "t:1: expected 13"},
      {"unknown action", "名詞\t一般\t*\t*\t*\tkeep\t1\t1\t-\t-\twhole\t-\n", "t:1: action"},
      {"registration number out of range", "名詞\t一般\t*\t*\t*\tmap\t71\t1\t-\t-\twhole\t-\n",
       "t:1: bad registration number"},
      {"code out of range", "名詞\t一般\t*\t*\t*\tmap\t1\t128\t-\t-\twhole\t-\n", "t:1: bad code"},
      {"sub-code not hex", "名詞\t一般\t*\t*\t*\tmap\t1\t1\t12\t-\twhole\t-\n",
       "t:1: bad sub-code"},
      {"connection byte too big", "名詞\t一般\t*\t*\t*\tmap\t1\t1\t-\t0x100\twhole\t-\n",
       "t:1: bad connection byte"},
      {"unknown stem rule", "名詞\t一般\t*\t*\t*\tmap\t1\t1\t-\t-\tchop\t-\n",
       "t:1: bad stem rule"},
      {"variants without a cut", "名詞\t一般\t*\t*\t*\tmap\t1\t1\t-\t-\twhole vary:ク,コ\t-\n",
       "t:1: bad stem rule"},
      {"short analysis bytes", "名詞\t一般\t*\t*\t*\tmap\t1\t1\t-\t-\twhole\t00 80\n",
       "t:1: bad analysis bytes"},
      {"exclusion without a reason", "助詞\t係助詞\t*\t*\t*\texclude\t-\t-\t-\t-\t-\t-\n",
       "t:1: an excluded combination needs its reason"},
      {"combination listed twice", good + good, "t:2: combination listed twice"},
      {"empty table", "# nothing\n", "t: no rows"},
  };
  for (const Case& c : cases) {
    PosMap map;
    std::string error;
    EXPECT_FALSE(map.Parse(c.text, "t", &error)) << c.name;
    // find must return 0, so the message has to open the error text, not just occur in it.
    EXPECT_EQ(0u, error.find(c.message)) << c.name << ": " << error;
  }
}

TEST(PosMap, ShippedTableLoads) {
  PosMap map;
  std::string error;
  ASSERT_TRUE(map.Load(MKDIC_DEFAULT_MAP, &error)) << error;
  size_t mapped = 0;
  for (const PosMapRow& row : map.rows()) {
    // Excluded rows are skipped before the connection checks, so mapped counts only rows with map
    // set.
    if (!row.map) continue;
    ++mapped;
    // The connection byte the grammar tables need: every noun-family word
    // carries 0x20, every proper noun 0xFF.
    switch (row.pos.code) {
      case 1: case 8: case 12: case 14: case 17: case 32: case 100:
        EXPECT_EQ(0x20, row.pos.connection) << row.tag;
        break;
      case 2:
        EXPECT_EQ(0xFF, row.pos.connection) << row.tag;
        break;
      default:
        EXPECT_FALSE(row.pos.hasConnection) << row.tag;
    }
    if (row.pos.hasConnection && row.hasAnl) {
      EXPECT_EQ(row.pos.connection, row.anl[5]) << row.tag << ": analysis byte 17";
    }
  }
  // Both totals are exact and leave 145 - 75 = 70 exclusions; a row added to or removed from the
  // shipped table has to be counted here too.
  EXPECT_EQ(145u, map.rows().size());
  EXPECT_EQ(75u, mapped);
}

}  // namespace
}  // namespace mkdic
