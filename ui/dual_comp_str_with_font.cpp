/*
 * Builds a composition string from plain text and lends out two converters made for one named
 * font.
 */
#include "ui/dual_comp_str_with_font.h"

#include "shell/ui_services.h"

// The base is constructed before either converter exists, so its constructor cannot reach them
// through the overrides.
CDualCompStrWithFont::CDualCompStrWithFont(const CDualString& fontName, const CDualString& text)
    : CDualCompStr(text.GetStringW().c_str(), static_cast<int>(text.GetStringW().size()), 0,
                   nullptr, nullptr, 0, 0),
      m_pWtoA(new CWtoAConvByFont(fontName)),
      m_pAtoW(new CAtoWConvByFont(fontName)) {}

CDualCompStrWithFont::~CDualCompStrWithFont() = default;

std::unique_ptr<CDualCompStr> NewCompStrWithFont(const CDualString& fontName,
                                                 const CDualString& text) {
  return std::make_unique<CDualCompStrWithFont>(fontName, text);
}

// The object keeps ownership; the pointer is valid only while it lives.
const CStringConverter* CDualCompStrWithFont::GetWtoAConverter() const { return m_pWtoA.get(); }

const CStringConverter* CDualCompStrWithFont::GetAtoWConverter() const { return m_pAtoW.get(); }
