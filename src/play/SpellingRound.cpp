/*
 * Pure string rules for the spelling round, all static and sharing no state. GetSpokenWord splits
 * a list line into the typed word and the spoken text, and CheckSpelling and AutomaticHint judge
 * what was typed. NextStep, StartReviewRound and RecordMiss drive the two review lists, putting
 * back their empty entry 0 whenever a list would be left empty. The speech builders wrap every
 * mention of the word in MapTag, so the balloon shows either stars or the word itself.
 */
#include "SpellingRound.h"

namespace {

// Only the first two separators split a line, so any later underscores stay in the sentence.
const QChar kSep = u'_';
const QString kStars = QStringLiteral("*****");

// The first n letters of the word, upper case, joined by sep.
QString upperLetters(const QString &word, qsizetype n, const QString &sep)
{
    // The loop stops at the word's end, so an n past its length gives the whole word:
    // upperLetters("cat", 5, ",") is "C,A,T".
    QString out;
    for (qsizetype i = 0; i < n && i < word.size(); ++i) {
        if (i > 0)
            out += sep;
        out += word.at(i).toUpper();
    }
    return out;
}

} // namespace

QString SpellingRound::GetSpokenWord(const QString &line, QString &strCurWord)
{
    const qsizetype p = line.indexOf(kSep);
    if (p < 0) {
        strCurWord = line;
        return line;
    }
    strCurWord = line.left(p);
    const QString rest = line.mid(p + 1);
    // Only a second separator brings in a sentence; with "cat_kat" the search finds none and q is
    // -1.
    const qsizetype q = rest.indexOf(kSep);
    if (q < 0) {
        // A pronunciation alone; none at all would leave the question naming no word.
        return rest.isEmpty() ? strCurWord : rest;
    }
    const QString pronunciation = rest.left(q);
    const QString sentence = rest.mid(q + 1);
    return (pronunciation.isEmpty() ? strCurWord : pronunciation) + QStringLiteral("? ") + sentence;
}

SpellingRound::Spelling SpellingRound::CheckSpelling(const QString &answer,
                                                     const QString &strCurWord)
{
    if (answer == strCurWord)
        return Spelling::Yes;
    if (answer.toLower() == strCurWord.toLower())
        return Spelling::CaseIncorrect;
    return Spelling::No;
}

QString SpellingRound::AutomaticHint(const QString &typed, const QString &word)
{
    // prefix counts the letters typed right from the start and suffix those typed right from the
    // end, both compared with case counting.
    const qsizetype n = word.size();
    qsizetype prefix = 0;
    while (prefix < typed.size() && prefix < n && typed.at(prefix) == word.at(prefix))
        ++prefix;
    qsizetype suffix = 0;
    // Trace cat / cats: prefix reaches 3, which is n, then drops to 2 while suffix stays 0, giving
    // "ca*".
    if (prefix == n) {
        // The answer begins with the whole word: keep its last letter back.
        if (prefix > 0)
            --prefix;
    } else {
        while (suffix < typed.size() && suffix < n &&
               typed.at(typed.size() - 1 - suffix) == word.at(n - 1 - suffix))
            ++suffix;
    }

    QString shown;
    if (prefix == 0 && suffix == 0) {
        // When nothing matched, 1, 2 or 3 letters are given by length; qMin keeps an empty word at
        // 0 letters, so it shows nothing.
        const qsizetype given = n <= 2 ? 1 : (n <= 4 ? 2 : 3);
        const qsizetype g = qMin(given, n);
        shown = word.left(g) + QString(n - g, u'*');
    } else if (suffix == n) {
        shown = u'*' + word.mid(1);
    } else {
        // Overlapping ends would show letters twice, so the smaller side is dropped, and a tie
        // drops the suffix: cat / cart gives prefix 2 and suffix 1, so "ca*".
        if (prefix + suffix >= n) {
            if (suffix <= prefix)
                suffix = 0;
            else
                prefix = 0;
        }
        shown = word.left(prefix) + QString(n - prefix - suffix, u'*') + word.right(suffix);
    }
    return QStringLiteral("Hint: ") + shown;
}

SpellingRound::Step SpellingRound::NextStep(int W, int M, int asked, int total, bool reviewing)
{
    // Trace a main round of 10 lines with 2 missed (W 2, asked 10, not reviewing): it goes on and
    // returns StartReview. A review of those 2 with no new miss (M 0, asked 2, reviewing) returns
    // EndOfList here.
    const bool goesOn = (W != 0 || asked != total) && (M != 0 || !(asked == W && reviewing));
    if (!goesOn)
        return Step::EndOfList;
    if (!reviewing && asked == total && W != 0)
        return Step::StartReview;
    if (reviewing && asked == W)
        return Step::StartReview;
    return Step::AskWord;
}

void SpellingRound::StartReviewRound(QStringList &words, QStringList &missed, bool &reviewing)
{
    // Only a later review swaps the lists; the first one asks strReviewWords as the main round
    // left it.
    if (reviewing) {
        words = missed;
        missed = EmptyReviewList();
    }
    // Putting back the empty entry 0 keeps W = size() - 1 true for the caller.
    if (words.isEmpty())
        words = EmptyReviewList();
    reviewing = true;
}

void SpellingRound::RecordMiss(QStringList &reviewList, const QString &line)
{
    // Putting back entry 0 first makes last() defined; only a repeat in a row is skipped, so a
    // line missed again after another word is added twice.
    if (reviewList.isEmpty())
        reviewList = EmptyReviewList();
    if (reviewList.last() != line)
        reviewList.append(line);
}

QString SpellingRound::MapTag(const QString &spoken, const QString &shown)
{
    QString s = spoken;
    QString b = shown;
    // Removing quotes leaves the four quotes of the tag as its only ones: MapTag("kat", "*****")
    // gives \map="kat"="*****"\.
    s.remove(u'"');
    b.remove(u'"');
    return QStringLiteral("\\map=\"") + s + QStringLiteral("\"=\"") + b + QStringLiteral("\"\\");
}

QString SpellingRound::MaskedWord(const QString &spoken)
{
    return MapTag(spoken, kStars);
}

QString SpellingRound::Question(const QString &spokenName, const QString &spoken)
{
    return spokenName + QStringLiteral(", how do you spell: ") + MaskedWord(spoken) + u'?';
}

QString SpellingRound::Retry(const QString &spoken)
{
    return QStringLiteral("How do you spell: ") + MaskedWord(spoken) + u'?';
}

QString SpellingRound::TryAgain(Spelling result, const QString &spokenName)
{
    if (result == Spelling::CaseIncorrect)
        return QStringLiteral("That was nearly right ") + spokenName +
               QStringLiteral(", but have a think about capital letters. Try again");
    return QStringLiteral("Sorry ") + spokenName + QStringLiteral(". Try again");
}

QString SpellingRound::CorrectSpellingIntro(const QString &spoken)
{
    return QStringLiteral("The correct spelling for: ") + MaskedWord(spoken) +
           QStringLiteral(" is");
}

QString SpellingRound::SpellOut(const QString &word)
{
    QString letters;
    for (const QChar c : word) {
        // Every letter, the last included, is followed by ", ", so "cat" is said as "C, A, T, "
        // while the balloon shows "cat".
        letters += c.toUpper();
        letters += QStringLiteral(", ");
    }
    return MapTag(letters, word);
}

QString SpellingRound::HintSpeech(const QString &word, const QString &spoken, int n)
{
    // An n of 0 or less is treated as 1; a single letter needs no separator, while longer hints
    // are joined by a comma with no space.
    if (n <= 1)
        return QStringLiteral("The first letter of ") + MaskedWord(spoken) +
               QStringLiteral(" is: ") + upperLetters(word, 1, {}) + u'.';
    return QStringLiteral("The first ") + QString::number(n) + QStringLiteral(" letters of ") +
           MaskedWord(spoken) + QStringLiteral(" are: ") +
           upperLetters(word, n, QStringLiteral(",")) + u'.';
}
