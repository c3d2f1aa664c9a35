#pragma once

#include <QString>

// A lesson's closing quiz as the list chooser hands it to a lesson screen: the chosen file's
// name goes into the screen's lblQuiz (its "Tag" property the kind word, "Spelling", "Quiz"
// or "Math") and the lesson counts as changed, so leaving the screen asks to save it.
namespace ClosingQuiz {

// Why a quiz of this name cannot close a lesson (empty when it can): the lesson file keeps
// its rows apart with "~" and holds only the characters of its 8-bit text.
QString refusal(const QString &name);

// Writes the chosen quiz into the lblQuiz of the lesson screen the chooser works for
// (editLesson: the editing screen, else the creation screen). Only a screen that is loaded
// is written; none is loaded for it. Returns false, with the reason shown, when the quiz is
// refused; nothing is written then.
bool Take(bool editLesson, const QString &name, const QString &kindWord);

} // namespace ClosingQuiz
