#include "GuidedDemo.h"

#include "core/Common.h"
#include "play/frmChooseList1.h"

namespace GuidedDemo {

bool isRunning()
{
    return Common::boolSpellDemo || Common::boolQuizDemo || Common::boolMathDemo ||
           Common::boolLessonDemo;
}

void End()
{
    frmChooseList1::unloadInstance();
    Common::boolSpellDemo = false;
    Common::boolQuizDemo = false;
    Common::boolMathDemo = false;
    Common::boolLessonDemo = false;
}

void Finish(bool &kindFlag)
{
    if (kindFlag)
        frmChooseList1::unloadInstance();
    kindFlag = false;
}

} // namespace GuidedDemo
