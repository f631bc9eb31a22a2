// The palettes' button tables: sizes normal and detailed, function number,
// bitmap ("" none, null hidden), menu number and handler of each button.
#include "ui/palette_row.h"
#include "ui/func_key_guide.h"
#include "ui/qb_button.h"
#include "ui/status_wnd.h"

namespace {

// Fills the eleven fields in declaration order, so a change to the order in tag_QBBUTTON must be
// matched here. The reserved, fDisable and colSingle fields are always zero, which leaves the
// buttons enabled and drawn without a single colour.
constexpr tag_QBBUTTON Row(int w, int h, int dw, int dh, int function, const char* bitmap, int menu = 0,
                           QBBUTTONHANDLER handler = nullptr) {
  return tag_QBBUTTON{w, h, dw, dh, function, bitmap, 0, menu, handler, 0, 0};
}

// A place holder with a size, 19 x 17 or 27 x 25 detailed, but no function and a null bitmap,
// which marks the button hidden.
constexpr tag_QBBUTTON kFunc = Row(19, 17, 27, 25, -1, nullptr);

}  // namespace

const tag_QBBUTTON CUIState::m_satbClose[1] = {Row(9, 8, 9, 12, 513, nullptr)};
const tag_QBBUTTON CUIState::m_satbMaxMin[1] = {Row(9, 9, 9, 13, 514, nullptr)};
const tag_QBBUTTON CUIState::m_satbFunc[9] = {kFunc, kFunc, kFunc, kFunc, kFunc, kFunc, kFunc, kFunc, kFunc};
// The function numbers do not follow the index: entry 3 carries 520 and entry 4 carries 519, so
// 516 + index holds just for the first three. The menu numbers follow no order either.
const tag_QBBUTTON CUIState::m_satbMode[5] = {
    Row(17, 17, 25, 25, 516, "BMBTN1", 2),          Row(18, 17, 26, 25, 517, "BMBTN6", 3),
    Row(31, 17, 47, 25, 518, "BMBTN11", 1),         Row(20, 17, 28, 25, 520, "BMBTN_TYPENORMAL", 516),
    Row(20, 17, 28, 25, 519, "BMLBL2", 20)};
const tag_QBBUTTON CUIState::m_satbGrip[1] = {Row(7, 17, 7, 25, -1, "")};
const tag_QBBUTTON CUIState::m_satbResize[1] = {Row(3, 17, 3, 25, -1, "RSBOX1")};
const tag_QBBUTTON CUIState::m_satbOnOff[1] = {Row(37, 19, 50, 27, 515, "", 0, SetKanjiONOFF)};
// Differs from m_satbOnOff in width alone, 8 instead of 37 and 10 instead of 50 detailed; function
// and handler must stay the same in both.
const tag_QBBUTTON CUIState::m_satbOnOff2[1] = {Row(8, 19, 10, 27, 515, "", 0, SetKanjiONOFF)};

const tag_QBBUTTON CFuncKeyGuide::m_satbFkg[15] = {
    Row(17, 19, 25, 27, -1, "FKG1"),  Row(17, 19, 25, 27, -1, "FKG2"),  Row(17, 19, 25, 27, -1, "FKG3"),
    Row(17, 19, 25, 27, -1, "FKG4"),  Row(17, 19, 25, 27, -1, "FKG5"),  Row(17, 19, 25, 27, -1, "FKG6"),
    Row(17, 19, 25, 27, -1, "FKG7"),  Row(17, 19, 25, 27, -1, "FKG8"),  Row(17, 19, 25, 27, -1, "FKG9"),
    Row(17, 19, 25, 27, -1, "FKG10"), Row(17, 19, 25, 27, -1, "FKG11"), Row(17, 19, 25, 27, -1, "FKG12"),
    Row(17, 19, 25, 27, -1, "FKG13"), Row(17, 19, 25, 27, -1, "FKG14"), Row(17, 19, 25, 27, -1, "FKG15")};
const tag_QBBUTTON CFuncKeyGuide::m_satbResize[1] = {Row(4, 17, 4, 25, -1, "RSBOX1")};
const tag_QBBUTTON CFuncKeyGuide::m_satbMaxMin[1] = {Row(10, 17, 10, 25, 514, nullptr)};
const tag_QBBUTTON CFuncKeyGuide::m_satbGripAppBar[1] = {Row(8, 17, 8, 25, -1, "")};
const tag_QBBUTTON CFuncKeyGuide::m_satbGrip[1] = {Row(7, 17, 7, 25, -1, "")};

const tag_QBBUTTON CPalette::m_satbScrollL[1] = {Row(8, 17, 8, 25, -1, "BMBTN21")};
const tag_QBBUTTON CPalette::m_satbScrollR[1] = {Row(8, 17, 8, 25, -1, "BMBTN21_1")};
