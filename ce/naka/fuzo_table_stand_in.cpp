// STAND-IN for the standard grammar-table set until its contents are
// generated: a set without rows, with which every ending and ancillary-word
// lookup finds nothing. The generated standard set replaces this file.
#include "ce/naka/fuzo_table.h"

const FUZO_TABLE HyoujunFuzoTable = {0,       0,       nullptr, nullptr, nullptr,
                                     nullptr, nullptr, nullptr, nullptr, 0};
