#pragma once

// One question of a multiple-choice quiz, as a line of its file holds it:
//   question "_" answer1 "_" answer2 "_" answer3 "_" answer4 "_" correct "_"
// (quizzes/QuizFile.h). The game needs only the first five "_" and the one character after
// the fifth: the last "_" may be missing, and a number written "10" is read as 1.
//
//   QuizLine q;
//   if (QuizLine::ParseQuizLine(line, q)) { q.strQuestion ... q.answer(k) ... q.dblCorrectAnswer }
//
// The game reads the list with IsPlayable and leaves out every line it cannot play (fewer
// than five "_", or no digit 1 to 4 right after the fifth), so that a question met in the
// middle of a game can always be asked, answered and corrected.

#include <QString>
#include <QStringList>

struct QuizLine
{
    QString strQuestion;         // before the first "_"
    QString strAnswer1;          // between the first and the second "_"
    QString strAnswer2;          // ... second and third
    QString strAnswer3;          // ... third and fourth
    QString strAnswer4;          // ... fourth and fifth
    double dblCorrectAnswer = 0; // the digit right after the fifth "_": 1 to 4

    // Answer k (1 to 4); an empty text for any other k.
    QString answer(int k) const;

    // Splits a line. False, and every field empty (the number 0), when the game cannot play
    // it (see IsPlayable). Nothing is trimmed; text after the digit is ignored.
    static bool ParseQuizLine(const QString &line, QuizLine &out);

    // True when the line has at least five "_" and the character right after the fifth is
    // a digit 1 to 4.
    static bool IsPlayable(const QString &line);

    // The lines the game can play, in their order; leftOut (when given) receives how many
    // were dropped.
    static QStringList PlayableLines(const QStringList &lines, int *leftOut = nullptr);
};
