#pragma once

#include <QString>

// The authoring password guards the list screens and the settings screen (where it could
// otherwise simply be removed). Asks "Enter Password" with the typing hidden when a password
// is set. True when none is set or the right one was typed; a wrong one is told
// "Incorrect password"; an empty answer or Cancel gives false without a word.
// A stored key that is damaged matches nothing: that is said instead, with how to set a new one.
bool AskEditPassword();

// What a damaged stored password key is told: what happened and how to set a new password.
QString DamagedPasswordText(const QString &setFile);
