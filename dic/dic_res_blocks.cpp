#include "dic/dic_res_blocks.h"

// Stand-in contents: the blocks have their names and sizes; the templates,
// the reading-code table, the first keys of a new file's blocks and the
// part-of-speech names come with the record-access code that uses them.
namespace {
const BYTE lpResBlockInfo[7504] = {};
const BYTE lpResCmnHeader[128] = {};
const BYTE lpResDicHinsiString[1120] = {};
const BYTE lpResDouble[514] = {};
const BYTE lpUserDicTopic[14] = {};
const BYTE lpFwdMatchUserDicTopic[22] = {};
const BYTE lpRes16CmnHeader[128] = {};
const BYTE lp16UserDicTopic[18] = {};
const BYTE lpResPDicCmnHeader[128] = {};
}  // namespace

const tagRESBLOCK g_ResBlocks[kResBlockCount] = {
    {"RESBLOCKINFO", lpResBlockInfo, sizeof lpResBlockInfo},
    {"RESCMNHEADER", lpResCmnHeader, sizeof lpResCmnHeader},
    {"RESDICHINSISTRING", lpResDicHinsiString, sizeof lpResDicHinsiString},
    {"RESDOUBLE", lpResDouble, sizeof lpResDouble},
    {"USERDICTOPIC", lpUserDicTopic, sizeof lpUserDicTopic},
    {"FWDMATCHUSERDICTOPIC", lpFwdMatchUserDicTopic, sizeof lpFwdMatchUserDicTopic},
    {"RES16CMNHEADER", lpRes16CmnHeader, sizeof lpRes16CmnHeader},
    {"16USERDICTOPIC", lp16UserDicTopic, sizeof lp16UserDicTopic},
    {"RESPDICCMNHEADER", lpResPDicCmnHeader, sizeof lpResPDicCmnHeader},
};
