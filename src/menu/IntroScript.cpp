/*
 * Defines the two scripted menu introductions as constant step lists, and names the request slots
 * for the runner's trace lines. Each script holds a name, its steps in order, and the box text
 * shown when the first wait's request fails; IntroRunner::run walks the steps one by one. Action
 * steps queue a request on a character, and when given a Slot they keep that request there. The
 * wait steps after them poll those same slots, so each wait must name a slot that an earlier step
 * filled; an empty slot raises ObjectNotSet and the runner ends the introduction. The IntroRequest
 * slots belong to the menu, while the Request slots are shared with other screens.
 */
#include "IntroScript.h"

#include "platform/ui/Dialogs.h"

namespace Intro {

using namespace Build;

namespace {

// These are indices handed to Common::character. The runner's stop block stops and clears
// characters 0 to 2 by index, so these three values are the ones it reaches.
constexpr int kMerlin = 0;
// Genie's index. In IntroTwo this character is sent to the triple wammy spot.
constexpr int kGenie = 1;
// Peedy's index, the last one the stop block's loops reach.
constexpr int kPeedy = 2;

} // namespace

// Merlin greets the players, finds Genie and Peedy asleep, brings them on with a spell and
// wakes them with a trumpet call; Genie visits the makeup department; Genie names the game
// buttons. All three stay on screen at the end.
const Script &IntroOne()
{
    // The script is built once, on the first call, and kept for the rest of the run. Step 4 is its
    // only first wait: if Merlin's hello at step 3 ends Failed, the runner shows the
    // speech-failure text and returns before step 5, leaving Merlin on screen. As an example,
    // suppose a button is used during step 24. If DoMagic2 is still queued behind the speeches, it
    // is Pending, so all three characters are stopped, their Move, Speak, Play and Get requests
    // are cleared, and the menu closes. If DoMagic2 is already playing, no stop block runs, and
    // the introduction simply ends at that wait.
    static const Script script{
        QStringLiteral("IntroOne"),
        {
            show(kMerlin),                                                // 1
            play(kMerlin, "Greet"),                                       // 2
            speak(kMerlin, "Hello. Merlin is here!", Slot::IntroRequest), // 3
            firstWait(Slot::IntroRequest),                                // 4
            greeting(kMerlin),                                            // 5
            moveTo(kMerlin, px(500), introY()),                           // 6
            speak(kMerlin,
                  "When Genie and Peedy arrive we'll be ready to help you learn faster!"), // 7
            play(kMerlin, "Explain"),                                                      // 8
            speak(kMerlin, "Learning new things can be a lot of fun."),                    // 9
            speak(kMerlin, "By the way, if you want to get started right away just click a button. "
                           "Don't worry about interrupting me!"),                // 10
            play(kMerlin, "Pleased"),                                            // 11
            play(kMerlin, "think"),                                              // 12
            speak(kMerlin, "I don't know where Genie and Peedy are right now."), // 13
            play(kMerlin, "Alert"),                                              // 14
            speak(kMerlin, "Lets see if I can find them."),                      // 15
            play(kMerlin, "Search"),                                             // 16
            speak(kMerlin, "They're having a nap again!"),                       // 17
            play(kMerlin, "think"),                                              // 18
            speak(kMerlin, "Got an idea!"),                                      // 19
            play(kMerlin, "Suggest"),                                            // 20
            speak(kMerlin, "We can play a little trick on them. I'll use magic to bring them out "
                           "here without them knowing."),                              // 21
            speak(kMerlin, "Abracadabra hokus pokus! Bring the sleepers into focus!"), // 22
            play(kMerlin, "DoMagic2", Slot::IntroRequest),                             // 23
            interruptibleWait(Slot::IntroRequest),                                     // 24
            show(kGenie, Slot::IntroRequest),                                          // 25
            interruptibleWait(Slot::IntroRequest),                                     // 26
            play(kGenie, "idle3_2"),                                                   // 27
            moveTo(kPeedy, px(150), px(100)),                                          // 28
            show(kPeedy),                                                              // 29
            play(kPeedy, "idle3_2"),                                                   // 30
            speak(kMerlin,
                  "There they are! The sleeping boobies, uh I mean, sleeping beauties."), // 31
            speak(kMerlin, "Do you like naps? Genie and Peedy sure do."),                 // 32
            speak(kMerlin, "I think it's time we woke them up."),                         // 33
            moveTo(kMerlin, px(400), px(200)),                                            // 34
            play(kMerlin, "Pleased"),                                                     // 35
            play(kMerlin, "Announce", Slot::IntroRequest),                                // 36
            interruptibleWait(Slot::IntroRequest),                                        // 37
            stop(kGenie),                                                                 // 38
            stop(kPeedy),                                                                 // 39
            play(kGenie, "Surprised", Slot::IntroRequest),                                // 40
            play(kGenie, "Decline"),                                                      // 41
            play(kPeedy, "Surprised", Slot::IntroRequest2),                               // 42
            play(kGenie, "Lookleft"),                                                     // 43
            play(kPeedy, "Confused"),                                                     // 44
            play(kGenie, "Confused"),                                                     // 45
            interruptibleWait(Slot::IntroRequest, Slot::IntroRequest2),                   // 46
            speak(kPeedy, "What was that terrible noise?", Slot::IntroRequest),           // 47
            play(kMerlin, "Pleased"),                                                     // 48
            interruptibleWait(Slot::IntroRequest),                                        // 49
            speak(kPeedy,
                  "I must be dreaming. I just dreamed I heard a nasty blue wizard blowing on a "
                  "trumpet!",
                  Slot::IntroRequest),             // 50
            play(kMerlin, "Decline"),              // 51
            interruptibleWait(Slot::IntroRequest), // 52
            play(kGenie, "Uncertain"),             // 53
            speak(kGenie, "Me too! It was a nightmare, big nasty blue wizard woke me up.",
                  Slot::IntroRequest),               // 54
            plainWait(Slot::IntroRequest),           // 55
            play(kGenie, "Sad", Slot::IntroRequest), // 56
            interruptibleWait(Slot::IntroRequest),   // 57
            play(kPeedy, "LookLeft"),                // 58
            speak(kPeedy, "It was you wasn't it Merlin? I should have known.",
                  Slot::IntroRequest),                                            // 59
            interruptibleWait(Slot::IntroRequest),                                // 60
            speak(kMerlin, "Sorry Peedy. It was me, but we have a player here!"), // 61
            play(kMerlin, "Pleased", Slot::IntroRequest),                         // 62
            interruptibleWait(Slot::IntroRequest),                                // 63
            play(kPeedy, "Pleased", Slot::IntroRequest),                          // 64
            plainWait(Slot::IntroRequest),                                        // 65
            play(kGenie, "Pleased"),                                              // 66
            speak(kPeedy,
                  "Well! That's different. I am always ready to play the game. Hello to all the "
                  "players.",
                  Slot::IntroRequest),                                            // 67
            interruptibleWait(Slot::IntroRequest),                                // 68
            play(kPeedy, "gestureleft"),                                          // 69
            speak(kPeedy, "Lets start the game right away.", Slot::IntroRequest), // 70
            interruptibleWait(Slot::IntroRequest),                                // 71
            play(kGenie, "Getattention"),                                         // 72
            speak(kGenie,
                  "No wait! I can't appear before my players without going to the makeup "
                  "department first. Wait a moment.",
                  Slot::IntroRequest),                                                    // 73
            interruptibleWait(Slot::IntroRequest),                                        // 74
            play(kGenie, "Process", Slot::IntroRequest),                                  // 75
            interruptibleWait(Slot::IntroRequest),                                        // 76
            play(kGenie, "Explain"),                                                      // 77
            speak(kGenie, "All done. That didn't take long did it?", Slot::IntroRequest), // 78
            interruptibleWait(Slot::IntroRequest),                                        // 79
            play(kPeedy, "Lookright"),                                                    // 80
            speak(kPeedy,
                  "You're still very blue Genie. If you came back green, that would be worth the "
                  "wait, but you're still very blue. Lets play the Game!",
                  Slot::IntroRequest2),             // 81
            interruptibleWait(Slot::IntroRequest2), // 82
            speak(kGenie, "A Genie is never green. Besides, blue is cool!",
                  Slot::IntroRequest),                                        // 83
            plainWait(Slot::IntroRequest),                                    // 84
            speak(kMerlin, " When you're ready just click the play button."), // 85
            play(kMerlin, "Uncertain"),                                       // 86
            play(kMerlin, "Idle2_1"),                                         // 87
            play(kMerlin, "Getattention"),                                    // 88
            speak(kMerlin, "Come on! Lets get the show on the road. Click the Play button.",
                  Slot::IntroRequest),             // 89
            interruptibleWait(Slot::IntroRequest), // 90
            play(kGenie, "GestureLeft"),           // 91
            speak(kMerlin, "Genie, some directions for our player please",
                  Slot::IntroRequest),             // 92
            interruptibleWait(Slot::IntroRequest), // 93
            play(kGenie, "GestureLeft"),           // 94
            speak(kGenie, "Here are the game play buttons. To play Spelling click: Play Spelling!",
                  Slot::IntroRequest),     // 95
            plainWait(Slot::IntroRequest), // 96
            play(kGenie, "Alert"),         // 97
            speak(kGenie,
                  "To play a Quiz, click: You guessed it. Play a Quiz!! and  of course, to play a "
                  "math game click. Play a math game!! Go ahead. Click a button.",
                  Slot::IntroRequest),     // 98
            plainWait(Slot::IntroRequest), // 99
            release(),                     // 100
        },
        Dialogs::speechFailureText()};
    // The caller receives a reference to the static object, so it stays valid after return and
    // every call gives the same script. Step 5 builds its greeting from the branding product name,
    // passed through speechSafe. Steps 6 and 28 resolve their coordinates when the runner reaches
    // them: introY() reads the menu's intIntroY, or gives 0 when the host supplies none. Step 46
    // waits until both Surprised requests, Genie's and Peedy's, have finished. Step 100 empties
    // both menu slots, so the last requests are no longer held once the script ends.
    return script;
}

// Merlin welcomes the players and introduces his friends; Peedy pops up on Merlin's foot;
// the three find the players and give them the triple wammy; Genie and Peedy say good-bye
// and hide, Merlin stays.
const Script &IntroTwo()
{
    // Unlike IntroOne, most of this script's requests go to objRequest and objRequest2. A screen
    // opened while the introduction runs may overwrite those slots, and because each poll reads
    // the slot again, the wait then follows that screen's request. Step 62 sends Genie to
    // wammyTarget(). On a screen 800 pixels wide at 96 logical dpi, 1440/96 rounds to 15 twips per
    // pixel, which integer division halves to 7, giving (7, 7); on any other width the spot is
    // (150, 200). Steps 99, 103 and 106 use the farewell stop block, which adds Merlin's farewell
    // line and a Pleased animation before the menu closes.
    static const Script script{
        QStringLiteral("IntroTwo"),
        {
            show(kMerlin),                                                         // 1
            play(kMerlin, "Greet"),                                                // 2
            speak(kMerlin, "Hello there. It's Merlin here.", Slot::IntroRequest),  // 3
            firstWait(Slot::IntroRequest),                                         // 4
            play(kMerlin, "Explain"),                                              // 5
            speak(kMerlin, "Are you ready to have fun becoming a great speller?"), // 6
            play(kMerlin, "alert"),                                                // 7
            speak(kMerlin,
                  "Or maybe you want to play a quiz? You can learn just about anything with a "
                  "quiz. How about some Math?, I think numbers are so beautiful!"), // 8
            speak(kMerlin, "And you know they're all a lot a fun!"),                // 9
            play(kMerlin, "Pleased"),                                               // 10
            speak(kMerlin, "With a little magic and a lot of  fun, you can learn faster and it's "
                           "easier to remember what you learn."), // 11
            speak(kMerlin, "By the way, if you want to get started right away just click a button. "
                           "Don't worry about interrupting me!"),                           // 12
            play(kMerlin, "Pleased"),                                                       // 13
            moveTo(kMerlin, px(100), introY(), Slot::IntroRequest),                         // 14
            interruptibleWait(Slot::IntroRequest),                                          // 15
            play(kMerlin, "Announce", Slot::Request),                                       // 16
            interruptibleWait(Slot::Request),                                               // 17
            speak(kMerlin, "Let me introduce my friends, Genie and Peedy.", Slot::Request), // 18
            interruptibleWait(Slot::Request),                                               // 19
            show(kGenie, Slot::Request),                                                    // 20
            play(kGenie, "LookDown"),                                                       // 21
            speak(kGenie, "Hello Merlin.", Slot::Request),                                  // 22
            plainWait(Slot::Request),                                                       // 23
            play(kMerlin, "LookUp", Slot::Request),                                         // 24
            speak(kMerlin, "Hello Genie.", Slot::Request),                                  // 25
            interruptibleWait(Slot::Request),                                               // 26
            moveTo(kPeedy, px(100), introY(), Slot::IntroRequest),                          // 27
            show(kPeedy, Slot::IntroRequest),                                               // 28
            plainWait(Slot::IntroRequest),                                                  // 29
            play(kMerlin, "Surprised", Slot::Request),                                      // 30
            play(kPeedy, "Surprised", Slot::Request),                                       // 31
            speak(kPeedy, "What was that?", Slot::Request),                                 // 32
            interruptibleWait(Slot::Request),                                               // 33
            play(kMerlin, "Wave", Slot::Request),                                           // 34
            speak(kMerlin, "It's me Peedy. You are standing on my foot.", Slot::Request),   // 35
            interruptibleWait(Slot::Request),                                               // 36
            moveTo(kPeedy, px(250), introY(), Slot::Request),                               // 37
            play(kMerlin, "Gesturedown", Slot::Request),                                    // 38
            play(kPeedy, "Lookright", Slot::IntroRequest),                                  // 39
            speak(kPeedy, "Sorry Merlin. I didn't see you there.", Slot::IntroRequest),     // 40
            plainWait(Slot::IntroRequest),                                                  // 41
            play(kMerlin, "Lookleft", Slot::Request),                                       // 42
            speak(kMerlin, "That's alright Peedy. I have another one.", Slot::Request),     // 43
            interruptibleWait(Slot::Request),                                               // 44
            play(kGenie, "Gesturedown"),                                                    // 45
            speak(kGenie, "Hey are there any players here yet?", Slot::IntroRequest),       // 46
            interruptibleWait(Slot::IntroRequest),                                          // 47
            speak(kPeedy, "Good question", Slot::Request),                                  // 48
            plainWait(Slot::Request),                                                       // 49
            play(kMerlin, "Explain", Slot::IntroRequest),                                   // 50
            speak(kMerlin, "Sure there are. Look out there.", Slot::IntroRequest),          // 51
            plainWait(Slot::IntroRequest),                                                  // 52
            play(kMerlin, "Gestureleft", Slot::Request2),                                   // 53
            play(kGenie, "Uncertain", Slot::Request),                                       // 54
            speak(kGenie, "Oh yes, I see them.", Slot::Request2),                           // 55
            plainWait(Slot::Request2),                                                      // 56
            play(kMerlin, "Wave", Slot::Request),                                           // 57
            play(kPeedy, "Alert", Slot::Request2),                                          // 58
            speak(kPeedy, "That's a really cute one, isn't it?", Slot::Request),            // 59
            interruptibleWait(Slot::Request),                                               // 60
            play(kPeedy, "Pleased", Slot::Request),                                         // 61
            moveTo(kGenie, wammyX(), wammyY(), Slot::Request2),                             // 62
            plainWait(Slot::Request2),                                                      // 63
            play(kGenie, "Suggest", Slot::Request),                                         // 64
            speak(kGenie, "I have a great idea. Lets give the player the triple wammy.",
                  Slot::Request),                                        // 65
            interruptibleWait(Slot::Request),                            // 66
            play(kPeedy, "Alert", Slot::Request),                        // 67
            play(kMerlin, "Alert", Slot::Request),                       // 68
            speak(kMerlin, "That is a good idea Genie.", Slot::Request), // 69
            plainWait(Slot::Request),                                    // 70
            speak(kPeedy, "I love doing the triple wammy, particularly for such a cute player.",
                  Slot::Request),                               // 71
            plainWait(Slot::Request),                           // 72
            play(kGenie, "Explain", Slot::Request),             // 73
            speak(kGenie, "Lets do it Merlin.", Slot::Request), // 74
            interruptibleWait(Slot::Request),                   // 75
            play(kMerlin, "Explain", Slot::Request),            // 76
            speak(kMerlin, "OK players, brace yourself for the famous triple wammy.",
                  Slot::Request),                    // 77
            interruptibleWait(Slot::Request),        // 78
            play(kMerlin, "Pleased", Slot::Request), // 79
            speak(kMerlin,
                  "Eye of newt and piles of soft, indescribably awful smelly spell stuff.  This "
                  "Triple Wammy is for you, let all the players brains be like two!",
                  Slot::Request),                                  // 80
            plainWait(Slot::Request),                              // 81
            play(kGenie, "Domagic1"),                              // 82
            play(kMerlin, "Domagic1"),                             // 83
            play(kPeedy, "Domagic1"),                              // 84
            play(kMerlin, "Domagic2"),                             // 85
            play(kMerlin, "Pleased", Slot::Request),               // 86
            interruptibleWait(Slot::Request),                      // 87
            play(kGenie, "Domagic2"),                              // 88
            play(kGenie, "pleased", Slot::Request2),               // 89
            plainWait(Slot::Request2),                             // 90
            play(kPeedy, "Domagic2"),                              // 91
            play(kPeedy, "Pleased", Slot::IntroRequest),           // 92
            interruptibleWait(Slot::IntroRequest),                 // 93
            speak(kGenie, "Now your brain is twice as powerful."), // 94
            play(kGenie, "Pleased"),                               // 95
            speak(kGenie, "See how you go with your big brain in the game. See you in the game.",
                  Slot::Request),                                  // 96
            plainWait(Slot::Request),                              // 97
            hide(kGenie, Slot::Request),                           // 98
            interruptibleWait(Slot::Request, StopBlock::Farewell), // 99
            speak(kMerlin, "When you're ready just click the play button to start the game.",
                  Slot::Request),                                  // 100
            plainWait(Slot::Request),                              // 101
            speak(kMerlin, "See you in the game.", Slot::Request), // 102
            interruptibleWait(Slot::Request, StopBlock::Farewell), // 103
            hide(kGenie, Slot::Request),                           // 104
            speak(kPeedy, "Have a great game.", Slot::Request),    // 105
            interruptibleWait(Slot::Request, StopBlock::Farewell), // 106
            hide(kPeedy),                                          // 107
        },
        Dialogs::speechFailureText()};
    // Every call returns the same object. No release step runs at the end of this script, so both
    // menu slots keep the last requests stored in them, Peedy's Pleased from step 92 among them.
    return script;
}

// Gives the name the runner prints in trace lines for a slot; each name matches the menu or
// program variable that the slot stands for. For example, the wait at IntroOne step 46 traces as
// "wait interruptible objIntroRequest", then the request described as character:kind:argument,
// then " and objIntroRequest2" with its own request.
QString slotName(Slot slot)
{
    // Each of the five enumerators returns inside the switch, and there is no default. Because of
    // that, a compiler warning about an unhandled enumerator can flag a new Slot that was added
    // without a case here.
    switch (slot) {
    // None marks a step that keeps no request, or a wait with no second slot. The runner traces a
    // second slot only when it is not None, so this name is printed only when a wait's first slot
    // is None.
    case Slot::None:
        return {};
    // This is the menu's own variable, reached through Host::introRequest; without that pointer
    // the runner's slot() falls back to its member m_none.
    case Slot::IntroRequest:
        return QStringLiteral("objIntroRequest");
    // The menu's second variable, reached through Host::introRequest2; only IntroOne uses it, at
    // steps 42, 46, 81 and 82.
    case Slot::IntroRequest2:
        return QStringLiteral("objIntroRequest2");
    // This is the program-wide Common::objRequest, which another screen can fill while a wait is
    // polling it.
    case Slot::Request:
        return QStringLiteral("objRequest");
    // This is the program-wide Common::objRequest2; IntroTwo keeps Genie's and Peedy's side
    // requests here, for example the move at step 62.
    case Slot::Request2:
        return QStringLiteral("objRequest2");
    }
    // This line is reached only for a value outside the five enumerators, such as one produced by
    // a cast; it yields the same empty name as None.
    return {};
}

} // namespace Intro
