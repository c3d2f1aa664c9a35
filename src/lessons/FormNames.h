#pragma once

// The names the lesson screens and their small windows go by at run time. They are values,
// not class names: the row dialog and the quiz-kind box compare strCallingForm with the
// first two to know which screen opened them, and the last two are the windows' object
// names. They keep their spelling whatever the classes are called.

#include <QString>

namespace FormNames {

// What the lesson creation and editing screens put in strCallingForm.
inline const QString kLessonCreation = QStringLiteral("frmAddLesson");
inline const QString kLessonEditing = QStringLiteral("frmEditLesson");

// The object names of the row dialog and the quiz-kind box.
inline const QString kRowDialog = QStringLiteral("frmDlg");
inline const QString kQuizType = QStringLiteral("frmQuizType");

} // namespace FormNames
