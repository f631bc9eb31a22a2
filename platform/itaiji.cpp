#include "platform/itaiji.h"

#include "common/text_units.h"
#include "platform/char_kind.h"

namespace {

// Arrays, not pointers: the table then needs no relocation at load.
struct ItaijiRow {
  WCHAR first[3];
  WCHAR second[3];  // outside the print standard
};

// First form, second form; each a one-character string (one row holds a
// surrogate pair).
const ItaijiRow kItaijiRows[] = {
    {u"\u555E", u"\u5516"},  // 啞 唖
    {u"\u7A4E", u"\u9834"},  // 穎 頴
    {u"\u9DD7", u"\u9D0E"},  // 鷗 鴎
    {u"\u652A", u"\u64B9"},  // 攪 撹
    {u"\u9EB4", u"\u9EB9"},  // 麴 麹
    {u"\u9E7C", u"\u9E78"},  // 鹼 鹸
    {u"\u5699", u"\u565B"},  // 嚙 噛
    {u"\u7E61", u"\u7E4D"},  // 繡 繍
    {u"\u8523", u"\u848B"},  // 蔣 蒋
    {u"\u91AC", u"\u91A4"},  // 醬 醤
    {u"\u66FE", u"\u66FD"},  // 曾 曽
    {u"\u6414", u"\u63BB"},  // 搔 掻
    {u"\u7626", u"\u75E9"},  // 瘦 痩
    {u"\u79B1", u"\u7977"},  // 禱 祷
    {u"\u5C5B", u"\u5C4F"},  // 屛 屏
    {u"\u5E77", u"\u5E76"},  // 幷 并
    {u"\u67A1", u"\u685D"},  // 枡 桝
    {u"\u9EB5", u"\u9EBA"},  // 麵 麺
    {u"\u6FFE", u"\u6CAA"},  // 濾 沪
    {u"\u8606", u"\u82A6"},  // 蘆 芦
    {u"\u881F", u"\u874B"},  // 蠟 蝋
    {u"\u5F4E", u"\u5F2F"},  // 彎 弯
    {u"\U00020B9F", u"\u53F1"},  // 𠮟 叱
    {u"\u9771", u"\u976D"},  // 靱 靭
    {u"\u541E", u"\u5451"},  // 吞 呑
    {u"\uFA1F", u"\u81C8"},  // 﨟 臈
    {u"\u9DAF", u"\u9D2C"},  // 鶯 鴬
    {u"\u6A9C", u"\u6867"},  // 檜 桧
    {u"\u8AEB", u"\u8ACC"},  // 諫 諌
    {u"\u704C", u"\u6F45"},  // 灌 潅
    {u"\u9838", u"\u981A"},  // 頸 頚
    {u"\u58FA", u"\u58F7"},  // 壺 壷
    {u"\u5118", u"\u4FAD"},  // 儘 侭
    {u"\u8CE4", u"\u8CCE"},  // 賤 賎
    {u"\u85EA", u"\u85AE"},  // 藪 薮
    {u"\u7AC8", u"\u7AC3"},  // 竈 竃
    {u"\u9C3A", u"\u9BF5"},  // 鰺 鯵
    {u"\u6FE4", u"\u6D9B"},  // 濤 涛
    {u"\u6AAE", u"\u68BC"},  // 檮 梼
    {u"\u9087", u"\u8FE9"},  // 邇 迩
    {u"\u8805", u"\u877F"},  // 蠅 蝿
    {u"\u8823", u"\u86CE"},  // 蠣 蛎
    {u"\u7C60", u"\u7BED"},  // 籠 篭
    {u"\u783F", u"\u7926"},  // 砿 礦
    {u"\u854A", u"\u8602"},  // 蕊 蘂
    {u"\u783A", u"\u792A"},  // 砺 礪
    {u"\u582F", u"\u5C2D"},  // 堯 尭
    {u"\u69C7", u"\u69D9"},  // 槇 槙
    {u"\u9059", u"\u9065"},  // 遙 遥
    {u"\u7464", u"\u7476"},  // 瑤 瑶
    {u"\u7130", u"\u7114"},  // 焰 焔
    {u"\u6451", u"\u63B4"},  // 摑 掴
    {u"\u4FE0", u"\u4FA0"},  // 俠 侠
    {u"\u9830", u"\u982C"},  // 頰 頬
    {u"\u8EC0", u"\u8EAF"},  // 軀 躯
    {u"\u6522", u"\u6505"},  // 攢 攅
    {u"\u87EC", u"\u8749"},  // 蟬 蝉
    {u"\u9A52", u"\u9A28"},  // 驒 騨
    {u"\u7C1E", u"\u7BAA"},  // 簞 箪
    {u"\u5861", u"\u586B"},  // 塡 填
    {u"\u985A", u"\u985B"},  // 顚 顛
    {u"\u7006", u"\u6D9C"},  // 瀆 涜
    {u"\u56CA", u"\u56A2"},  // 囊 嚢
    {u"\u6F51", u"\u6E8C"},  // 潑 溌
    {u"\u91B1", u"\u9197"},  // 醱 醗
    {u"\u840A", u"\u83B1"},  // 萊 莱
    {u"\u5C62", u"\u5C61"},  // 屢 屡
    {u"\u5653", u"\u5618"},  // 噓 嘘
    {u"\u4FF1", u"\u5036"},  // 俱 倶
    {u"\u7E6B", u"\u7E4B"},  // 繫 繋
    {u"\u59F8", u"\u598D"},  // 姸 妍
    {u"\u525D", u"\u5265"},  // 剝 剥
};

// Units of the character at s[i] within n units: 2 for a surrogate pair.
int CharUnits(const WCHAR* s, int i, int n) {
  return i + 1 < n && IsSurrogatePair(s[i], s[i + 1]) ? 2 : 1;
}

bool IsChar(const WCHAR* s, int units, const WCHAR* form) {
  for (int k = 0; k < units; ++k) {
    if (form[k] != s[k]) return false;
  }
  return form[units] == 0;
}

}  // namespace

int HasNonPrintStandard(const WCHAR* s, short n) {
  if (!s) return 0;
  for (int i = 0; i < n;) {
    int units = CharUnits(s, i, n);
    for (const ItaijiRow& row : kItaijiRows) {
      if (IsChar(s + i, units, row.second)) return 1;
    }
    i += units;
  }
  return 0;
}

int itaijiIsEqualStr(const WCHAR* a, const WCHAR* b) {
  int i = 0;
  for (; a[i] && a[i] == b[i]; ++i) {
  }
  return a[i] == b[i] ? 1 : 0;
}

int itaijiStrLen(const WCHAR* s) { return static_cast<int>(quibtext::UnitLength(s)); }

int GetItaijiSwapStr(const WCHAR* s, int n, WCHAR* out, int outMax) {
  if (!s || n <= 0 || !out || outMax <= 0) return 0;
  int used = 0;
  for (int i = 0; i < n;) {
    int units = CharUnits(s, i, n);
    const WCHAR* put = s + i;
    int putUnits = units;
    for (const ItaijiRow& row : kItaijiRows) {
      const WCHAR* other = IsChar(s + i, units, row.first)    ? row.second
                           : IsChar(s + i, units, row.second) ? row.first
                                                              : nullptr;
      if (other) {
        put = other;
        putUnits = itaijiStrLen(other);
        break;
      }
    }
    if (used + putUnits <= outMax) {
      for (int k = 0; k < putUnits; ++k) out[used++] = put[k];
    }
    i += units;
  }
  for (int k = used; k < outMax; ++k) out[k] = 0;
  return used;
}
