// The engine's style word (CConvertEngine::ExpressionStyle): the grammar
// set the analyser reads. 0 is the standard written style; bit 0x1000 is
// the colloquial style, and with one of the bits 0x04 to 0x80 beside it a
// regional colloquial set; 0x2000 is the literary style. The letters name
// the regions (docs/glossary.md).
#ifndef QUIB_CE_EXPRESSION_STYLE_H
#define QUIB_CE_EXPRESSION_STYLE_H

enum : short {
  kStyleColloquial = 0x1000,
  kStyleKY = 0x1004,
  kStyleCS = 0x1008,
  kStyleKS = 0x1010,
  kStyleCH = 0x1020,
  kStyleKT = 0x1040,
  kStyleHT = 0x1080,
  kStyleLiterary = 0x2000,
};

#endif  // QUIB_CE_EXPRESSION_STYLE_H
