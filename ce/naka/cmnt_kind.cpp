#include "ce/naka/cmnt_kind.h"

#include <cstring>

int bIsNormalCmnt(const tagCMNTGET& record) {
  return record.wKind == CMNT_SYOUHYOU || record.wKind == CMNT_USER1 || record.wKind == CMNT_USER2
             ? 1
             : 0;
}

int bIsYoureiCmnt(const tagCMNTGET& record) {
  return record.wKind == CMNT_YOUREI_ID || record.wKind == CMNT_YOUREI_TEXT ||
                 record.wKind == CMNT_PRINT_STD
             ? 1
             : 0;
}

int bIsKatakanaGodokuCmnt(const tagCMNTGET& record) {
  if (record.wKind != CMNT_GODOKU) return 0;
  for (int i = 0; i < static_cast<int>(kCmntTextUnits) && record.wzCmnt[i] != 0; ++i) {
    if (record.wzCmnt[i] >= 0x30A1 && record.wzCmnt[i] <= 0x30F6) return 1;
  }
  return 0;
}

int IsSameCommentExist(const WCHAR* text, short length, const WCHAR* comments, short commentsLen) {
  if (text == nullptr || comments == nullptr || length < 0) return 0;
  int start = 0;
  for (int i = 0; i <= commentsLen; ++i) {
    if (i < commentsLen && comments[i] != 0x000A) continue;
    if (i - start == length && std::memcmp(comments + start, text, sizeof(WCHAR) * length) == 0)
      return 1;
    start = i + 1;
  }
  return 0;
}
