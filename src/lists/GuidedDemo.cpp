/*
 * Ends guided demos by clearing the four demo flags held in Common and unloading the list chooser.
 * End clears every flag, while Finish clears only the flag it is handed.
 */
#include "GuidedDemo.h"

#include "core/Common.h"
#include "play/ListChooser.h"

namespace GuidedDemo {

bool isRunning()
{
    return Common::boolSpellDemo || Common::boolQuizDemo || Common::boolMathDemo ||
           Common::boolLessonDemo;
}

void End()
{
    ListChooser::unloadInstance();
    Common::boolSpellDemo = false;
    Common::boolQuizDemo = false;
    Common::boolMathDemo = false;
    Common::boolLessonDemo = false;
}

void Finish(bool &kindFlag)
{
    // A demo started elsewhere has this flag unset, so the chooser is left alone.
    if (kindFlag)
        ListChooser::unloadInstance();
    kindFlag = false;
}

} // namespace GuidedDemo
