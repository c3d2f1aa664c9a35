#pragma once

// Judges a player's answer to an arithmetic question: "right", "nearly right" (equal in value
// but not reduced) or wrong, or a message about a box that holds something other than a number.
// Plain logic: the game screen passes the texts of its answer boxes and reacts to the result.
//
// The answer (MathLine::strMathAnswer) has one of three forms, told apart by FormOf:
//   Decimal   "30", "2.5", "-.5"          one box, txtAnswer
//   Fraction  "3 over 4", "-3 over 4"     numerator and denominator boxes
//   Mixed     "1 and 3 over 4"            whole-number, numerator and denominator boxes
//
//   MathAnswer::Boxes typed;
//   typed.numerator = txtAnswerNumerator->text(); typed.denominator = txtAnswerDenom->text();
//   const MathAnswer::Result r = MathAnswer::Check(strMathAnswer, typed, spokenName);
//   switch (r.outcome) {
//   case MathAnswer::Outcome::NotANumber:  // speak r.message; the question stays open
//   case MathAnswer::Outcome::NearlyRight: // speak r.message; the question stays open
//   case MathAnswer::Outcome::Right:       // reward
//   case MathAnswer::Outcome::Wrong:       // retry or give the answer
//   }
//
// A box's text is a number when it is written in decimal notation: blanks, an optional "+" or
// "-", digits with at most one decimal point (".5" and "5." count), blanks; nothing else
// ("1,5", "1e3", "£2", "--3" and words are not numbers). An empty box is no error: it makes the
// answer wrong. Numbers are compared exactly, never through floating point. The boxes of a
// fraction take whole numbers: "3.0" counts as 3, "3.5" or a number beyond 64 bits is simply
// wrong.

#include <QString>

class MathAnswer
{
public:
    enum class Form { Decimal, Fraction, Mixed };
    enum class Box { None, Decimal, Whole, Numerator, Denominator };
    enum class Outcome { Right, NearlyRight, Wrong, NotANumber };

    // What the player typed. Only the boxes the answer's form shows are read: decimal for a
    // Decimal answer, numerator and denominator for a Fraction, all three for a Mixed one.
    struct Boxes
    {
        QString decimal;     // txtAnswer
        QString whole;       // txtAnswerWhole
        QString numerator;   // txtAnswerNumerator
        QString denominator; // txtAnswerDenom
    };

    struct Result
    {
        Outcome outcome = Outcome::Wrong;
        // NotANumber: the first box, in the order whole, numerator, denominator, that holds
        // something other than a number; None otherwise.
        Box box = Box::None;
        // What the character says for NotANumber and NearlyRight; empty otherwise.
        QString message;
    };

    // The form by the game's own tests: an answer holding "over" is a fraction, one holding
    // "and" as well a mixed number (case-sensitive); anything else is a decimal.
    static Form FormOf(const QString &answer);

    // True when the text is a number in the sense above.
    static bool IsNumber(const QString &text);

    // True when the answer is exactly in one of the forms the evaluator writes: a number;
    // "N over D"; "W and N over D" (single blanks; whole numbers with an optional "-" that fit
    // 64 bits; D not 0). The game leaves out lines whose answer is not usable.
    static bool IsUsableAnswer(const QString &answer);

    // Checks what was typed against the answer. name is inserted into the messages as it
    // stands: pass the player's name as it is spoken (lower case, made speech-safe).
    // An answer that is not usable is never right.
    static Result Check(const QString &answer, const Boxes &typed, const QString &name);

    // The messages, as Check puts them.
    static QString NotANumberMessage(Box box, const QString &name);
    static QString NearlyRightMessage(const QString &name);
};
