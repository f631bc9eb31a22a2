// Opening help pages in the external help browser.
#pragma once

// Opens the URL (absolute, or relative to the configured help folder) in
// the browser that the input method's help configuration named. A request
// for the URL asked for less than 3 seconds before does nothing. Without a
// usable browser the error callback runs, or else a message box tells the
// user.
void Aedp_HelpInvoke(const char* url, void (*errorCallback)());
// Replaces the clock of the 3-second rule (seconds; tests).
void AedpP_SetHelpClock(double (*clock)());
