#pragma once

// The state every screen shares, and the small services nearly every screen uses: loading
// the three characters, the praise phrases and the click sound.

#include "platform/agent/Agent.h"
#include "platform/ui/Dialogs.h"

#include <QPointer>
#include <QString>
#include <QVector>
#include <array>

namespace Common {

// Each group below is one road of the game; its comment says which screens set the values
// and which read them. reset() (tests) puts every value back to its start value.

// ---- The start-up and the paths ---------------------------------------------------------

// Branding, from Details.txt. Set by SplashScreen as it starts; read by SplashScreen and MainMenu
// (logos and the phone line), AboutBox and the introduction runner (the product's name).
inline qint32 lngSplashLogoWidth = 0;
inline qint32 lngMenuLogoWidth = 0;
inline QString strProductName;
inline QString strPhone;
inline QString strPhoneForeColor;
inline QString strPhoneBackColor;

// Horizontal resolution of the display, from the start-up check. Set by SplashScreen; read
// where the characters' places depend on it: the introduction runner, GameScreen and
// SpellingListCreator (800 pixels wide is laid out apart).
inline qint16 intScreenWidth = 0;

// The settings from the Set file. Set by MainMenu when it first activates and by
// SettingsScreen when the teacher saves. boolPlayIntro is read by MainMenu (whether the
// introduction plays) and SettingsScreen; strEditPassword by the password check in front of
// the authoring screens (EditPassword) and SettingsScreen; strDataPath, the folder holding
// Lists, QList, MathList and Lessons (the program folder or a shared folder), by every
// screen that reads or writes a list or lesson (ListKinds, ListChooser, the lesson
// screens, the section preview) and by the system information window.
inline bool boolPlayIntro = false;
inline QString strEditPassword;
inline QString strDataPath;

// The click sound's path, set and read by PlayClick alone.
inline QString strClickSound;

// ---- The main menu ----------------------------------------------------------------------

// Whether the menu has done its start work (read Set, bound the characters, played or
// skipped the introduction) in this run. Set and read by MainMenu alone.
inline bool boolMenuReady = false;

// ---- The game in progress ---------------------------------------------------------------

// What is played: "Spelling", "Quiz", "Math" or "Lesson", or, for a lesson's closing quiz,
// "Add Lesson - ..." / "Edit Lesson - ..." while an author picks it. Set by MainMenu's play
// buttons, PlayerNamesScreen, LessonPlayer (its closing quiz) and QuizTypeBox; read by
// ListChooser (which folder to list), MaintenanceHub, PlayerNamesScreen, GameScreen and its rounds
// (GameRound).
inline QString strGameKind;
// The chosen list: its full path and its name. Set by ListChooser, LessonPlayer (a closing
// quiz) and the section preview; read by GameScreen, which plays it, and by those setters.
inline QString strListPath;
inline QString strListName;

// Players: rows 0 .. intNumPlayers - 1; columns name, score, questions asked, hints used.
// intNumPlayers is set by PlayerCountScreen, the names by PlayerNamesScreen; GameScreen and its
// rounds (SpellingGameRound, MathGameRound) read them and keep the scores in strPlayers.
inline qint16 intNumPlayers = 0;
inline QVector<std::array<QString, 4>> strPlayers;

// Praise phrases, indices 1 to 18 (index 0 is unused). Filled by FillPraise, which GameScreen
// calls as a game starts; read by GameScreen.
inline std::array<QString, 19> strPraise;

// ---- The guided demonstrations ----------------------------------------------------------

// Which guided demo is running: making a spelling list, a quiz, a math quiz or a lesson.
// Set and cleared by ListChooser (where a first visit offers the demo) and GuidedDemo;
// read by MainMenu, SpellingListCreator and the quiz, math and lesson demos, which play their part
// when their flag is up.
inline bool boolSpellDemo = false;
inline bool boolQuizDemo = false;
inline bool boolMathDemo = false;
inline bool boolLessonDemo = false;

// ---- The characters ---------------------------------------------------------------------

// The characters: index 0 Merlin, 1 Genie, 2 Peedy, loaded through the Agent control in
// objAgent. While held here they outlive that control (the screen that loaded them may
// close and the next one go on using them); a new LoadCharacters replaces them.
// objAgent is set by every screen with an Agent control of its own as it binds it (the
// menu, the player screens, the chooser, the game, the list and lesson screens, the
// demonstration host); objCharacters is filled by LoadCharacters and GetCharacters below;
// both are read through character() and agent() by every screen and script the characters
// play in.
inline std::array<QPointer<Character>, 3> objCharacters;
inline QPointer<Agent> objAgent;
// The last request a screen asked of a character, kept so that a later step can wait for
// it or stop it. objRequest is set by whichever screen or script speaks or plays (the menu,
// the chooser, the list hub, the game and its rounds, the demo runner, the pronunciation
// test) and read by the waits of the same road (the introduction and lesson demos too);
// objRequest2 is the game's second speaker in the final scores (set by GameScreen), which the
// introduction scripts also wait on.
inline RequestPtr objRequest;
inline RequestPtr objRequest2;

// What a load of the characters found missing or damaged (the engine's words, naming the
// file), once its box was shown: the user chose to go on without them (No), so the run asks no
// more, and a later load that fails the same way raises 91, left out without a box as for a
// character that is not there. Set by LoadCharacters, and cleared by a load that finds all
// three; read by SpeechFailure below.
inline QString strCharactersMissing;

// The characters' slots in objCharacters, and the files they load from.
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

// ---- The shared services -----------------------------------------------------------------

// Loads Merlin, Genie and Peedy through objAgent and doubles their size. Raises the run-time
// error of whatever fails (91 when objAgent is not set); the characters loaded before the
// failure stay loaded, and once a file was found missing a later call on the same control
// takes them as they are.
void LoadCharacters();
// The box for a character whose files are missing or damaged (the engine's error
// AgentError::CharacterNotFound, whose description names what could not be read): what is
// missing and what to do.
QString CharacterFilesMissingText(const QString &description);
// The box of a screen whose characters could not speak: when their files were found missing
// or damaged this run, that is what it says (naming the file, in an OK box), never the
// speech-failure box's guess at the sound card; otherwise the speech-failure box.
void SpeechFailure(Dialogs::SpeechFailureVariant variant = Dialogs::SpeechFailureVariant::Standard);
// Takes hold of the three characters objAgent has loaded, loading nothing.
void GetCharacters();
// Whether objAgent holds all three characters (false when it is not set).
bool HoldsCharacters();
// A screen's own control bound again after another screen let the connection go still holds
// the characters it loaded: they are taken as they are (GetCharacters); otherwise they are
// loaded (LoadCharacters), with its errors.
void LoadOrGetCharacters();
// Fills strPraise (the game calls it as a game starts).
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
