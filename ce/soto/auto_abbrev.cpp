// CAutoAbbrev and CDicAutoAbbrev. STAND-IN until the prediction subsystem
// lands: no completion object is made yet, and closing its dictionaries has
// nothing to close.
#include "ce/soto/auto_abbrev.h"

CAutoAbbrev::~CAutoAbbrev() = default;

int CDicAutoAbbrev::CloseForwardMatchDic() { return 1; }

// No completion dictionary holds words yet: there is nothing to delete.
int CDicAutoAbbrev::DeleteDicAbbrevWord(unsigned long /*word*/) { return 1; }

void CAutoAbbrev::NotifyCeStatus(int) {}
// No completion list is made: its groups begin at the first candidate.
int CAutoAbbrev::GetNextKohoGroup(int) { return 0; }
int CAutoAbbrev::GetPrevKohoGroup(int) { return 0; }
int CDicAutoAbbrev::LearnDicAbbrevWord(unsigned long) { return 1; }
void CDicAutoAbbrev::NotifyConfirmation(const WCHAR*, int) {}
int CDicAutoAbbrev::IsZipHyoki(const WCHAR*, int, int) { return 0; }
int CDicAutoAbbrev::GetAutoDecisionData(const unsigned char*, short, void*) { return 0; }
