#pragma once

// One question of an arithmetic quiz, as a line of its file holds it: the expression with its
// blanks removed, "_", the computed answer, "@", the question in words.
//
//   MathLine q;
//   if (MathLine::ParseMathLine(line, q)) { q.strMathExpr ... q.strMathAnswer ... q.strQuestion }
//
// The game reads the list with IsPlayable and leaves out every line it cannot play, so that
// ParseMathLine and MathAnswer::Check only ever meet lines that split and answers they can
// read.

#include <QString>

struct MathLine
{
    QString strMathExpr;   // before the first "_": what the blackboard shows
    QString strMathAnswer; // between that "_" and the first "@" after it: checked and spoken
    QString strQuestion;   // everything after that "@" (further "_" and "@" stay in it)

    // Splits a line. False, and all three fields empty, when the line has no "_" or no "@"
    // after its first "_". Nothing is trimmed.
    static bool ParseMathLine(const QString &line, MathLine &out);

    // True when the line splits and its answer has one of the three forms the evaluator
    // writes (see MathAnswer::IsUsableAnswer).
    static bool IsPlayable(const QString &line);
};
