// A data-file header that passes its checks, for the tests of the user
// interface's data files.
#ifndef QUIB_TESTS_UI_DATA_HEADER_FIXTURE_H
#define QUIB_TESTS_UI_DATA_HEADER_FIXTURE_H

#include <algorithm>
#include <cstring>

#include "ui/qb_data_common_header.h"

namespace quibtest {

// File id (up to 8 characters), detail, comment, date and a lot number.
inline CQBDataCommonHeader UsableHeader(const char* id) {
  CQBDataCommonHeader header;
  BYTE fileId[8] = {};
  std::copy(id, id + std::min<size_t>(std::strlen(id), 8), fileId);
  const BYTE detail[8] = {'Q', 'U', 'I', 'B'};
  const BYTE comment[64] = {'t', 'p'};
  header.SetMVFileID(fileId);
  header.SetMVFileDetail(detail);
  header.SetComment(comment);
  header.SetDate(2026, 12, 14);
  header.SetLotNo(1);
  return header;
}

}  // namespace quibtest

#endif  // QUIB_TESTS_UI_DATA_HEADER_FIXTURE_H
