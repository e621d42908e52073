// The EFF's long word list for passphrases (7776 words), built in from
// Debian's diceware package (wordlist_en_eff.txt, CC BY 3.0 US, by the
// Electronic Frontier Foundation).
#pragma once

extern const char kEffWordList[];
