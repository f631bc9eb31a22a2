// The converters of the user interface's text layer: code pages chosen by a
// named font, through the layer's conversions (ui/ucs_text.h). Each holds
// its own font description (null for an empty name); copying copies the
// description.
#ifndef QUIB_UI_FONT_CONVERTER_H
#define QUIB_UI_FONT_CONVERTER_H

#include <memory>

#include "platform/core/string_converter.h"

struct tag_LOGFONTU;

class CAtoWConvByFont : public CStringConverter {
 public:
  explicit CAtoWConvByFont(const CDualString& fontName);
  CAtoWConvByFont(const CAtoWConvByFont& other);
  CAtoWConvByFont& operator=(const CAtoWConvByFont&) = delete;
  ~CAtoWConvByFont() override;
  int Convert(const void*& source, int sourceLength, void*& target, int targetMax) const override;
  int SetNullToDst(void*& target) const override;
  const tag_LOGFONTU* GetFont() const { return m_pFont.get(); }

 private:
  std::unique_ptr<tag_LOGFONTU> m_pFont;
};

class CWtoAConvByFont : public virtual CStringConverter {
 public:
  explicit CWtoAConvByFont(const CDualString& fontName);
  CWtoAConvByFont(const CWtoAConvByFont& other);
  CWtoAConvByFont& operator=(const CWtoAConvByFont&) = delete;
  ~CWtoAConvByFont() override;
  int Convert(const void*& source, int sourceLength, void*& target, int targetMax) const override;
  int SetNullToDst(void*& target) const override;
  const tag_LOGFONTU* GetFont() const { return m_pFont.get(); }

 private:
  std::unique_ptr<tag_LOGFONTU> m_pFont;
};

#endif  // QUIB_UI_FONT_CONVERTER_H
