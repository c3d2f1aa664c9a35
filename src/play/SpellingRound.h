#pragma once

// The rules of a spelling round that need no screen: how a list line splits into the word to
// type and the words to say, how a typed answer is judged, the automatic hint, when the game
// goes on or a review round starts, and every speech that names the word being asked.
//
// A spelling list line is   spelling "_" pronunciation "_" sentence   (lists/SpellingListFile.h).
//
// The word being asked is never shown: every speech that says it goes through MapTag, whose
// balloon text is "*****" (MaskedWord), except the spelling-out after a miss, whose balloon
// shows the word while the character says its letters (SpellOut).
//
// How the game screen uses these (one player unless said otherwise):
//
//   AskNextWord:
//     switch (NextStep(W, M, intAskedCount, intTotalQuestions, boolReviewing))
//       EndOfList    -> SpeakEndOfList; no button enabled again
//       StartReview  -> Merlin: "Let's go over some of those words again." (waited for);
//                       StartReviewRound(strReviewWords, strReviewMissed, boolReviewing);
//                       intCurItem = intAskedCount = 0; then ask as below
//       AskWord      -> ask as below
//     ask: line = review word or drawn line; spoken = GetSpokenWord(line, strCurWord);
//          Speak(Question(name, spoken))
//   GO:     CheckSpelling(txtAnswer, strCurWord)
//     Yes            -> reward, AskNextWord
//     one player     -> Speak(TryAgain(result, name)); Speak(Retry(spoken));
//                       lblHint = AutomaticHint(typed, strCurWord);
//                       RecordMiss(boolReviewing ? strReviewMissed : strReviewWords, line)
//     several        -> "Sorry " name "." (and the capital-letters speeches);
//                       Speak(CorrectSpellingIntro(spoken)); Speak(SpellOut(strCurWord))
//   Hint:   Speak(HintSpeech(strCurWord, spoken, n))   Replay: Speak(Retry(spoken))
//   Pass:   "You passed on that one " name; CorrectSpellingIntro; SpellOut
//
// W and M are the numbers of words in strReviewWords and strReviewMissed: the screen keeps
// both lists with an empty entry at index 0, as they are built here, so W = size() - 1.
// Names passed in are as they are spoken: the player's name in lower case and already made
// safe for speech (the game screen's spokenName()); they are put in as they come.

#include <QString>
#include <QStringList>

class SpellingRound
{
public:
    // Splits a list line. strCurWord receives the word to type (the text before the first
    // "_", or the whole line when it has none); the result is what the character says:
    //   "cat"                  -> "cat"
    //   "cat_kat"              -> "kat"
    //   "cat__The cat sat."    -> "cat? The cat sat."   (no pronunciation: the word)
    //   "cat_kat_The cat sat." -> "kat? The cat sat."
    //   "cat_"                 -> "cat"   (nothing after the only "_": the word itself)
    // A blank line asks an empty word and says nothing.
    static QString GetSpokenWord(const QString &line, QString &strCurWord);

    enum class Spelling { Yes, CaseIncorrect, No };
    // Yes when the answer is the word exactly (case counts, no blank trimmed: "cat " is
    // wrong); CaseIncorrect when only letter case differs; No otherwise. An empty word is
    // spelled right by an empty answer.
    static Spelling CheckSpelling(const QString &answer, const QString &strCurWord);

    // The automatic hint shown in lblHint after a one-player miss: "Hint: " followed by the
    // letters the typed text got right at the start and at the end of the word, "*" for each
    // letter in between (case counts):
    //   elephant / elefant -> "Hint: ele**ant"     cat / cats -> "Hint: ca*"
    //   cat / scat         -> "Hint: *at"           cat / dog  -> "Hint: ca*"
    //   elephant / xyz     -> "Hint: ele*****"      cat / cart -> "Hint: ca*"
    //   abcd / abxcd       -> "Hint: ab**"          cat / Cat  -> "Hint: *at"
    // When nothing matches, the first 1, 2 or 3 letters are given (words of 1-2, 3-4, 5 or
    // more letters). The last letter is never given away by a start that holds the whole
    // word. An empty word gives "Hint: ".
    static QString AutomaticHint(const QString &typed, const QString &strCurWord);

    enum class Step { AskWord, StartReview, EndOfList };
    // What AskNextWord does next. W and M: words in strReviewWords and strReviewMissed (not
    // counting their empty entry 0). The game goes on while (W > 0 or asked != total) and
    // (M > 0 or not (reviewing and asked == W)); otherwise the list is over. A review round
    // starts when the main round has just ended with words missed (not reviewing, asked ==
    // total, W > 0), or a review round has just ended with words missed again (reviewing,
    // asked == W, M > 0).
    static Step NextStep(int W, int M, int intAskedCount, int intTotalQuestions,
                         bool boolReviewing);

    // Starts a review round: the first one asks the words missed in the main round
    // (strReviewWords as it is); a later one asks those missed in the last review, which
    // become strReviewWords while strReviewMissed starts empty again. Sets boolReviewing.
    // The caller sets intCurItem and intAskedCount to 0.
    static void StartReviewRound(QStringList &strReviewWords, QStringList &strReviewMissed,
                                 bool &boolReviewing);

    // A new review list: its single empty entry 0.
    static QStringList EmptyReviewList() { return {QString()}; }

    // Records a missed line at the end of a review list, unless it is already its last entry
    // (a word missed several times in a row is recorded once). The empty entry 0 counts as
    // the last entry of an empty list.
    static void RecordMiss(QStringList &reviewList, const QString &line);

    // The one speech tag that makes a character say one text while its balloon shows
    // another: \map="spoken"="shown"\ . Double quotes are dropped from both texts (they are
    // never heard), so text from a list can neither close the tag early nor open another.
    static QString MapTag(const QString &spoken, const QString &shown);
    // The word being asked, said but shown as "*****".
    static QString MaskedWord(const QString &spoken);

    // name ", how do you spell: " <masked> "?"   (the question)
    static QString Question(const QString &spokenName, const QString &spoken);
    // "How do you spell: " <masked> "?"   (the retry after a miss, and Replay)
    static QString Retry(const QString &spoken);
    // "Sorry <name>. Try again" or "That was nearly right <name>, but have a think about
    // capital letters. Try again" (one player, after a miss).
    static QString TryAgain(Spelling result, const QString &spokenName);
    // "The correct spelling for: " <masked> " is"
    static QString CorrectSpellingIntro(const QString &spoken);
    // The word spelled out letter by letter, "C, A, T, ", while the balloon shows the word.
    static QString SpellOut(const QString &strCurWord);
    // The Hint button's speech for n letters (1 to the word's length):
    //   n = 1: "The first letter of " <masked> " is: E."
    //   n > 1: "The first 3 letters of " <masked> " are: E,L,E."
    static QString HintSpeech(const QString &strCurWord, const QString &spoken, int n);
};
