#pragma once

// The state every screen shares, and the small services nearly every screen uses: loading
// the three characters, the praise phrases and the click sound.

#include "platform/agent/Agent.h"

#include <QPointer>
#include <QString>
#include <QVector>
#include <array>

namespace Common {

// Branding, from Details.txt at start-up.
inline qint32 lngSplashLogoWidth = 0;
inline qint32 lngMenuLogoWidth = 0;
inline QString strProductName;
inline QString strPhone;
inline QString strPhoneForeColor;
inline QString strPhoneBackColor;

// Players: rows 0 .. intNumPlayers - 1; columns name, score, questions asked, hints used.
inline qint16 intNumPlayers = 0;
inline QVector<std::array<QString, 4>> strPlayers;

inline QString strGameKind;
inline QString strListPath;
inline QString strListName;

// The characters: index 0 Merlin, 1 Genie, 2 Peedy, loaded through the Agent control in
// objAgent. While held here they outlive that control (the screen that loaded them may
// close and the next one go on using them); a new LoadCharacters replaces them.
inline std::array<QPointer<Character>, 3> objCharacters;
inline QPointer<Agent> objAgent;
inline RequestPtr objRequest;
inline RequestPtr objRequest2;

inline bool boolMenuReady = false;
inline bool boolPlayIntro = false;
inline bool boolSpellDemo = false;
inline bool boolQuizDemo = false;
inline bool boolMathDemo = false;
inline bool boolLessonDemo = false;

// Praise phrases, indices 1 to 18 (index 0 is unused).
inline std::array<QString, 19> strPraise;

// Horizontal resolution of the display, from the start-up check.
inline qint16 intScreenWidth = 0;

inline QString strEditPassword;
inline QString strDataPath;
inline QString strClickSound;

constexpr int kMerlin = 0;
constexpr int kGenie = 1;
constexpr int kPeedy = 2;

struct CharacterFile
{
    const char *id;
    const char *file;
};
inline constexpr std::array<CharacterFile, 3> kCharacterFiles{
    {{"Merlin", "Merlin.acs"}, {"Genie", "Genie.acs"}, {"Peedy", "Peedy.acs"}}};

// Loads Merlin, Genie and Peedy through objAgent and doubles their size. Raises the run-time
// error of whatever fails (91 when objAgent is not set); the characters loaded before the
// failure stay loaded.
void LoadCharacters();
// Takes hold of the three characters objAgent has loaded, loading nothing.
void GetCharacters();
// Whether objAgent holds all three characters (false when it is not set).
bool HoldsCharacters();
// A screen's own control bound again after another screen let the connection go still holds
// the characters it loaded: they are taken as they are (GetCharacters); otherwise they are
// loaded (LoadCharacters), with its errors.
void LoadOrGetCharacters();
void FillPraise();
// Plays the click sound without waiting; a missing sound is silent.
void PlayClick();

// The character at index 0..2; raises run-time error 91 when it is not set (the connection
// was lost), as a call through an empty object variable would.
Character &character(int index);
// objAgent, or run-time error 91.
Agent &agent();

// Escapes text from outside (names, words, answers) before it goes into speech, so that a
// backslash in it cannot start a speech tag.
QString speechSafe(const QString &text);

// Clears everything to its start value (tests).
void reset();

} // namespace Common
