#include "PronunciationTest.h"

#include "core/CharacterPlace.h"
#include "core/Common.h"
#include "menu/MainMenu.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/RuntimeError.h"
#include "platform/ui/Waits.h"

namespace {

const QString kSpellingEmpty = QStringLiteral("You have not entered the spelling for the word. ");
const QString kPronunciationEmpty =
    QStringLiteral("You have not entered the pronunciation for the word. ");

Character &merlin()
{
    return Common::character(Common::kMerlin);
}

// The result of one step: go on, or stop the press (the program ended or the user was
// sent elsewhere).
enum class Step { Next, Stop };

} // namespace

const QList<PronunciationTest::Button> &PronunciationTest::buttons()
{
    static const QList<Button> table = {
        {QStringLiteral("cmdTestit"), kSpellingEmpty, true, false, Move::Creator, Hint::None, true},
        {QStringLiteral("cmdTest"), QStringLiteral("You have not entered a pronunciation to test."),
         false, true, Move::Creator, Hint::None, false},
        {QStringLiteral("cmdATest"), kSpellingEmpty, true, true, Move::None, Hint::None, false},
        {QStringLiteral("cmdATest2"), kPronunciationEmpty, true, true, Move::None, Hint::None,
         false},
        {QStringLiteral("cmdETest"), kSpellingEmpty, true, true, Move::Editor, Hint::Long, false},
        {QStringLiteral("cmdETest2"), kPronunciationEmpty, true, true, Move::EditorShort,
         Hint::Short, false},
    };
    return table;
}

const PronunciationTest::Button &PronunciationTest::button(const QString &name)
{
    for (const Button &b : buttons())
        if (b.name == name)
            return b;
    Q_UNREACHABLE();
}

QString PronunciationTest::longHint()
{
    return QStringLiteral("If I'm in your way just click on me, hold the mouse button down and "
                          "drag me out of the way.");
}

QString PronunciationTest::shortHint()
{
    return QStringLiteral("If I'm in your way just click on me and drag me.");
}

QString PronunciationTest::speechText(const QString &spoken, const QString &shown, bool fullStop)
{
    auto inTag = [](QString text) {
        text.replace(QLatin1Char('"'), QChar(0x201D));
        return text;
    };
    const QString q(QLatin1Char('"'));
    return QStringLiteral("\\Map=") + q + inTag(spoken) + q + QLatin1Char('=') + q + inTag(shown) +
           q + (fullStop ? QStringLiteral("\\.") : QStringLiteral("\\"));
}

void PronunciationTest::press(const Button &button, const QString &required, const QString &spoken,
                              const QString &shown, const Screen &screen)
{
    if (required.isEmpty()) {
        Dialogs::instance().MsgBox(button.emptyMessage);
        return;
    }

    auto moveMerlin = [&](Move move) {
        if (move == Move::None || !screen.placement)
            return;
        const QPoint p = screen.placement(move);
        merlin().MoveTo(p.x(), p.y());
    };

    // A lost object (error 91) is not reported: the characters are bound again on this
    // screen's own control and the step runs once more. Any other error, in the step or in
    // the rebinding, gets the standard error box.
    auto run = [&](const std::function<void()> &step) -> Step {
        for (int attempt = 0;; ++attempt) {
            try {
                step();
                return Step::Next;
            } catch (const RuntimeError &e) {
                if (e.number() != RuntimeError::ObjectNotSet || attempt > 0)
                    return Dialogs::StandardError(e.number(), e.description()) ? Step::Stop
                                                                               : Step::Next;
            }
            try {
                Common::objAgent = screen.ownAgent();
                Common::LoadCharacters();
                Common::GetCharacters();
                merlin().Show();
                moveMerlin(screen.rebindPlacement);
                merlin().Speak(longHint());
            } catch (const RuntimeError &e) {
                // 91: the characters' files were found missing earlier in the run, and that
                // box was answered.
                if (e.number() == RuntimeError::ObjectNotSet)
                    return Step::Next;
                return Dialogs::StandardError(e.number(), e.description()) ? Step::Stop
                                                                           : Step::Next;
            }
        }
    };

    // The connection check.
    if (run([&] {
            if (Common::agent().Connected())
                return;
            Common::objAgent = screen.ownAgent();
            Common::LoadCharacters();
            if (button.showOnRebind)
                merlin().Show();
            moveMerlin(button.moveOnRebind);
            if (button.hintOnRebind == Hint::Long)
                merlin().Speak(longHint());
            else if (button.hintOnRebind == Hint::Short)
                merlin().Speak(shortHint());
        }) == Step::Stop)
        return;

    if (button.showIfHidden && run([&] {
                                   if (!merlin().Visible())
                                       merlin().Show();
                               }) == Step::Stop)
        return;

    const QString text = speechText(spoken, shown, button.fullStop);
    RequestPtr request;
    if (run([&] {
            Character *c = Common::agent().characters().Item(QStringLiteral("Merlin"));
            if (!c)
                RuntimeError::raise(RuntimeError::ObjectNotSet);
            request = c->Speak(text);
            Common::objRequest = request;
        }) == Step::Stop)
        return;
    if (!request)
        return;

    // This press waits on its own request; an interrupted one ends the wait as well.
    int status = Request::Pending;
    if (!Waits::WaitForRequest(request, screen.form, &status))
        return;
    if (status != Request::Failed) {
        // Merlin stays where he is to be heard again, unless he hides a button or a box the
        // author needs: only then is he moved clear. Over part of the word table (larger than
        // him, and on these screens there is no place that misses it) he stays, so that he
        // does not hop about at every press.
        if (screen.form && !screen.form->isUnloaded() && !screen.form->isHidden())
            Form::guarded([&] {
                if (CharacterPlace::hidesControl(merlin(), screen.form))
                    CharacterPlace::standClear(merlin(), screen.form);
            });
        return;
    }

    Common::SpeechFailure();
    if (screen.mayLeave && !screen.mayLeave())
        return;
    MainMenu::instance().Show();
    if (screen.form)
        screen.form->Unload();
}
