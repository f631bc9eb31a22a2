// CAddrMgr: the analyser's cache of addresses by clause. Declared with what
// the editing code calls of it; the address derivation of clause
// segmentation defines it.
#ifndef QUIB_CE_NAKA_ADDR_MGR_H
#define QUIB_CE_NAKA_ADDR_MGR_H

class CAddrMgr {
 public:
  // Clears the per-clause prefecture cache from clause n on (0: all).
  void initializeClauseCache(short n);
};

#endif  // QUIB_CE_NAKA_ADDR_MGR_H
