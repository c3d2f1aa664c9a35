#include "PlayableKinds.h"

namespace PlayableKinds {

bool kindPlayable(const QString &kind)
{
    // Each kind is turned on here once its rounds (or the lesson player) play to the end.
    if (kind == QLatin1String("Spelling"))
        return true;
    if (kind == QLatin1String("Math"))
        return true;
    if (kind == QLatin1String("Quiz"))
        return true;
    if (kind == QLatin1String("Lesson"))
        return true;
    return false;
}

} // namespace PlayableKinds
