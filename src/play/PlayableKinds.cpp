#include "PlayableKinds.h"

namespace PlayableKinds {

bool kindPlayable(const QString &kind)
{
    // No kind has its rounds yet: the game screen and the lesson player come later, and
    // each turns its own kinds on here.
    Q_UNUSED(kind);
    return false;
}

} // namespace PlayableKinds
