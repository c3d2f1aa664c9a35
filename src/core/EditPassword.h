#pragma once

// The authoring password guards the list screens and the settings screen (where it could
// otherwise simply be removed). Asks "Enter Password" with the typing hidden when a password
// is set. True when none is set or the right one was typed; a wrong one is told
// "Incorrect password"; an empty answer or Cancel gives false without a word.
bool AskEditPassword();
