#include "Common.h"

#include "CharacterPlace.h"

#include "platform/files/AppPaths.h"
#include "platform/sound/Sound.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/RuntimeError.h"

#include <algorithm>

namespace Common {

namespace {
void doubleSize(Character &c)
{
    // The engine keeps sizes as 16-bit pixel counts; doubling past that is an overflow.
    const int h = c.Height() * 2;
    if (h > 32767)
        RuntimeError::raise(RuntimeError::Overflow);
    c.setHeight(h);
    const int w = c.Width() * 2;
    if (w > 32767)
        RuntimeError::raise(RuntimeError::Overflow);
    c.setWidth(w);
}

bool isHeld(const Character *c)
{
    return c && std::any_of(objCharacters.cbegin(), objCharacters.cend(),
                            [c](const QPointer<Character> &h) { return h.data() == c; });
}

// Puts c into slot i. The character it replaces goes: it was kept only because the slot
// held it, or it belongs to another control, and two of one character must never share
// the stage.
void hold(int i, Character *c)
{
    Agent::setHeldTest(isHeld);
    // A screen that gives the characters no part sends away those an earlier screen left.
    Form::setOnFront([](Form &screen) {
        if (!screen.usesCharacters())
            CharacterPlace::leaveStage();
    });
    const QPointer<Character> old = objCharacters[i];
    objCharacters[i] = c;
    if (!old || old == c || isHeld(old))
        return;
    auto *owner = qobject_cast<Agent *>(old->parent());
    if (!owner)
        delete old.data();
    else if (owner != objAgent.data())
        owner->characters().Unload(old->ID());
}
} // namespace

Agent &agent()
{
    if (!objAgent)
        RuntimeError::raise(RuntimeError::ObjectNotSet);
    return *objAgent;
}

Character &character(int index)
{
    if (index < 0 || index > 2)
        RuntimeError::raise(RuntimeError::SubscriptOutOfRange);
    if (!objCharacters[index])
        RuntimeError::raise(RuntimeError::ObjectNotSet);
    return *objCharacters[index];
}

void LoadCharacters()
{
    for (int i = 0; i < 3; ++i) {
        const auto &cf = kCharacterFiles[i];
        Characters &chars = agent().characters();
        // After a missing file, a control that loaded this character before the later one's
        // file failed holds it still, at its size: loaded again it would raise "already
        // loaded", a box the user can do nothing about, on every screen that tries again.
        // (With no file missing, a second load on one control is refused as the engine does.)
        Character *held = nullptr;
        if (!strCharactersMissing.isEmpty()) {
            try {
                held = chars.Item(QString::fromLatin1(cf.id));
            } catch (const RuntimeError &) {
            }
        }
        if (held) {
            hold(i, held);
            continue;
        }
        // Nothing waits on the load request.
        try {
            chars.Load(QString::fromLatin1(cf.id), QString::fromLatin1(cf.file));
        } catch (const RuntimeError &e) {
            if (e.number() != AgentError::CharacterNotFound)
                throw;
            // Asked once a run: after No the characters are simply not there.
            if (!strCharactersMissing.isEmpty())
                RuntimeError::raise(RuntimeError::ObjectNotSet);
            // Whichever screen loads them, the box says which file is missing or damaged and
            // what to do about it.
            strCharactersMissing = e.description();
            throw RuntimeError(e.number(), CharacterFilesMissingText(e.description()));
        }
        hold(i, chars.Item(QString::fromLatin1(cf.id)));
        doubleSize(*objCharacters[i]);
    }
    // All three came (their files were put back): a later failure to speak is the sound's.
    strCharactersMissing.clear();
}

QString CharacterFilesMissingText(const QString &description)
{
    return QStringLiteral("A file the characters need is missing or damaged: ") +
           description.trimmed() +
           QStringLiteral(". The installation did not complete properly. Please reinstall "
                          "Quorbel, or ask the person who looks after this computer to do so.");
}

void SpeechFailure(Dialogs::SpeechFailureVariant variant)
{
    if (strCharactersMissing.isEmpty())
        Dialogs::SpeechFailure(variant);
    else
        Dialogs::instance().MsgBox(CharacterFilesMissingText(strCharactersMissing),
                                   vbOKOnly | vbExclamation);
}

void GetCharacters()
{
    for (int i = 0; i < 3; ++i)
        hold(i, agent().characters().Item(QString::fromLatin1(kCharacterFiles[i].id)));
}

bool HoldsCharacters()
{
    if (!objAgent)
        return false;
    for (const auto &cf : kCharacterFiles) {
        try {
            if (!objAgent->characters().Item(QString::fromLatin1(cf.id)))
                return false;
        } catch (const RuntimeError &) {
            return false;
        }
    }
    return true;
}

void LoadOrGetCharacters()
{
    if (HoldsCharacters())
        GetCharacters();
    else
        LoadCharacters();
}

void FillPraise()
{
    static const char *const phrases[18] = {
        "\\EMP\\Good answer ",
        "\\EMP\\Difficult, I didn't know that one myself ",
        "\\EMP\\Very good ",
        "\\EMP\\You got that one right ",
        "\\EMP\\Excellent ",
        "\\EMP\\That's correct ",
        "\\EMP\\What a good answer ",
        "\\EMP\\You're so clever. That was a hard one ",
        "\\EMP\\That's correct. You made that one look easy ",
        "\\EMP\\Correct. You're too good ",
        "\\EMP\\That's another point to you ",
        "\\EMP\\Well done ",
        "\\EMP\\That's right ",
        "\\EMP\\You're right ",
        "\\EMP\\You're so smart ",
        "\\EMP\\Congratulations ",
        "\\EMP\\You're not just a pretty face ",
        "\\EMP\\Cute and clever too ",
    };
    for (int i = 0; i < 18; ++i)
        strPraise[i + 1] = QString::fromLatin1(phrases[i]);
}

void PlayClick()
{
    strClickSound = AppPaths::programFolder() + QStringLiteral("/Click7.wav");
    sndPlaySound(strClickSound, true);
}

QString speechSafe(const QString &text)
{
    QString out = text;
    out.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return out;
}

void reset()
{
    lngSplashLogoWidth = 0;
    lngMenuLogoWidth = 0;
    strProductName.clear();
    strPhone.clear();
    strPhoneForeColor.clear();
    strPhoneBackColor.clear();
    intNumPlayers = 0;
    strPlayers.clear();
    strGameKind.clear();
    strListPath.clear();
    strListName.clear();
    // Characters kept after their control went belong to nobody else.
    objCharacters = {};
    strCharactersMissing.clear();
    Agent::deleteKept();
    objAgent = nullptr;
    objRequest.reset();
    objRequest2.reset();
    boolMenuReady = false;
    boolPlayIntro = false;
    boolSpellDemo = false;
    boolQuizDemo = false;
    boolMathDemo = false;
    boolLessonDemo = false;
    strPraise = {};
    intScreenWidth = 0;
    strEditPassword.clear();
    strDataPath.clear();
    strClickSound.clear();
}

} // namespace Common
