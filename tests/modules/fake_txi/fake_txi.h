// The control block of the stand-in text-drawing module that the text
// layer's tests build (fake_txi.cpp), read and set through its export
// FakeTxiControlBlock.
#ifndef QUIB_TESTS_MODULES_FAKE_TXI_FAKE_TXI_H
#define QUIB_TESTS_MODULES_FAKE_TXI_FAKE_TXI_H

struct FakeTxiControl {
  char lastEntry[32];      // the entry called last
  int calls;               // entries called
  int lastCount;           // text count of the last draw or measure
  unsigned heightAsked;    // the size record of the last new font
  unsigned verticalAsked;  // its option record
  int vertical;            // what TXIGetTextFont reports
  unsigned codePage;       // of the last conversion
  unsigned findFlag;       // of the last listing
  void* descriptorHandle;  // the handle TXICreateDC was given
};

typedef FakeTxiControl* (*PFN_FakeTxiControl)();

#endif  // QUIB_TESTS_MODULES_FAKE_TXI_FAKE_TXI_H
