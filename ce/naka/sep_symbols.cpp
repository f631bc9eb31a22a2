/*
 * Holds the symbol classes as byte tables without terminators; InSepTable takes each length from
 * the array type, so a size changed here must change in the header too.
 */
#include "ce/naka/sep_symbols.h"

#include "ce/naka/yomi_kana.h"

using namespace yomi;

const unsigned char MitTabl1[13] = {' ', '!', '"', '(', ')',        '?',        '[',
                                    ']', '{', '}', kOpenKagi, kCloseKagi, kNakaguro};
const unsigned char MitTabl2_Kuten[4] = {',', '.', kMaru, kTen};
// Sorted ascending.
const unsigned char MitTabl2_Moji[4] = {kWo, kNo, kYa, kRu};
const unsigned char MitTabl3[21] = {'#', '$', '%',  '&', '\'', '*', '+', '-', '/', ':',   ';',
                                    '<', '=', '>',  '@', '\\', '^', '_', '|', '~', kChoon};
// These overlap the other classes: '>' is also in MitTabl3, the rest in MitTabl1.
const unsigned char MigiTbl[6] = {'"', ')', '>', ']', '}', kCloseKagi};
