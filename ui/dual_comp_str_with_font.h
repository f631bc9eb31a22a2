// CDualCompStrWithFont: a composition string whose converters follow the
// character set of a named font, each owned by the object.
#ifndef QUIB_UI_DUAL_COMP_STR_WITH_FONT_H
#define QUIB_UI_DUAL_COMP_STR_WITH_FONT_H

#include <memory>

#include "platform/core/comp_str.h"
#include "platform/core/dual_string.h"
#include "ui/font_converter.h"

class CDualCompStrWithFont : public CDualCompStr {
 public:
  // The UTF-16 form of text as one clause, no attributes, cursor and
  // change start 0.
  CDualCompStrWithFont(const CDualString& fontName, const CDualString& text);
  CDualCompStrWithFont(const CDualCompStrWithFont&) = delete;
  CDualCompStrWithFont& operator=(const CDualCompStrWithFont&) = delete;
  ~CDualCompStrWithFont() override;

  const CStringConverter* GetWtoAConverter() const override;
  const CStringConverter* GetAtoWConverter() const override;

 private:
  std::unique_ptr<CWtoAConvByFont> m_pWtoA;
  std::unique_ptr<CAtoWConvByFont> m_pAtoW;
};

#endif  // QUIB_UI_DUAL_COMP_STR_WITH_FONT_H
