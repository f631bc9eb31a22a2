// The per-profile settings the windows read, each by its field's offset in
// the settings the profile reader copied into the shared block
// (UISetting, CUIPalWnd::Setting).
#ifndef QUIB_UI_UI_SETTINGS_H
#define QUIB_UI_UI_SETTINGS_H

#include <cstddef>

// Raising the composition's windows; a changed composition or candidate
// list paints its windows at once.
constexpr size_t kSettingZOrder = 16;
constexpr size_t kSettingCompUpdate = 24;
constexpr size_t kSettingCandidateUpdate = 28;
// The text size of the candidate and comment windows: 0 the composition's
// font, 1 standard, 2 enlarged; the enlarged size (percent of the base
// height); the temporarily enlarged (maximised) size, percent of the
// normal height.
constexpr size_t kSettingSizeMode = 44;
constexpr size_t kSettingSizePercent = 48;
constexpr size_t kSettingExpandPercent = 52;
// The palette's buttons: their size, count and rows.
constexpr size_t kSettingButtonSize = 76;
constexpr size_t kSettingButtonCount = 80;
constexpr size_t kSettingButtonRow = 84;
constexpr size_t kSettingToolTips = 340;
// The input mode shown at the caret, for how long, and in detail (the large
// pictures with letters rather than the small marks).
constexpr size_t kSettingCaretModeTip = 364;
constexpr size_t kSettingCaretModeTime = 368;
constexpr size_t kSettingCaretModeDetail = 400;
// The Zorvet controller's start delay (ms), the association tip's wait.
constexpr size_t kSettingZorvetDelay = 384;
constexpr size_t kSettingBackground = 392;
constexpr size_t kSettingGreyUnusable = 396;
// "同音語用例の表示": the homonyms' usage examples shown.
constexpr size_t kSettingUsageExamples = 412;
constexpr size_t kSettingReferenceAutoOpen = 416;
// The palette's icon kept out of the notification area.
constexpr size_t kSettingNoTray = 420;
// "推測変換候補の入力位置強制表示": the completion tip at the input position
// (0 no, 1 yes, 2 compatibility).
constexpr size_t kSettingTipAtInput = 424;
// A new composition form renews the font only while the composition's
// windows exist.
constexpr size_t kSettingOptimiseDisplay = 436;
constexpr size_t kSettingAutoMax = 448;
// The palettes' colours, translucency and its alpha.
constexpr size_t kSettingGradation = 452;
constexpr size_t kSettingBackColour1 = 456;
constexpr size_t kSettingBackColour2 = 460;
constexpr size_t kSettingTextColour = 464;
constexpr size_t kSettingTranslucent = 484;
constexpr size_t kSettingAlpha = 488;
// The spelling state of an English list shown.
constexpr size_t kSettingSpellTip = 468;
// The candidate list always in the default gothic face.
constexpr size_t kSettingFixedFont = 480;
// The candidate places numbered by the select keys (1), and those ten
// virtual keys.
constexpr size_t kSettingSelectKeyMode = 496;
constexpr size_t kSettingSelectKeys = 500;
// The palette shown while Japanese input is off.
constexpr size_t kSettingShowWhenOff = 544;
// The delay of the caret tip after a composition change.
constexpr size_t kSettingCaretTipDelay = 548;
constexpr size_t kSettingModeButtons = 560;
// The composition's face (32 bytes of text, empty for none).
constexpr size_t kSettingCompFace = 832;
constexpr size_t kSettingIndicator = 864;
// The fixed-form entry and the greeting collection of the text palette.
constexpr size_t kSettingFixedForm = 896;
constexpr size_t kSettingGreeting = 900;
// "ツールチップ候補フォント拡張": tips take the context's font.
constexpr size_t kSettingTipFontOfContext = 912;
constexpr size_t kSettingPredictionLookup = 920;
// The candidate window's events.
constexpr size_t kSettingCandidateEvents = 924;
// No status refresh for the browser's notifications.
constexpr size_t kSettingBrowserNotify = 932;

#endif  // QUIB_UI_UI_SETTINGS_H
